// The trophy room's view: the title, the paged scroll view of cards ("SCROLL_Trophys", cards
// under "SCROLL_Trophys/Viewport/Content") with its page buttons and page number, back and share.
// Every button only sends its message.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Base_View_UI.h"
#include "screens/widgets/CardPageLayout.h"
#include "screens/widgets/CardPageScroll.h"

class Button;
class ScrollRect;

class UICtrl_TrophyRoomPanel : public Base_View_UI {
public:
    static constexpr float PAGE_CHANGE_TIME = CardPageLayout::PAGE_CHANGE_TIME;

    void RegistButtonClickAction() override;

    ScrollRect* TrophyScroll() const { return pages.Scroll(); }
    GameObject* CardContentTrans() const { return pages.Content(); }
    float ScrollViewWidth() const { return pages.ViewWidth(); }
    void SetContentWidth(float width) { pages.SetContentWidth(width); }
    float HorizontalNormalizedPosition() const { return pages.HorizontalNormalizedPosition(); }
    void SetHorizontalNormalizedPosition(float position) { pages.SetHorizontalNormalizedPosition(position); }
    // Kills a page tween still running first.
    void PlayPageChangeAnim(float targetPosition) { pages.PlayPageChangeAnim(targetPosition, Ref<Object>(this)); }
    void StopPageChangeAnim() { pages.StopPageChangeAnim(); }
    void SetPageButtonState(bool previousEnabled, bool nextEnabled);
    void SetPageText(int pageNumber);

    bool IsPreviousPageEnabled() const;
    bool IsNextPageEnabled() const;
    std::string PageText() const;
    bool IsPageChanging() const { return pages.IsPageChanging(); }

protected:
    void Awake() override;
    void Start() override;
    void StopAllAnims() override { StopPageChangeAnim(); }

private:
    CardPageScroll pages;
    Ref<Button> previousPageButton;
    Ref<Button> nextPageButton;
    Ref<Text> pageText;
};
