// Reading and turning the pages of a card panel's scroll view.
#include "screens/widgets/CardPageScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "screens/widgets/CardPageLayout.h"

// Wraps a scroll view and its content for paging, and owns the one tween that moves between pages.
// Bind supplies both parts; until then, or if one is null, reads give 0 and writes to that part
// are dropped.
void CardPageScroll::Bind(ScrollRect* scrollRect, GameObject* contentObject) {
    scroll = scrollRect;
    content = contentObject;
}

float CardPageScroll::ViewWidth() const {
    const ScrollRect* view = scroll.Get();
    return view != nullptr ? view->GetGameObject()->Transform().RectSize().x : 0.0f;
}

void CardPageScroll::SetContentWidth(float width) {
    if (GameObject* pages = content.Get()) {
        RectTransform& rect = pages->Transform();
        // Only the width changes; the height part of the size delta is written back as it was.
        rect.SetSizeDelta({width, rect.SizeDelta().y});
    }
}

float CardPageScroll::HorizontalNormalizedPosition() const {
    const ScrollRect* view = scroll.Get();
    return view != nullptr ? view->HorizontalNormalizedPosition() : 0.0f;
}

void CardPageScroll::SetHorizontalNormalizedPosition(float position) {
    if (ScrollRect* view = scroll.Get()) {
        view->SetHorizontalNormalizedPosition(position);
    }
}

void CardPageScroll::PlayPageChangeAnim(float targetPosition, const Ref<Object>& owner) {
    StopPageChangeAnim();
    pageChangeAnim = CardPageLayout::PlayPageChangeAnim(scroll, targetPosition, owner);
}

void CardPageScroll::StopPageChangeAnim() {
    // The handle is replaced by an empty one after the kill, so it no longer refers to the ended
    // tween.
    pageChangeAnim.Kill();
    pageChangeAnim = {};
}
