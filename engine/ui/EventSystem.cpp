// Pointer state machine over raycasts.
#include "engine/ui/EventSystem.h"

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/PointerHandlers.h"

// Climbs from `from` through its parents and returns the first active component that implements
// Handler, so the nearest node wins and, within a node, the earlier component. `owner` receives
// the same object as a Component, which callers can keep in a Ref or compare. A null `from`, as
// when nothing was hit, skips the loop and leaves both results null.
template <class Handler>
Handler* EventSystem::FindHandler(GameObject* from, Component*& owner) {
    for (GameObject* node = from; node != nullptr; node = node->GetParent()) {
        for (const auto& component : node->GetComponents()) {
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* handler = dynamic_cast<Handler*>(component.get())) {
                if constexpr (std::is_same_v<Handler, IPointerClickHandler>) {
                    // Refusing does not end the search: a component that takes no clicks is passed
                    // over, and later components and parent nodes still get their chance.
                    if (!handler->TakesClicks()) {
                        continue;
                    }
                }
                if constexpr (std::is_same_v<Handler, IDragHandler>) {
                    if (!handler->TakesDrags()) {
                        continue;
                    }
                }
                owner = component.get();
                return handler;
            }
        }
    }
    owner = nullptr;
    return nullptr;
}

GameObject* EventSystem::RaycastAt(Vector2 screenPoint) const {
    return drawer.Raycast(scene, screenWidth, screenHeight, screenPoint);
}

Vector2 EventSystem::ScreenCenterOf(const GameObject& node, int width, int height) {
    const RectTransform& rect = node.Transform();
    // The centre is worked out in the node's own space: a minimum of (-50, -20) and a size of
    // (100, 40) give (0, 0). Only then do the node's transform and the pixel transform apply, in
    // that order.
    const Vector2 center = rect.RectMin() + rect.RectSize() / 2.0f;
    return (SceneDrawer::WorldToPixels(width, height) * rect.LocalToWorld()).Apply(center);
}

void EventSystem::QueueSdlEvent(const SDL_Event& event, float pixelScaleX, float pixelScaleY) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as mouse events marked SDL_TOUCH_MOUSEID. The finger
            // cases below already queue touches, so letting these through would deliver each tap
            // twice.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            queue.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Queued::Kind::DOWN : Queued::Kind::UP,
                             {static_cast<float>(event.button.x) * pixelScaleX, static_cast<float>(event.button.y) * pixelScaleY},
                             {}});
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            queue.push_back({Queued::Kind::MOVE,
                             {static_cast<float>(event.motion.x) * pixelScaleX, static_cast<float>(event.motion.y) * pixelScaleY},
                             {}});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // screen size instead of the pixel scale: x = 0.5 on a width of 800 becomes 400. Until
            // SetScreenSize is called both sizes are 0 and touches land at (0, 0).
            const Vector2 point{event.tfinger.x * static_cast<float>(screenWidth),
                                event.tfinger.y * static_cast<float>(screenHeight)};
            const Queued::Kind kind = event.type == SDL_FINGERDOWN ? Queued::Kind::DOWN
                                      : event.type == SDL_FINGERUP ? Queued::Kind::UP
                                                                   : Queued::Kind::MOVE;
            queue.push_back({kind, point, {}});
            return;
        }
        case SDL_KEYDOWN:
            queue.push_back({Queued::Kind::PRESS,
                             {},
                             {InputDevice::KEYBOARD, static_cast<int>(event.key.keysym.sym), event.key.repeat != 0}});
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            queue.push_back({Queued::Kind::PRESS, {}, {InputDevice::GAMEPAD, static_cast<int>(event.cbutton.button), false}});
            return;
        default:
            return;
    }
}

void EventSystem::ProcessQueued() {
    std::vector<Queued> batch;
    // The swap leaves `queue` empty before any handler runs. An event queued by a handler waits
    // for the next call and cannot disturb the loop over `batch`.
    batch.swap(queue);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case Queued::Kind::DOWN:
                PointerDown(q.point);
                break;
            case Queued::Kind::MOVE:
                PointerMove(q.point);
                break;
            case Queued::Kind::UP:
                PointerUp(q.point);
                break;
            case Queued::Kind::PRESS:
                Press(q.press);
                break;
        }
    }
}

