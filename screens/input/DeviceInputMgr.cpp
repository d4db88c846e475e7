// Routing key and pad presses to the topmost screen's buttons and tubes.
#include "screens/input/DeviceInputMgr.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_MapInfo.h"
#include "screens/input/FocusRing.h"

namespace {

using Action = Model_DeviceInput::Action;
using Direction = FocusNavigator::Direction;

// Turns device presses into clicks at screen positions. A press becomes a command, the topmost
// screen is found, and the command goes to the tube handler or the plain one depending on whether
// that screen carries a BaseSortMgr. Both end in ClickIfOnTop, which raycasts before it clicks.
// The focused level and slot are shared between the handlers and the ring, which is brought up to
// date every frame and after each move.
bool IsSameOrBelow(const GameObject* node, const GameObject* root) {
    for (; node != nullptr; node = node->GetParent()) {
        if (node == root) {
            return true;
        }
    }
    return false;
}

// A click at the centre of `node` when what takes the click there is `owner` or a part of it.
bool ClickIfOnTop(GameObject& node, const GameObject& owner) {
    Engine* engine = Engine::Instance();
    if (engine == nullptr || !node.ActiveInHierarchy()) {
        return false;
    }
    const Vector2 centre = EventSystem::ScreenCenterOf(node, engine->Width(), engine->Height());
    // The hit is often a child such as a label or picture, so its parents are searched for the
    // owner. A raycast that hits nothing gives null, which fails the test too.
    if (!IsSameOrBelow(engine->Events().RaycastAt(centre), &owner)) {
        return false;
    }
    engine->Events().Click(centre);
    return true;
}

// A screen without a Canvas of its own counts as order 0.
int SortingOrderOf(const GameObject& screen) {
    const Canvas* canvas = screen.GetComponent<Canvas>();
    return canvas != nullptr ? canvas->SortingOrder() : 0;
}

// An empty result means the action is not an arrow, which lets the tube handler deal with moves
// ahead of its switch.
std::optional<Direction> DirectionOf(Action action) {
    switch (action) {
        case Action::MOVE_LEFT:
            return Direction::LEFT;
        case Action::MOVE_RIGHT:
            return Direction::RIGHT;
        case Action::MOVE_UP:
            return Direction::UP;
        case Action::MOVE_DOWN:
            return Direction::DOWN;
        default:
            return std::nullopt;
    }
}

const Model_DeviceInput::ScreenButtons* ButtonsOf(Model_UI::UIType type) {
    const auto& dict = Model_DeviceInput::ScreenButtonDict();
    const auto it = dict.find(type);
    return it != dict.end() ? &it->second : nullptr;
}

// An empty path means the screen has no button for that role, so nothing is looked up and the
// result is false.
bool PressPath(GameObject& screen, const std::string& path) {
    return !path.empty() && DeviceInputMgr::PressButton(screen.FindChild(path));
}

}  // namespace

void DeviceInputMgr::OnEnable() {
    if (Engine* engine = Engine::Instance()) {
        // The event system has one callback slot, so this replaces whatever handler was there. The
        // lambda holds this object's pointer, which is why OnDisable has to clear the slot.
        engine->Events().onDevicePress = [this](const DevicePress& press) { HandleDevicePress(press); };
    }
}

void DeviceInputMgr::OnDisable() {
    if (Engine* engine = Engine::Instance()) {
        engine->Events().onDevicePress = nullptr;
    }
}

// Scans all registered screens and keeps the best so far, so an order of 5 beats 3 whichever comes
// first. With equal orders under different parents, the one met first stays. When nothing is
// shown, `type` is left as NULL_.
GameObject* DeviceInputMgr::TopScreen(Model_UI::UIType& type) {
    GameObject* top = nullptr;
    type = Model_UI::UIType::NULL_;
    for (const auto& [screenType, ref] : Model_UI::Instance()->existUIObjDict) {
        GameObject* screen = ref.Get();
        if (screen == nullptr || !screen->ActiveInHierarchy() ||
            screenType == Model_UI::UIType::REMINDER_MIDDLE_BANNER) {
            continue;
        }
        // Drawn later over drawn earlier: by sorting order, then as later sibling on one canvas.
        const bool above =
            top == nullptr || SortingOrderOf(*screen) > SortingOrderOf(*top) ||
            (SortingOrderOf(*screen) == SortingOrderOf(*top) && screen->GetParent() == top->GetParent() &&
             screen->GetSiblingIndex() > top->GetSiblingIndex());
        if (above) {
            top = screen;
            type = screenType;
        }
    }
    return top;
}

