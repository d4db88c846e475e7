// A tube's data, closing state machine and motion.
#include "puzzle/Controller_Container.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Angles.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ObjectPoolMgr.h"
#include "puzzle/Controller_ContainerEffect.h"
#include "puzzle/Controller_ContainerUnknownHint.h"
#include "puzzle/Controller_Content.h"
#include "puzzle/Model_ContainerEffect.h"
#include "puzzle/Model_ContainerUnknownHint.h"

namespace {

// Tilts from this many degrees on are used as they are: tan() is too steep to stretch there.
constexpr float STRAIGHT_ANGLE_LIMIT = 89;
constexpr Vector3 SCREEN_AXIS{0, 0, 1};
const std::string SORTING_LAYER = "UI";
// Within a tube the liquid stays below the glass, at 2 under 4 or 6 under 7. The raised pair lies
// above every resting order, so a pouring tube passes in front of its neighbours, their reminders
// and their closing effects.
constexpr int CONTAINER_ORDER = 4;
constexpr int CONTENT_ORDER = 2;
constexpr int REMIND_ORDER = 5;
constexpr int TOPPER_CONTAINER_ORDER = 7;
constexpr int TOPPER_CONTENT_ORDER = 6;
constexpr int FIX_EFFECT_ORDER = 5;

// SORTED_EMPTY is left out: an empty tube has nothing to close or uncover.
bool IsSorted(Model_Container::DataState state) {
    return state == Model_Container::DataState::SORTED_FILLED ||
           state == Model_Container::DataState::SORTED_UNFILLED;
}

}  // namespace

void Controller_Container::SendGameMessage(const std::string& message) {
    MsgMgr::Instance()->Send(message);
}

// ---- Data

void Controller_Container::Init(Vector3 localPosition, const ContainerMap& containerMap, ThemeType theme,
                                bool isContainerOnlyShowPeek, float fadeInDelayTime) {
    // Init can run on a tube that was in play before. Its old content, hints, effect and routines
    // go first, so that no late step of them acts on the new state.
    RemoveAllContent();
    RemoveAllUnknownHind();
    RemoveFixedEffect();
    StopRoutine(delayFixRoutine);
    StopRoutine(moveRoutine);

    capacity = std::clamp(containerMap.capacity, 1, Model_Content::MAX_CAPACITY);
    if (capacity != containerMap.capacity) {
        Log::Warning("A tube of capacity " + std::to_string(containerMap.capacity) +
                     " is built with capacity " + std::to_string(capacity));
    }
    initLocalPosition = localPosition;
    receiverPointLocalPosition = {};
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    scale = arrange ? arrange->containerScale : 1.0f;

    viewCtrl->StopAllAnims();
    viewCtrl->SetLocalPosition(localPosition);
    viewCtrl->SetLocalRotation(0);
    // The size has to be set before the mask is measured further down, because the hints, the
    // content and the pouring geometry work from the measured rectangle.
    viewCtrl->SetRectSize(Model_MapInfo::MapArrange::GetContainerRectSize(capacity), scale);
    viewCtrl->SetContainerImageTransparency();
    viewCtrl->SetContainerFadeIn(fadeInDelayTime, Model_Container::FADE_IN_TIME);
    viewCtrl->SetContainerCanvasSorting(SORTING_LAYER, CONTAINER_ORDER);
    viewCtrl->SetRemindCanvasSorting(SORTING_LAYER, REMIND_ORDER);
    viewCtrl->SetRaycastTargetState(true);
    if (const auto bubble = Model_Container::BUBBLE_EFFECT_INFO_DICT.find(capacity);
        bubble != Model_Container::BUBBLE_EFFECT_INFO_DICT.end()) {
        viewCtrl->SetBubbleEffectInfo(bubble->second);
    } else {
        viewCtrl->SetBubbleState(false);
    }
    liquidMaskRectSize = viewCtrl->GetLiquidMaskRectSize();
    liquidMaskLocalPosition = viewCtrl->GetLiquidMaskLocalPosition();

    colorDataStack.clear();
    // The map lists a tube from top to bottom, while the stack keeps its top at the back, so the
    // map is read backwards. {NULL_, NULL_, A, B} becomes [B, A], with A on top. The first empty
    // slot met from below ends the reading.
    for (auto it = containerMap.map.rbegin(); it != containerMap.map.rend(); ++it) {
        if (*it == ColorType::NULL_) {
            break;
        }
        colorDataStack.emplace_back(*it, false);
    }
    if (static_cast<int>(colorDataStack.size()) > capacity) {
        Log::Warning("A tube of capacity " + std::to_string(capacity) + " was given " +
                     std::to_string(colorDataStack.size()) + " layers; the top ones are dropped");
        colorDataStack.resize(static_cast<std::size_t>(capacity));
    }
    if (isContainerOnlyShowPeek && !colorDataStack.empty()) {
        // The top layer stays visible: of four layers, 0 to 2 are hidden. Writing i + 1 < size
        // avoids the unsigned wrap of size - 1.
        for (std::size_t i = 0; i + 1 < colorDataStack.size(); ++i) {
            colorDataStack[i].SetIsUnknownState(true);
        }
    }
    // Needs the finished stack and the measured mask, so it comes after both.
    MakeUnknownHints(fadeInDelayTime);

    Controller_Content* content = nullptr;
    UICtrl_Content* contentView = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Content::PATH, Model_Content::NAME, GetGameObject(),
                                                   content, contentView);
    contentCtrl = content;
    if (content != nullptr) {
        // The height of one layer as a share of the mask's height: a layer of 40 in a mask of 200
        // gives 0.2. A mask without height gives 0 instead of a division by zero.
        const float baseHeight =
            liquidMaskRectSize.height > 0
                ? Model_MapInfo::MapArrange::GetContentHeight() / liquidMaskRectSize.height
                : 0;
        content->Init(colorDataStack, capacity, baseHeight, theme, liquidMaskLocalPosition, Vector3::One(),
                      liquidMaskRectSize, isContainerOnlyShowPeek, false, fadeInDelayTime, SORTING_LAYER,
                      CONTENT_ORDER, SORTING_LAYER, CONTENT_ORDER);
    }

    // A filled tube starts as UNSORTED whatever its colours are; GetDataState works out the real
    // state when it is next called.
    dataState = colorDataStack.empty() ? DataStateType::SORTED_EMPTY : DataStateType::UNSORTED;
    animState = AnimStateType::UNFIXED;
    // If the tube was still in a transfer, this also sends the completion message for it.
    SetTransferState(TrasnferState::IDLE);
    isHighlight = false;
}

