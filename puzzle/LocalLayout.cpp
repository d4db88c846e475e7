// Pivot-relative positions over the engine's anchor-relative ones.
#include "puzzle/LocalLayout.h"

#include "engine/core/GameObject.h"

// Reads and writes a node's position measured from its parent's pivot; a null node reads as the
// origin and is left alone on writing.
Vector3 LocalLayout::PivotLocalPosition(const GameObject* node) {
    if (node == nullptr) {
        return {};
    }
    const Vector2 pivot = node->Transform().LocalToParent().Apply({0, 0});
    return {pivot.x, pivot.y, node->Transform().LocalPosition().z};
}

void LocalLayout::SetPivotLocalPosition(GameObject* node, Vector3 position) {
    if (node == nullptr) {
        return;
    }
    RectTransform& rect = node->Transform();
    // Taken before the anchors move: once both anchors share one point the size delta is the whole
    // size, so this value keeps it.
    const Vector2 size = rect.RectSize();
    Vector2 anchor{0.5f, 0.5f};
    if (const GameObject* parent = node->GetParent()) {
        anchor = parent->Transform().Pivot();
    }
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetLocalPosition(position);
}