bool DeviceInputMgr::PressButton(GameObject* button) {
    if (button == nullptr) {
        return false;
    }
    const Button* face = button->GetComponent<Button>();
    if (face == nullptr || !face->Interactable() || !face->IsActiveAndEnabled()) {
        return false;
    }
    // The button is both the place clicked and the owner, so a hit on its own label counts, while
    // a panel lying over its centre blocks the press.
    return ClickIfOnTop(*button, *button);
}

BaseSortMgr* DeviceInputMgr::LevelOn(GameObject* screen) {
    return screen != nullptr ? screen->GetComponent<BaseSortMgr>() : nullptr;
}

bool DeviceInputMgr::TapTube(BaseSortMgr& level, int slot) {
    const auto& list = level.ContainerCtrlList();
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        return false;
    }
    Controller_Container* tube = list[static_cast<std::size_t>(slot)].Get();
    if (tube == nullptr) {
        return false;
    }
    GameObject* root = tube->GetGameObject();
    GameObject* body = root->FindChild(Model_DeviceInput::TUBE_BODY_PATH);
    // The click aims at the body, but a hit on any part of the tube is accepted. A tube without a
    // body node is clicked at its root's centre.
    return ClickIfOnTop(body != nullptr ? *body : *root, *root);
}

void DeviceInputMgr::HandleDevicePress(const DevicePress& press) {
    const Model_DeviceInput::Command command = Model_DeviceInput::CommandOf(press);
    if (command.action == Action::NONE) {
        return;
    }
    Model_UI::UIType type = Model_UI::UIType::NULL_;
    GameObject* screen = TopScreen(type);
    if (screen == nullptr) {
        return;
    }
    if (BaseSortMgr* level = LevelOn(screen)) {
        HandleOnTubeScreen(command, *level, *screen, type);
    } else {
        HandleOnOtherScreen(command.action, *screen, type);
    }
}

void DeviceInputMgr::HandleOnTubeScreen(Model_DeviceInput::Command command, BaseSortMgr& level,
                                        GameObject& screen, Model_UI::UIType type) {
    // A slot number means something only within one level, so a different level starts without
    // focus. Coming back to the same level keeps the slot.
    if (focusLevel.Get() != &level) {
        focusLevel = &level;
        focusSlot = -1;
    }
    if (const std::optional<Direction> direction = DirectionOf(command.action)) {
        MoveFocus(level, *direction);
        return;
    }
    switch (command.action) {
        case Action::PICK_SLOT:
            // A digit past the last tube is ignored and leaves the focus alone: with five tubes,
            // key 8 asks for slot 7 and nothing happens.
            if (command.slot < static_cast<int>(level.ContainerCtrlList().size())) {
                // The focus moves before the tap, so it lands on the chosen tube even when the tap
                // is refused because something covers it.
                focusSlot = command.slot;
                TapTube(level, command.slot);
            }
            return;
        case Action::CONFIRM:
            // The first Enter only shows where the ring is.
            if (focusSlot < 0 || focusSlot >= static_cast<int>(level.ContainerCtrlList().size())) {
                // With no valid slot any direction leads to the first tube in reading order, so
                // RIGHT is an arbitrary choice.
                MoveFocus(level, Direction::RIGHT);
            } else {
                TapTube(level, focusSlot);
            }
            return;
        case Action::UNDO:
            PressButton(screen.FindChild(Model_DeviceInput::PLAY_UNDO_PATH));
            return;
        case Action::HINT:
            PressButton(screen.FindChild(Model_DeviceInput::PLAY_HINT_PATH));
            return;
        case Action::RESTART:
            PressButton(screen.FindChild(Model_DeviceInput::PLAY_RESTART_PATH));
            return;
        case Action::EXTRA_TUBE:
            PressButton(screen.FindChild(Model_DeviceInput::PLAY_EXTRA_TUBE_PATH));
            return;
        case Action::BACK:
            // Unlike on other screens, a missing entry or an empty path here means that going back
            // does nothing; the fallback paths are not tried.
            if (const auto* buttons = ButtonsOf(type)) {
                PressPath(screen, buttons->back);
            }
            return;
        default:
            return;
    }
}

