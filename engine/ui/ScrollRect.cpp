// Scroll position math: the content's left edge relative to the view's.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

// Turns the offset between the content's and the view's left edges into a position from 0 to 1 and
// back, scrolling by changing the content's local x. ScrollRange is the travel both directions are
// scaled by; a drag goes from pixels to units, then to a share of that travel. With no content or
// no travel the position reads 0 and nothing moves.
float ScrollRect::ScrollRange() const {
    const GameObject* node = content.Get();
    if (node == nullptr) {
        return 0;
    }
    const float viewWidth = GetGameObject()->Transform().RectSize().x;
    return std::max(0.0f, node->Transform().RectSize().x - viewWidth);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const GameObject* node = content.Get();
    const float range = ScrollRange();
    if (node == nullptr || range <= 0) {
        return 0;
    }
    // Content left edge in view space, relative to the view's left edge.
    const RectTransform& view = GetGameObject()->Transform();
    const Matrix2D toView = node->Transform().LocalToParent();
    const float contentLeft = toView.Apply(node->Transform().RectMin()).x;
    const float viewLeft = view.RectMin().x;
    // With a range of 200 and the content's left edge 50 units left of the view's, this is 0.25.
    return std::clamp((viewLeft - contentLeft) / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    GameObject* node = content.Get();
    const float range = ScrollRange();
    if (node == nullptr) {
        return;
    }
    const float wanted = range * std::clamp(value, 0.0f, 1.0f);
    const float current = range * HorizontalNormalizedPosition();
    Vector3 position = node->Transform().LocalPosition();
    // Shifting by the difference leaves the pivot out of it: from 0.25 to 0.5 of 200, x drops by
    // 50.
    position.x -= wanted - current;
    node->Transform().SetLocalPosition(position);
}

float ScrollRect::PixelsToUnits() const {
    const GameObject* parent = GetGameObject();
    const float pixelsPerUnit = std::hypot(parent->Transform().LocalToWorld().a, parent->Transform().LocalToWorld().b);
    return pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 1.0f;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    const float range = ScrollRange();
    if (range <= 0) {
        return;
    }
    const float moved = event.delta.x * PixelsToUnits();
    // Subtracted because a drag to the right uncovers the content's left part, toward 0.
    SetHorizontalNormalizedPosition(HorizontalNormalizedPosition() - moved / range);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging = false;
    onEndDrag.Invoke();
}