// Takes one pooled hint for each hidden layer and then fades them all in. The stack of hints runs
// from bottom to top like the layers, and RefreshUnknownState relies on that order.
void Controller_Container::MakeUnknownHints(float fadeInDelayTime) {
    const float slotHeight = Model_MapInfo::MapArrange::GetContentHeight();
    for (const ColorData& layer : colorDataStack) {
        if (!layer.IsUnknownState()) {
            continue;
        }
        Controller_ContainerUnknownHint* hint = nullptr;
        UICtrl_ContainerUnknownHint* hintView = nullptr;
        ObjectPoolMgr::Instance()->GetObjWithComponent(Model_ContainerUnknownHint::PATH,
                                                       Model_ContainerUnknownHint::NAME, GetGameObject(),
                                                       hint, hintView);
        if (hint == nullptr) {
            return;
        }
        // The slot is the number of hints made so far, not the layer's index. This fits because
        // Init hides an unbroken run from the bottom. Hint 2 is centred 2.5 layer heights above
        // the mask's lower edge.
        const float k = static_cast<float>(unknownHintCtrlStack.size());
        hint->Init({liquidMaskLocalPosition.x,
                    liquidMaskLocalPosition.y - liquidMaskRectSize.height / 2 + slotHeight * (k + 0.5f),
                    liquidMaskLocalPosition.z});
        unknownHintCtrlStack.emplace_back(hint);
    }
    for (const Ref<Controller_ContainerUnknownHint>& hint : unknownHintCtrlStack) {
        if (hint) {
            // The hints wait until the tube itself has faded in.
            hint->SetUnknownHintFadeIn(Model_ContainerUnknownHint::FADE_ANIM_TIME,
                                       fadeInDelayTime + Model_Container::FADE_IN_TIME, nullptr);
        }
    }
}

Model_MapInfo::ColorType Controller_Container::GetTopContentColor() const {
    return colorDataStack.empty() ? ColorType::NULL_ : colorDataStack.back().ColorType();
}

// Counts the layers that can leave in one pour: equal in colour, visible and unbroken from the
// top. For [red hidden, red, red] it gives 2, as a hidden layer ends the run even when its colour
// matches.
int Controller_Container::GetTopColorContentNum() const {
    if (colorDataStack.empty()) {
        return 0;
    }
    const ColorType top = colorDataStack.back().ColorType();
    int run = 0;
    for (auto it = colorDataStack.rbegin(); it != colorDataStack.rend(); ++it) {
        if (it->ColorType() != top || it->IsUnknownState()) {
            break;
        }
        ++run;
    }
    return run;
}

