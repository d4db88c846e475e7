// The pages of cards shared by the theme panel and the trophy room: nine cards a page in rows of
// three, columns centred on the page and rows from the top; a page's scroll position; the page a
// drag ends on; and the overshooting tween that turns a page.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Object;
class ScrollRect;

class CardPageLayout {
public:
    struct CardArrange {
        int numPerPage;
        int numPerCol;  // cards in a row
        float horizontalDis;
        float verticalDis;
    };

    static constexpr CardArrange CARD_ARRANGE{9, 3, 30, 60};
    static constexpr float PAGE_CHANGE_TIME = 0.5f;
    // The share of a page a drag must cover to turn it.
    static constexpr float DRAG_MOVE_STEP_LEN = 0.1f;

    // Card `index` in the content of a scroll view `pageWidth` wide, pages side by side; the
    // position is the card's centre, y down from the content's top edge.
    static Vector3 GetCardLocalPosition(int index, float pageWidth, Vector2 cardSize,
                                        const CardArrange& arrange = CARD_ARRANGE);
    // Pages for `count` cards; at least one.
    static int GetPageNum(int count, const CardArrange& arrange = CARD_ARRANGE);
    // The horizontal scroll position between two neighbouring pages; 0 with one page.
    static float GetPageHorizontalNormalizedDis(int pageNum);
    static float GetPageHorizontalPos(int pageIndex, int pageNum);
    // The page a drag from `startPosition` to `endPosition` (both clamped to 0..1) ends on: the
    // next or previous page when it covered more than DRAG_MOVE_STEP_LEN of a page, else the same.
    static int GetDragTargetPage(float startPosition, float endPosition, int pageIndex, int pageNum);
    // Tweens the scroll view's position to `targetPosition` over PAGE_CHANGE_TIME with an
    // overshooting ease-out; the tween ends with `owner`.
    static TweenHandle PlayPageChangeAnim(const Ref<ScrollRect>& scroll, float targetPosition, const Ref<Object>& owner);
};