void DeviceInputMgr::HandleOnOtherScreen(Model_DeviceInput::Action action, GameObject& screen,
                                         Model_UI::UIType type) {
    const Model_DeviceInput::ScreenButtons* buttons = ButtonsOf(type);
    switch (action) {
        case Action::CONFIRM:
            if (buttons != nullptr) {
                PressPath(screen, buttons->primary);
            }
            return;
        case Action::BACK:
            // A listed screen relies on its entry alone. If its back path is empty, the press ends
            // here and does not go on to the fallbacks.
            if (buttons != nullptr) {
                PressPath(screen, buttons->back);
                return;
            }
            // The paths are tried in order until one is really clicked, so a hidden or covered
            // button lets the next one have its turn.
            for (const char* path : Model_DeviceInput::FALLBACK_BACK_PATHS) {
                if (PressPath(screen, path)) {
                    return;
                }
            }
            return;
        case Action::MOVE_LEFT:
            if (buttons != nullptr) {
                PressPath(screen, buttons->previous);
            }
            return;
        case Action::MOVE_RIGHT:
            if (buttons != nullptr) {
                PressPath(screen, buttons->next);
            }
            return;
        default:
            return;
    }
}

void DeviceInputMgr::MoveFocus(BaseSortMgr& level, FocusNavigator::Direction direction) {
    const auto& arrange = Model_MapInfo::Instance()->MapArrangeData();
    const int count = static_cast<int>(level.ContainerCtrlList().size());
    if (!arrange || count == 0) {
        return;
    }
    // The places the tubes stand at, not where they are now: a lifted or pouring tube stays in
    // its row. Screen y runs down.
    std::vector<Vector2> places;
    for (int k = 0; k < count; ++k) {
        const Vector3 at = arrange->GetContainerLocalPosition(k, count);
        // Local y runs up while FocusNavigator expects it to run down. A tube at y 300 becomes
        // -300 and sorts ahead of one at -300, which becomes 300, so the upper row comes first.
        places.push_back({at.x, -at.y});
    }
    focusSlot = FocusNavigator::Move(places, focusSlot, direction);
    RefreshRing();
}

// Refreshing every frame lets the ring react to changes that come without a key press, such as a
// pointer tap or the level being hidden.
void DeviceInputMgr::Update() {
    RefreshRing();
}

void DeviceInputMgr::RefreshRing() {
    BaseSortMgr* level = focusLevel.Get();
    // Only the ring is hidden; focusLevel and focusSlot stay, so the ring returns to the same tube
    // when the level is active again.
    if (level == nullptr || !level->GetGameObject()->ActiveInHierarchy()) {
        if (FocusRing* shownRing = ring.Get()) {
            shownRing->SetShown(false);
        }
        return;
    }
    GameObject* parent = level->GetGameObject();
    // The ring is a child of the level it was made for. When the focus passes to another level,
    // the old node is destroyed and a new one made under the new parent.
    if (!ring || ring->GetGameObject()->GetParent() != parent) {
        if (FocusRing* old = ring.Get()) {
            Object::Destroy(old->GetGameObject());
        }
        ring = FocusRing::Create(parent);
    }
    const auto& list = level->ContainerCtrlList();
    // The slot is checked again because the list may have changed since it was set. An invalid
    // slot gives a null body, and the ring then hides itself.
    Controller_Container* tube = focusSlot >= 0 && focusSlot < static_cast<int>(list.size())
                                     ? list[static_cast<std::size_t>(focusSlot)].Get()
                                     : nullptr;
    GameObject* body =
        tube != nullptr ? tube->GetGameObject()->FindChild(Model_DeviceInput::TUBE_BODY_PATH) : nullptr;
    Engine* engine = Engine::Instance();
    ring->SetTarget(body);
    // A pointer press hides the ring without dropping the slot, so the next key press continues
    // from the same tube.
    ring->SetShown(engine != nullptr && engine->Events().LastDevice() != InputDevice::POINTER);
}