// Changes the data only; the picture follows with PlayContentLiquidDecreaseAnim. `color` is that
// of the last layer removed, so `num` should stay within the top run for it to describe all of
// them. It is NULL_ when nothing is removed.
void Controller_Container::PopContent(int num, ColorType& color) {
    color = ColorType::NULL_;
    for (int i = 0; i < num && !colorDataStack.empty(); ++i) {
        color = colorDataStack.back().ColorType();
        colorDataStack.pop_back();
    }
    // The new top layer becomes known in the data here. Its marker and its look change when
    // RefreshUnknownState runs.
    if (!colorDataStack.empty()) {
        colorDataStack.back().SetIsUnknownState(false);
    }
    GetDataState();
}

void Controller_Container::PushContent(ColorType color, int num) {
    // Layers beyond the free space are dropped with a warning, and a negative number counts as 0.
    // This keeps the stack within the capacity.
    const int pushed = std::clamp(num, 0, GetFreeSpace());
    if (pushed != num) {
        Log::Warning("A tube with room for " + std::to_string(GetFreeSpace()) + " layers was given " +
                     std::to_string(num));
    }
    for (int i = 0; i < pushed; ++i) {
        colorDataStack.emplace_back(color, false);
    }
    GetDataState();
}

// Recomputes and stores the state, so it is more than a getter: closing and uncovering read the
// stored value. A tube is sorted when it holds a single colour and all the layers of that colour
// in the level. With four red layers in the level, three in one tube are UNSORTED, and so are two
// tubes of two.
Model_Container::DataState Controller_Container::GetDataState() {
    if (colorDataStack.empty()) {
        dataState = DataStateType::SORTED_EMPTY;
        return dataState;
    }
    const ColorType top = colorDataStack.back().ColorType();
    const bool oneColor = std::all_of(colorDataStack.begin(), colorDataStack.end(),
                                      [top](const ColorData& layer) { return layer.ColorType() == top; });
    if (!oneColor) {
        dataState = DataStateType::UNSORTED;
        return dataState;
    }
    int total = 0;
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    const int code = static_cast<int>(top);
    // The colour's code indexes the level's list of layer counts, so it is checked against both
    // bounds. A code outside them, or a missing arrangement, leaves the total at 0, which a
    // non-empty stack cannot match, and the tube counts as unsorted.
    if (arrange && code >= 1 && code <= Model_MapInfo::VALID_TYPE_NUM &&
        code < static_cast<int>(arrange->colorTypeList.size())) {
        total = arrange->colorTypeList[static_cast<std::size_t>(code)];
    }
    if (static_cast<int>(colorDataStack.size()) != total) {
        dataState = DataStateType::UNSORTED;
    } else {
        // Four layers that make up their whole colour fill a tube of capacity 4, but leave one of
        // capacity 5 SORTED_UNFILLED.
        dataState = IsFilledOfContent() ? DataStateType::SORTED_FILLED : DataStateType::SORTED_UNFILLED;
    }
    return dataState;
}

std::vector<Model_MapInfo::ColorType> Controller_Container::GetContentColorStack() const {
    std::vector<ColorType> colors;
    colors.reserve(colorDataStack.size());
    for (const ColorData& layer : colorDataStack) {
        colors.push_back(layer.ColorType());
    }
    return colors;
}

// Call it after PopContent or PushContent, as it works from the stack and the state they leave.
// The content reports how many layers it uncovered, and that many hints fade out, starting from
// the top one.
void Controller_Container::RefreshUnknownState() {
    if (IsSorted(dataState)) {
        for (ColorData& layer : colorDataStack) {
            layer.SetIsUnknownState(false);
        }
    }
    Controller_Content* content = contentCtrl.Get();
    if (content == nullptr) {
        return;
    }
    int cancelCount = 0;
    content->CancelUnknownState(colorDataStack, cancelCount);
    // Markers already fading out were counted by an earlier uncovering; the next ones down go.
    const Ref<Controller_Container> self(this);
    for (auto it = unknownHintCtrlStack.rbegin(); it != unknownHintCtrlStack.rend() && cancelCount > 0;
         ++it) {
        Controller_ContainerUnknownHint* hint = it->Get();
        if (hint == nullptr || hint->IsFadingOut()) {
            continue;
        }
        --cancelCount;
        const Ref<Controller_ContainerUnknownHint> faded(hint);
        // The fade outlasts this call, so the callback holds references and checks them again when
        // it runs; the tube or the hint may be gone by then.
        hint->SetUnknownHintFadeOut(Model_ContainerUnknownHint::FADE_ANIM_TIME, 0, [self, faded] {
            Controller_Container* container = self.Get();
            if (container == nullptr) {
                return;
            }
            auto& stack = container->unknownHintCtrlStack;
            // The hint is looked up anew because its place can have shifted, or the stack can have
            // been emptied, while it faded.
            const auto found = std::find(stack.begin(), stack.end(), faded);
            if (found != stack.end()) {
                stack.erase(found);
            }
            if (Controller_ContainerUnknownHint* hintCtrl = faded.Get()) {
                ObjectPoolMgr::Instance()->RecycleGameCtrlObj(hintCtrl);
            }
        });
    }
}

