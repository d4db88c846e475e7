// Where a scene object sits: its rect (size, anchors, pivot) and its local position, rotation
// about the screen axis and scale. Local values are measured from the anchor reference point in
// the parent's rect, which for centred anchors is the parent's pivot. y points up.
#pragma once

#include "engine/math/Matrix2D.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject* owner) : gameObject(owner) {}

    GameObject* GetGameObject() const { return gameObject; }

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { localScale = value; }
    // The size the rect has beyond what stretched anchors give it (all of it for point anchors).
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value) { sizeDelta = value; }
    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value) { pivot = value; }

    // The rect's actual size, with stretched anchors resolved against the parent.
    Vector2 RectSize() const;
    // The rect in its own space: bottom-left corner and size, the pivot at the origin.
    Vector2 RectMin() const { return Vector2::Scale(-pivot, RectSize()); }
    // Local space -> parent space, and local space -> world (screen layout) space.
    Matrix2D LocalToParent() const;
    Matrix2D LocalToWorld() const;
    Vector2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
    // Moves the node so that its origin lands on `world`, keeping its z.
    void SetWorldPosition(Vector2 world);
    // World scale of one local unit along x (rotation ignored).
    float WorldScaleX() const;

private:
    GameObject* gameObject;
    Vector3 localPosition{0, 0, 0};
    float localRotation = 0;
    Vector3 localScale{1, 1, 1};
    Vector2 sizeDelta{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
};
