// Card places, page positions and page turns.
#include "screens/widgets/CardPageLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/ScrollRect.h"

// Holds the arithmetic of paged cards, with no state of its own: where a card sits, how many pages
// there are, where each page lies in the scroll range and which page a drag ends on. Scroll
// positions run from 0 at the first page to 1 at the last, so the step between pages shrinks as
// pages are added. GetPageHorizontalNormalizedDis supplies that step to both the page position and
// the drag threshold.
Vector3 CardPageLayout::GetCardLocalPosition(int index, float pageWidth, Vector2 cardSize, const CardArrange& arrange) {
    const float columnPitch = cardSize.x + arrange.horizontalDis;
    const float rowPitch = cardSize.y + arrange.verticalDis;
    // With nine cards a page in rows of three, index 13 is on page 1 in slot 4, which is column 1
    // of row 1. Its x is then 1.5 page widths and its y is -1.5 row pitches.
    const int page = index / arrange.numPerPage;
    const int slot = index % arrange.numPerPage;
    const int column = slot % arrange.numPerCol;
    const int row = slot / arrange.numPerCol;
    // Columns centred on the page: the middle one of three sits on the page's centre.
    const float x = pageWidth * static_cast<float>(page) +
                    (pageWidth - static_cast<float>(arrange.numPerCol - 1) * columnPitch) * 0.5f +
                    columnPitch * static_cast<float>(column);
    const float y = -0.5f * rowPitch - rowPitch * static_cast<float>(row);
    return {x, y, 0};
}

int CardPageLayout::GetPageNum(int count, const CardArrange& arrange) {
    // The division rounds up: 9 cards give 17 / 9 = 1 page and 10 give 2. No cards would give 0,
    // which the maximum lifts to 1.
    return std::max(1, (count + arrange.numPerPage - 1) / arrange.numPerPage);
}

float CardPageLayout::GetPageHorizontalNormalizedDis(int pageNum) {
    // Three pages have two steps between them, so each is 0.5; the test also keeps a single page
    // from dividing by zero.
    return pageNum > 1 ? 1.0f / static_cast<float>(pageNum - 1) : 0.0f;
}

float CardPageLayout::GetPageHorizontalPos(int pageIndex, int pageNum) {
    return static_cast<float>(pageIndex) * GetPageHorizontalNormalizedDis(pageNum);
}

int CardPageLayout::GetDragTargetPage(float startPosition, float endPosition, int pageIndex, int pageNum) {
    if (pageNum <= 1) {
        return pageIndex;
    }
    const float moved = std::clamp(endPosition, 0.0f, 1.0f) - std::clamp(startPosition, 0.0f, 1.0f);
    int target = pageIndex;
    // With 3 pages the threshold is 0.1 * 0.5 = 0.05, so a drag from 0.5 to 0.56 turns page 1 to
    // page 2, while one to 0.54 stays. However far the drag went, it turns one page at most.
    if (std::fabs(moved) > DRAG_MOVE_STEP_LEN * GetPageHorizontalNormalizedDis(pageNum)) {
        target += moved > 0 ? 1 : -1;
    }
    return std::clamp(target, 0, pageNum - 1);
}

TweenHandle CardPageLayout::PlayPageChangeAnim(const Ref<ScrollRect>& scroll, float targetPosition,
                                               const Ref<Object>& owner) {
    const ScrollRect* live = scroll.Get();
    if (live == nullptr) {
        return {};
    }
    // Driven as a plain value: the scroll view clamps its position, and the overshoot of the
    // ease must not read back a clamped start.
    return TweenMgr::Float(live->HorizontalNormalizedPosition(), targetPosition, PAGE_CHANGE_TIME,
                           [scroll](float position) {
                               // Looked up again at each step, because the scroll view may be gone
                               // before the tween ends.
                               if (ScrollRect* target = scroll.Get()) {
                                   target->SetHorizontalNormalizedPosition(position);
                               }
                           })
        .SetEase(Ease::OutBack)
        .SetTarget(owner);
}