// Messages go out only when the tube leaves or reaches IDLE; a change between two busy states is
// silent. The start is sent before the new value is stored and the completion after it, so
// listeners to either message find the tube still or again IDLE.
void Controller_Container::SetTransferState(TrasnferState value) {
    const TrasnferState previous = transferState;
    if (previous == TrasnferState::IDLE && value != TrasnferState::IDLE) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_TRANSFER_START, GetGameObject());
    }
    transferState = value;
    if (previous != TrasnferState::IDLE && value == TrasnferState::IDLE) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_CONTAINER_TRANSFER_COMPLETE, GetGameObject());
    }
}

// ---- Closing

void Controller_Container::SetContainerFixed() {
    // Closes either kind of sorted tube, after a delay and when no transfer is running. A tube in
    // FIXING or FIXED is refused, so repeated calls do not restart the closing.
    if (IsSorted(dataState) &&
        (animState == AnimStateType::UNFIXED || animState == AnimStateType::UNFIXING) &&
        transferState == TrasnferState::IDLE) {
        PlayFixAnim(Model_Container::FIX_DELAY_TIME);
    }
}

// The immediate way to close: no delay and no look at the transfer state, but the tube has to be
// full. UNFIXING is accepted, so a tube that is just opening can close again.
void Controller_Container::TryPlayFixAnim() {
    if ((animState == AnimStateType::UNFIXED || animState == AnimStateType::UNFIXING) &&
        dataState == DataStateType::SORTED_FILLED) {
        PlayFixAnim(0);
    }
}

// Opens the tube in every state but SORTED_FILLED, which includes a SORTED_UNFILLED one closed by
// SetContainerFixed.
void Controller_Container::TryPlayUnfixAnim() {
    if ((animState == AnimStateType::FIXED || animState == AnimStateType::FIXING) &&
        dataState != DataStateType::SORTED_FILLED) {
        PlayUnfixAnim();
    }
}

void Controller_Container::PlayFixAnim(float delay) {
    // Set before the delay starts, so that the tube counts as closing while it waits.
    animState = AnimStateType::FIXING;
    StopRoutine(delayFixRoutine);
    delayFixRoutine = StartRoutine(DelayFixAnim(delay));
}

// Waits, then starts the closing animation, the burst and the bubbles together. The start message
// goes out here and not in PlayFixAnim, so listeners hear of the closing when it becomes visible.
Routine Controller_Container::DelayFixAnim(float delay) {
    if (delay > 0) {
        co_await WaitForSeconds{delay};
    }
    // Nothing below waits, so the routine no longer needs a handle to be stopped by.
    delayFixRoutine = {};
    const Ref<Controller_Container> self(this);
    viewCtrl->SetContainerFixed([self] {
        if (Controller_Container* container = self.Get()) {
            container->OnFixAnimComplete();
        }
    });
    // A burst left from an earlier closing goes back to the pool before a new one is taken, so the
    // tube holds one at a time.
    RemoveFixedEffect();
    Controller_ContainerEffect* effect = nullptr;
    UICtrl_ContainerEffect* effectView = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_ContainerEffect::PATH, Model_ContainerEffect::NAME,
                                                   GetGameObject(), effect, effectView);
    fixedEffectCtrl = effect;
    if (effect != nullptr) {
        effect->Init(viewCtrl->GetBottomLocalPosition(), SORTING_LAYER, FIX_EFFECT_ORDER,
                     Model_Container::SCALE, false);
        effect->SetEffectDataByCapacity(capacity);
    }
    viewCtrl->SetBubbleState(true);
    SendGameMessage(Model_Message::Game::ON_CONTAINER_FIX_ANIM_START);
}

void Controller_Container::OnFixAnimComplete() {
    animState = AnimStateType::FIXED;
    SendGameMessage(Model_Message::Game::ON_CONTAINER_FIX_ANIM_COMPLETE);
}

