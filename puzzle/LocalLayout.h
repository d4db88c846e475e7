// Positions measured from the parent's pivot, the way the tube geometry is written: a tube's
// parts and everything placed in a tube are located from the tube's bottom centre, whatever
// anchors their template gives them.
#pragma once

#include "engine/math/Vector3.h"

class GameObject;

class LocalLayout {
public:
    // The node's pivot in its parent's local space (the parent's pivot is the origin).
    static Vector3 PivotLocalPosition(const GameObject* node);
    // Anchors the node at its parent's pivot and puts its pivot at `position` from there; the
    // node keeps its size.
    static void SetPivotLocalPosition(GameObject* node, Vector3 position);
};