void EventSystem::Press(const DevicePress& press) {
    if (onDevicePress) {
        onDevicePress(press);
    }
    // After the listener: the taps it makes on the device's behalf are not the pointer's.
    lastDevice = press.device;
}

void EventSystem::PointerDown(Vector2 point) {
    lastDevice = InputDevice::POINTER;
    // Only one press is tracked. A second one, such as another finger, first releases the earlier
    // press at its last known point, so its handlers still get their up or end-drag call.
    if (pressed) {
        PointerUp(lastPoint);
    }
    pressed = true;
    dragging = false;
    lastPoint = point;
    data = PointerEventData{point, point, {0, 0}, nullptr};
    GameObject* target = RaycastAt(point);
    pressTarget = target;
    data.pressedObject = target;
    Component* owner = nullptr;
    if (IPointerDownHandler* handler = FindHandler<IPointerDownHandler>(target, owner)) {
        // Remembered so that the release goes to the component that took the press, wherever the
        // pointer is by then.
        downHandler = owner;
        handler->OnPointerDown(data);
    } else {
        downHandler.Reset();
    }
}

void EventSystem::PointerMove(Vector2 point) {
    if (!pressed) {
        lastPoint = point;
        return;
    }
    data.delta = point - lastPoint;
    data.position = point;
    lastPoint = point;
    // Measured from the press point, not the previous move, so slow movement adds up. An offset of
    // (6, 8) is exactly 10 pixels and is not yet a drag; (6, 9) is. Moving back does not undo it.
    if (!dragging && (point - data.pressPosition).Length() > DRAG_THRESHOLD_PIXELS) {
        dragging = true;
        Component* owner = nullptr;
        // The search starts at the node that was pressed, not at the one now under the pointer.
        if (IDragHandler* handler = FindHandler<IDragHandler>(pressTarget.Get(), owner)) {
            dragHandler = owner;
            handler->OnBeginDrag(data);
        } else {
            dragHandler.Reset();
        }
    }
    if (dragging) {
        // The move that begins a drag also delivers its first OnDrag. The handler is fetched from
        // the Ref again because OnBeginDrag may have destroyed it.
        if (auto* handler = dynamic_cast<IDragHandler*>(dragHandler.Get())) {
            handler->OnDrag(data);
        }
    }
}

void EventSystem::PointerUp(Vector2 point) {
    if (!pressed) {
        return;
    }
    // The release point counts as a last move: a release far from the press becomes a drag even if
    // no move came between, and so cannot click.
    PointerMove(point);
    pressed = false;
    data.position = point;
    if (auto* up = dynamic_cast<IPointerUpHandler*>(downHandler.Get())) {
        up->OnPointerUp(data);
    }
    // Passing the threshold rules out a click even when no drag handler was found.
    if (dragging) {
        if (auto* handler = dynamic_cast<IDragHandler*>(dragHandler.Get())) {
            handler->OnEndDrag(data);
        }
    } else if (GameObject* pressedOn = pressTarget.Get()) {
        // A click counts when the release lands on the same click handler as the press.
        Component* pressOwner = nullptr;
        IPointerClickHandler* handler = FindHandler<IPointerClickHandler>(pressedOn, pressOwner);
        Component* releaseOwner = nullptr;
        FindHandler<IPointerClickHandler>(RaycastAt(point), releaseOwner);
        // Comparing handlers rather than nodes lets a press on one child of a button and a release
        // on another still click. The null check matters because two failed searches also give
        // equal owners.
        if (handler != nullptr && pressOwner == releaseOwner) {
            handler->OnPointerClick(data);
        }
    }
    dragging = false;
    pressTarget.Reset();
    downHandler.Reset();
    dragHandler.Reset();
}

void EventSystem::Click(Vector2 point) {
    PointerDown(point);
    PointerUp(point);
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDown(from);
    const int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i) {
        // From x = 0 to 40 in 4 steps the moves land at 10, 20, 30 and 40. The first only reaches
        // the threshold, so the drag begins at 20. When the whole way is within the threshold, the
        // release can end as a click.
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(count)));
    }
    PointerUp(to);
}