void Controller_Container::PlayUnfixAnim() {
    // The tube counts as UNFIXED once the opening animation has ended. Stopping the delayed
    // routine matters when the tube is reopened during the wait: the closing would otherwise start
    // after the opening.
    animState = AnimStateType::UNFIXING;
    StopRoutine(delayFixRoutine);
    const Ref<Controller_Container> self(this);
    viewCtrl->SetContainerExitFixedState([self] {
        if (Controller_Container* container = self.Get()) {
            container->animState = AnimStateType::UNFIXED;
        }
    });
    viewCtrl->SetBubbleState(false);
}

void Controller_Container::Awake() {
    Base_Controller_GameElement::Awake();
    AudioSource* own = GetGameObject()->GetComponent<AudioSource>();
    // An AudioSource already on the object is used again, so no second one is added beside it. The
    // pour messages pass this source along as their argument.
    audioSource = own != nullptr ? own : GetGameObject()->AddComponent<AudioSource>();
    // A pour lasts as long as its liquid rises, however long the clip: it loops until the end.
    audioSource->SetLoop(true);
}

// Stopping the motion also drops its completion callback, so whoever waits for it is not called.
void Controller_Container::OnDisable() {
    StopRoutine(delayFixRoutine);
    StopRoutine(moveRoutine);
    // A pour sound must never outlive its tube.
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Send(Model_Message::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, audioSource.Get());
    }
}

// ---- Taking it apart

void Controller_Container::RemoveAllContent() {
    if (Controller_Content* content = contentCtrl.Get()) {
        ObjectPoolMgr::Instance()->RecycleGameCtrlObj(content);
    }
    contentCtrl.Reset();
}

void Controller_Container::RemoveAllUnknownHind() {
    // Each entry is removed whether or not its hint still exists, so the loop ends with an empty
    // stack even when some references have died.
    while (!unknownHintCtrlStack.empty()) {
        if (Controller_ContainerUnknownHint* hint = unknownHintCtrlStack.back().Get()) {
            ObjectPoolMgr::Instance()->RecycleGameCtrlObj(hint);
        }
        unknownHintCtrlStack.pop_back();
    }
}

void Controller_Container::RemoveFixedEffect() {
    if (Controller_ContainerEffect* effect = fixedEffectCtrl.Get()) {
        // Stopped before it is recycled, so that it does not go back to the pool still emitting.
        effect->StopEffect();
        ObjectPoolMgr::Instance()->RecycleGameCtrlObj(effect);
    }
    fixedEffectCtrl.Reset();
}

// ---- Motion

void Controller_Container::StartMove(float startNormalizedAngle, float targetNormalizedAngle,
                                     Vector3 startLocalPosition, Vector3 targetLocalPosition, float duration,
                                     Action onComplete) {
    // A tube has one motion at a time. A new one replaces the old, whose completion is not called.
    // Callers pass the current position as the start, so the tube goes on from where it was
    // interrupted.
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(MoveAndRoate(startNormalizedAngle, targetNormalizedAngle, startLocalPosition,
                                            targetLocalPosition, duration, std::move(onComplete)));
}

Routine Controller_Container::MoveAndRoate(float startNormalizedAngle, float targetNormalizedAngle,
                                           Vector3 startLocalPosition, Vector3 targetLocalPosition,
                                           float duration, Action onComplete) {
    float elapsed = 0;
    // With a duration of 0.5 and frames of 0.25, the first pass shows t = 0.5, the second t = 1,
    // and the third sets the exact target and calls the completion. A duration of 0 or less takes
    // that last branch at once, so nothing divides by zero.
    while (true) {
        if (elapsed >= duration) {
            SetContainerTransformData(targetLocalPosition, targetNormalizedAngle);
            // The completion may start the next motion of this tube.
            moveRoutine = {};
            if (onComplete) {
                onComplete();
            }
            co_return;
        }
        elapsed += Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        SetContainerTransformData(Vector3::Lerp(startLocalPosition, targetLocalPosition, t),
                                  startNormalizedAngle + (targetNormalizedAngle - startNormalizedAngle) * t);
        co_await NextFrame{};
    }
}

// The target is measured from the tube's home position, not from where it is now, so repeated
// calls do not lift it higher each time.
void Controller_Container::MoveUp(Action onComplete) {
    StartMove(0, 0, viewCtrl->GetLocalPosition(), initLocalPosition + Model_Container::CHOOSE_MOVE_OFFSET,
              Model_Container::CHOOSE_MOVE_TIME, std::move(onComplete));
}

