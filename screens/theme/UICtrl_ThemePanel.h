// The theme panel's view: the title, the coin count "IMG_Coin/TEXT_CoinCnt", the paged scroll
// view "SCROLL_Theme" (cards under "SCROLL_Theme/Viewport/Content") with its page tabs
// "SCROLL_Theme/IndexTabs/Tab1" to "Tab3", and the back button "BUT_Back". A tab sends
// ON_IMG_THEME_PAGE_TAB_CLICKED with its page; the back button ON_BTN_CLOSE_THEME_CLICKED.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "framework/Base_View_UI.h"
#include "screens/widgets/CardPageScroll.h"

class ScrollRect;

class UICtrl_ThemePanel : public Base_View_UI {
public:
    static constexpr int PAGE_TAB_NUM = 3;
    static constexpr Color TAB_CURRENT_COLOR{1, 1, 1, 1};
    static constexpr Color TAB_OTHER_COLOR{0.5f, 0.5f, 0.5f, 1};
    static constexpr float COIN_COUNT_TIME = 1.0f;

    void RegistButtonClickAction() override;

    GameObject* CardContentTrans() const { return pages.Content(); }
    float ScrollViewWidth() const { return pages.ViewWidth(); }
    void SetContentWidth(float width) { pages.SetContentWidth(width); }
    float HorizontalNormalizedPosition() const { return pages.HorizontalNormalizedPosition(); }
    void SetHorizontalNormalizedPosition(float position) { pages.SetHorizontalNormalizedPosition(position); }
    // Kills a page tween still running first.
    void PlayPageChangeAnim(float targetPosition) { pages.PlayPageChangeAnim(targetPosition, Ref<Object>(this)); }
    void StopPageChangeAnim() { pages.StopPageChangeAnim(); }
    bool IsPageChanging() const { return pages.IsPageChanging(); }
    // The first `pageNum` tabs shown, `tabHorizontalDis` apart around the middle, the rest hidden;
    // nothing when there are fewer tabs than pages.
    void SetPageTabs(int pageNum, float tabHorizontalDis);
    void SetPageTabHighlight(int pageIndex);
    Image* PageTab(int index) const;

    void SetCoinText(int coins);
    // Counts the shown coins from `from` to `to` over COIN_COUNT_TIME on unscaled time; a count
    // still running stops where it is, unfinished.
    void PlayCoinCountAnim(int from, int to);
    std::string CoinText() const;

protected:
    void Awake() override;
    void Start() override;
    void StopAllAnims() override;

private:
    CardPageScroll pages;
    Ref<Text> coinText;
    std::vector<Ref<Image>> pageTabs;
    TweenHandle coinCountAnim;
};
