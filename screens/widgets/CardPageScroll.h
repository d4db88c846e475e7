// The paged scroll view of a card panel (the theme panel, the trophy room): the view whose width is
// one page, the content that holds the pages side by side, and the tween that turns a page. Both
// parts may be missing from a damaged template; every call then does nothing and reads as zero.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

class GameObject;
class Object;
class ScrollRect;

class CardPageScroll {
public:
    void Bind(ScrollRect* scroll, GameObject* content);

    ScrollRect* Scroll() const { return scroll.Get(); }
    GameObject* Content() const { return content.Get(); }
    float ViewWidth() const;
    void SetContentWidth(float width);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    // Kills a page tween still running first; the tween ends with `owner`.
    void PlayPageChangeAnim(float targetPosition, const Ref<Object>& owner);
    void StopPageChangeAnim();
    bool IsPageChanging() const { return pageChangeAnim.IsActive(); }

private:
    Ref<ScrollRect> scroll;
    Ref<GameObject> content;
    TweenHandle pageChangeAnim;
};