void Controller_Container::MoveBack(Action onComplete) {
    StartMove(0, 0, viewCtrl->GetLocalPosition(), initLocalPosition, Model_Container::CHOOSE_MOVE_TIME,
              std::move(onComplete));
}

// The whole tube rises, not just its top layer.
void Controller_Container::SetTopContentToReadyState() {
    MoveUp(nullptr);
    SendGameMessage(Model_Message::Game::ON_CONTAINER_MOVE_UP);
}

void Controller_Container::SetTopContentToNormalState() {
    MoveBack(nullptr);
    SendGameMessage(Model_Message::Game::ON_CONTAINER_MOVE_BACK);
}

// Motions start from the liquid's present angle, so a tube that is interrupted while tilted does
// not snap upright first.
float Controller_Container::CurrentLiquidAngle() const {
    const Controller_Content* content = contentCtrl.Get();
    return content != nullptr ? content->LiquidAngle() : 0.0f;
}

// The content supplies the size of the tilt and the two home positions supply its direction. A
// tube to the left of the receiver gets a negative angle, which leans it right, towards the
// receiver. Without content the angle is 0.
float Controller_Container::PourNormalizedAngle() const {
    const Controller_Content* content = contentCtrl.Get();
    const float angle = content != nullptr ? content->GetLiquidPourNormalizedAngle() : 0.0f;
    return angle * GetRotateDirectionCoeff(initLocalPosition.x, receiverPointLocalPosition.x);
}

// Finds where the tube has to stand so that the pouring corner of its mask meets the receiving
// point, moved by the fixed offset. The tilt is turned into the real angle first, because the
// geometry works on the tube as it is seen.
Vector3 Controller_Container::PourLocalPosition(float normalizedAngle) const {
    const float angle = GetContainerAngle(normalizedAngle, liquidMaskRectSize.aspectRatio);
    return Model_Container::RECEIVER_POINT_OFFSET +
           GetLocalPositionAfterRotateAroundPoint(angle, receiverPointLocalPosition, liquidMaskLocalPosition,
                                                  liquidMaskRectSize, scale);
}

void Controller_Container::MoveToReceiverPosition(Vector3 receiverPosition, Action onComplete) {
    SetCanvasTopper();
    // Stored before the angle is computed, because both the direction and the pouring position
    // read it.
    receiverPointLocalPosition = receiverPosition;
    const float angle = PourNormalizedAngle();
    StartMove(CurrentLiquidAngle(), angle, viewCtrl->GetLocalPosition(), PourLocalPosition(angle),
              Model_Container::CONTAINER_TRANS_MOVE_TIME, std::move(onComplete));
}

void Controller_Container::MoveBackOriginalPosition(Action onComplete) {
    const Ref<Controller_Container> self(this);
    StartMove(CurrentLiquidAngle(), 0, viewCtrl->GetLocalPosition(), initLocalPosition,
              Model_Container::CONTAINER_TRANS_MOVE_TIME, [self, onComplete = std::move(onComplete)] {
                  if (onComplete) {
                      onComplete();
                  }
                  // The tube drops back to its resting order after the completion has run. It is
                  // checked again because that callback may have removed it.
                  if (Controller_Container* container = self.Get()) {
                      container->SetCanvasBack();
                  }
              });
}

void Controller_Container::RemapLocalMove(Vector3 localPosition, float duration) {
    SetTransferState(TrasnferState::REMAPPING);
    // The new home is stored at once, so a later MoveUp, MoveBack or pour starts from it. While
    // the tube is in REMAPPING, SetContainerFixed does not close it.
    initLocalPosition = localPosition;
    const Ref<Controller_Container> self(this);
    StartMove(0, 0, viewCtrl->GetLocalPosition(), localPosition, duration, [self] {
        if (Controller_Container* container = self.Get()) {
            container->SetTransferState(TrasnferState::IDLE);
        }
    });
}

// The top's offset is scaled and added to the tube's position without any rotation, so the result
// holds for an upright tube. An offset of 200 at scale 0.5 lies 100 above the pivot.
Vector3 Controller_Container::GetLiquidReceiverLocalPosition() const {
    return viewCtrl->GetTopLocalPosition() * scale + viewCtrl->GetLocalPosition();
}

// MoveAndRoate and the pouring both place the tube through here, which keeps glass and liquid in
// step. The glass turns by the real angle; the liquid takes the normalized one.
void Controller_Container::SetContainerTransformData(Vector3 localPosition, float normalizedAngle) {
    viewCtrl->SetLocalPosition(localPosition);
    viewCtrl->SetLocalRotation(GetContainerAngle(normalizedAngle, liquidMaskRectSize.aspectRatio));
    if (Controller_Content* content = contentCtrl.Get()) {
        content->SetLiquidNormalizedAngle(normalizedAngle);
    }
}

