// Turns mouse and touch input into pointer events for the topmost raycast target: press,
// release, click (press and release on the same handler without a drag) and drags (after the
// pointer moves past a threshold). Scripts and tests inject the same events by screen point.
// Keys and game controller buttons going down are queued with them, in arrival order, and handed
// to the one device-press listener (the game's keyboard and pad play).
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/DevicePress.h"
#include "engine/ui/PointerEventData.h"

class Component;
class GameObject;
class Scene;
class SceneDrawer;

class EventSystem {
public:
    // A press that moves farther than this many pixels becomes a drag.
    static constexpr float DRAG_THRESHOLD_PIXELS = 10.0f;

    EventSystem(Scene& scene, const SceneDrawer& drawer) : scene(scene), drawer(drawer) {}

    void SetScreenSize(int width, int height) {
        screenWidth = width;
        screenHeight = height;
    }
    // Queues an SDL mouse, touch, key-down or controller-button-down event (window coordinates are
    // scaled to drawable pixels); other events are ignored.
    void QueueSdlEvent(const SDL_Event& event, float pixelScaleX, float pixelScaleY);
    // Delivers the queued events; called once per frame in the pointer phase.
    void ProcessQueued();

    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    // Press and release at one point.
    void Click(Vector2 screenPoint);
    // Press at `from`, move in steps to `to`, release.
    void Drag(Vector2 from, Vector2 to, int steps = 8);

    // Hands a key or pad press to the listener at once.
    void Press(const DevicePress& press);
    // The device of the last pointer press or device press; the pointer until anything else.
    InputDevice LastDevice() const { return lastDevice; }
    // Empty when nobody plays by keys; the listener must outlive its registration.
    std::function<void(const DevicePress&)> onDevicePress;

    GameObject* RaycastAt(Vector2 screenPoint) const;
    // The screen point at the centre of a node's rect.
    static Vector2 ScreenCenterOf(const GameObject& node, int screenWidth, int screenHeight);
    bool IsPressed() const { return pressed; }

private:
    struct Queued {
        enum class Kind { DOWN, MOVE, UP, PRESS } kind;
        Vector2 point;
        DevicePress press;
    };
    template <class Handler>
    static Handler* FindHandler(GameObject* from, Component*& owner);

    Scene& scene;
    const SceneDrawer& drawer;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<Queued> queue;

    bool pressed = false;
    bool dragging = false;
    PointerEventData data;
    Ref<GameObject> pressTarget;
    Ref<Component> downHandler;
    Ref<Component> dragHandler;
    Vector2 lastPoint;
    InputDevice lastDevice = InputDevice::POINTER;
};
