// One pointer event as handlers see it: where it is, where it went down, how far it moved.
#pragma once

#include "engine/math/Vector2.h"

class GameObject;

struct PointerEventData {
    // Screen pixels, y down (as SDL reports them).
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event, in screen pixels.
    Vector2 delta;
    GameObject* pressedObject = nullptr;
};