void Controller_Container::PlayContentLiquidDecreaseAnim(Action onComplete) {
    Controller_Content* content = contentCtrl.Get();
    // The completion runs even without content, so a pour that waits for it goes on.
    if (content == nullptr) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    const Ref<Controller_Container> self(this);
    // The stack has to hold the state after the pour already, as the liquid moves towards it.
    // While the level falls, OnPourOutHeightChanged tilts the tube further.
    content->RefreshLiquidHeight(
        colorDataStack,
        [self] {
            if (Controller_Container* container = self.Get()) {
                container->OnPourOutHeightChanged();
            }
        },
        std::move(onComplete));
}

void Controller_Container::PlayContentLiquidIncreaseAnim(Action onComplete) {
    Controller_Content* content = contentCtrl.Get();
    if (content == nullptr) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Read after PushContent, the top colour is that of the arriving liquid, and stream and bloom
    // take it.
    const ColorType color = GetTopContentColor();
    // The distance from the mask's lower edge to the tube's top. A top at 200, a mask centred at
    // 90 and a mask height of 180 give 200.
    const float streamHeight =
        viewCtrl->GetTopLocalPosition().y - liquidMaskLocalPosition.y + liquidMaskRectSize.height / 2;
    content->SetFlowState(streamHeight, color);
    content->SetBloomState(true, color);
    // The start message and the completion message below carry the same AudioSource, so the
    // listener can match the two.
    MsgMgr::Instance()->Send(Model_Message::Game::ON_LIQUID_CONTENT_INCREASE_START, audioSource.Get());
    const Ref<Controller_Container> self(this);
    content->RefreshLiquidHeight(
        colorDataStack,
        [self] {
            if (Controller_Container* container = self.Get()) {
                container->OnPourInHeightChanged();
            }
        },
        [self, onComplete = std::move(onComplete)] {
            // The caller's completion comes first and may remove this tube, so the tube is looked
            // up after it, not before.
            if (onComplete) {
                onComplete();
            }
            Controller_Container* container = self.Get();
            if (container == nullptr) {
                return;
            }
            if (Controller_Content* liquid = container->contentCtrl.Get()) {
                // A height of 0 and NULL_ switch the stream off; the bloom is ended in the same
                // way.
                liquid->SetFlowState(0, ColorType::NULL_);
                liquid->SetBloomState(false, ColorType::NULL_);
            }
            MsgMgr::Instance()->Send(Model_Message::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE,
                                     container->audioSource.Get());
        });
}

void Controller_Container::OnPourOutHeightChanged() {
    // The pouring angle depends on the liquid that is left, and the position on the angle. Both
    // are computed again on each change, which keeps the pouring corner at the receiving point
    // while the tube turns.
    const float angle = PourNormalizedAngle();
    SetContainerTransformData(PourLocalPosition(angle), angle);
}

void Controller_Container::OnPourInHeightChanged() {
    if (Controller_Content* content = contentCtrl.Get()) {
        const float height = content->GetLiquidNormalizedHeight();
        // The height runs from the mask's bottom, but the bloom is placed from its centre. In a
        // mask 200 tall, a level of 0.75 gives 50 above the centre and 0.25 gives 50 below it.
        content->SetBloomLocalPosition({0, (height - 0.5f) * liquidMaskRectSize.height, 0});
    }
}

void Controller_Container::IncLiquidChangeSource() {
    if (Controller_Content* content = contentCtrl.Get()) {
        content->IncLiquidChangeSource();
    }
}

void Controller_Container::DecLiquidChangeSource() {
    if (Controller_Content* content = contentCtrl.Get()) {
        content->DecLiquidChangeSource();
    }
}

void Controller_Container::SetHighlightState(bool isOn) {
    // A repeated call with the same value does nothing, so a highlight already showing is not
    // started again.
    if (isHighlight == isOn) {
        return;
    }
    isHighlight = isOn;
    if (isOn) {
        viewCtrl->SetContainerHighlightOn();
    } else {
        viewCtrl->SetContainerHighlightOff();
    }
}

void Controller_Container::SetLocalScale(float value) {
    // Kept here as well as in the view, because the pouring and receiving positions are computed
    // with it.
    scale = value;
    viewCtrl->SetLocalScale(value);
}

void Controller_Container::IgnoreRaycastTarget() {
    viewCtrl->SetRaycastTargetState(false);
}

