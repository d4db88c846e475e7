// Rect layout math: stretched anchors, pivots and the parent chain.
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

// Recurses up to the root, whose anchors are ignored. With anchors 0 to 1, a parent 200 wide and a
// sizeDelta of -20, the width is 180; point anchors add nothing.
Vector2 RectTransform::RectSize() const {
    const GameObject* parent = gameObject->GetParent();
    if (parent == nullptr) {
        return sizeDelta;
    }
    const Vector2 parentSize = parent->Transform().RectSize();
    return sizeDelta + Vector2::Scale(anchorMax - anchorMin, parentSize);
}

Matrix2D RectTransform::LocalToParent() const {
    Vector2 origin = localPosition.XY();
    if (const GameObject* parent = gameObject->GetParent()) {
        const RectTransform& p = parent->Transform();
        const Vector2 parentSize = p.RectSize();
        const Vector2 parentMin = p.RectMin();
        const Vector2 anchorLow = parentMin + Vector2::Scale(anchorMin, parentSize);
        const Vector2 anchorHigh = parentMin + Vector2::Scale(anchorMax, parentSize);
        // The pivot picks the reference point between the two anchors. For a centred parent 200
        // wide, anchors 0 and 1 lie at -100 and 100, so pivot 0.25 gives -50.
        origin += Vector2(anchorLow.x + (anchorHigh.x - anchorLow.x) * pivot.x,
                          anchorLow.y + (anchorHigh.y - anchorLow.y) * pivot.y);
    }
    // Points are scaled first, then rotated, then moved, so scale and rotation leave the node's
    // own origin in place.
    return Matrix2D::Translation(origin) * Matrix2D::Rotation(localRotation) *
           Matrix2D::Scale({localScale.x, localScale.y});
}

void RectTransform::SetWorldPosition(Vector2 world) {
    const GameObject* parent = gameObject->GetParent();
    const Vector2 inParent = parent != nullptr ? parent->Transform().LocalToWorld().Inverse().Apply(world) : world;
    // LocalToParent adds the anchor reference point to the local position; take it off again.
    const Vector2 anchorOrigin = LocalToParent().Apply({0, 0}) - localPosition.XY();
    const Vector2 local = inParent - anchorOrigin;
    localPosition = {local.x, local.y, localPosition.z};
}

Matrix2D RectTransform::LocalToWorld() const {
    const Matrix2D local = LocalToParent();
    if (const GameObject* parent = gameObject->GetParent()) {
        // The parent's matrix goes on the left, because a point must reach parent space before the
        // parent's own transform applies.
        return parent->Transform().LocalToWorld() * local;
    }
    return local;
}

// Multiplies x scales up the chain: 2 under a parent of 0.5 gives 1.
float RectTransform::WorldScaleX() const {
    float scale = localScale.x;
    for (const GameObject* p = gameObject->GetParent(); p != nullptr; p = p->GetParent()) {
        scale *= p->Transform().LocalScale().x;
    }
    return scale;
}