// The liquid's order has to stay below the glass's, as in both callers here. The reminder's
// sorting is left unchanged.
void Controller_Container::SetCanvasData(const std::string& sortingLayerName, int containerOrder,
                                         int contentOrder) {
    viewCtrl->SetContainerCanvasSorting(sortingLayerName, containerOrder);
    if (Controller_Content* content = contentCtrl.Get()) {
        content->SetCanvasSorting(sortingLayerName, contentOrder);
    }
}

void Controller_Container::SetCanvasTopper() {
    SetCanvasData(SORTING_LAYER, TOPPER_CONTAINER_ORDER, TOPPER_CONTENT_ORDER);
}

void Controller_Container::SetCanvasBack() {
    SetCanvasData(SORTING_LAYER, CONTAINER_ORDER, CONTENT_ORDER);
}

void Controller_Container::SetContainerNextStepRemindShow(bool isOut) {
    viewCtrl->SetContainerNextStepRemindShow(isOut);
}

void Controller_Container::StopContainerNextStepRemindShow() {
    viewCtrl->StopContainerNextStepRemindShow();
}

Vector3 Controller_Container::GetBottomPosition() const {
    GameObject* bottom = viewCtrl->BottomPlaceHolder();
    // Without a bottom placeholder the tube's own position stands in. The result is in world
    // space, unlike the local positions used for the motions.
    const Vector2 world = bottom != nullptr ? bottom->Transform().WorldPosition()
                                            : GetGameObject()->Transform().WorldPosition();
    return {world.x, world.y, 0};
}

// ---- Geometry

float Controller_Container::GetContainerAngle(float normalizedAngle, float aspectRatio) {
    // Near 90 degrees the tangent grows without bound and changes sign beyond it, so such angles
    // skip the conversion.
    if (std::fabs(normalizedAngle) >= STRAIGHT_ANGLE_LIMIT) {
        return normalizedAngle;
    }
    // A normalized angle is measured where the mask is a unit square; stretching it to the real
    // shape multiplies the slope by the aspect ratio. At a ratio of 3, 45 degrees become about
    // 71.6. At a ratio of 1 nothing changes, and the sign is kept.
    return RadiansToDegrees(std::atan(std::tan(DegreesToRadians(normalizedAngle)) * aspectRatio));
}

Vector3 Controller_Container::GetLocalPositionAfterRotateAroundPoint(float angle, Vector3 centerPos,
                                                                     Vector3 liquidLocalPos,
                                                                     RectSize liquidRectSize, float scale) {
    // A positive angle turns the tube counter-clockwise, to the left, so it pours over its upper
    // left corner. Zero and negative angles use the upper right one.
    const float side = angle > 0 ? -0.5f : 0.5f;
    // The tube is first placed upright with its pouring corner on `centerPos`, then turned about
    // that point, so the corner stays put. For a mask of 40 by 160 centred at (0, 80), scale 1, a
    // centre of (100, 200) and a tilt to the right, the upright position is (80, 40).
    const Vector3 unrotated{centerPos.x - (liquidLocalPos.x + side * liquidRectSize.width) * scale,
                            centerPos.y - (liquidLocalPos.y + liquidRectSize.height / 2) * scale,
                            centerPos.z - liquidLocalPos.z * scale};
    return RotateRound(unrotated, centerPos, SCREEN_AXIS, angle);
}

Vector3 Controller_Container::RotateRound(Vector3 position, Vector3 center, Vector3 axis, float angle) {
    const float length = axis.Length();
    // An axis without length gives no direction to turn about, so the position comes back
    // unchanged.
    if (length <= 0) {
        return position;
    }
    // Rodrigues' rotation of the offset about the unit axis.
    const Vector3 u = axis / length;
    const Vector3 v = position - center;
    const float radians = DegreesToRadians(angle);
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // For the screen axis this is (-v.y, v.x, 0), and the formula becomes the plain turn in the
    // plane: an offset of (1, 0) turned by 90 degrees ends at (0, 1), and z is kept.
    const Vector3 cross{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float dot = u.x * v.x + u.y * v.y + u.z * v.z;
    return center + v * cs + cross * sn + u * (dot * (1 - cs));
}

float Controller_Container::GetRotateDirectionCoeff(float containerPositionX, float receiverPositionX) {
    if (containerPositionX < receiverPositionX) {
        return -1;
    }
    if (containerPositionX > receiverPositionX) {
        return 1;
    }
    // With equal x neither side is nearer, so the receiver's own x decides: -1 at or left of 0,
    // otherwise 1. The result is not 0, because that would cancel the tilt and the tube would stay
    // upright.
    return receiverPositionX <= 0 ? -1.0f : 1.0f;
}
