// The theme panel's parts, tabs, page tween and coin count.
#include "screens/theme/UICtrl_ThemePanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenMgr.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "screens/theme/UICtrl_ThemePanelScroll.h"

// Binds the panel's nodes and shows what its controller asks for: page tabs, page position and
// coin count. Awake adds the drag listener to the scroll view if it has none, runs the base Awake,
// and only then uses GetViewObj to bind the pages, the coin text and the tabs. Paging itself is
// left to the CardPageScroll member, while clicks on tabs and the back button leave as messages.
// SetPageTabs has to come before SetPageTabHighlight, since the highlight colours active tabs
// only.
void UICtrl_ThemePanel::Awake() {
    if (GameObject* scroll = GetGameObject()->FindChild("SCROLL_Theme")) {
        if (scroll->GetComponent<UICtrl_ThemePanelScroll>() == nullptr) {
            scroll->AddComponent<UICtrl_ThemePanelScroll>();
        }
    }
    Base_View_UI::Awake();
    GameObject* scroll = GetViewObj("SCROLL_Theme");
    pages.Bind(scroll != nullptr ? scroll->GetComponent<ScrollRect>() : nullptr,
               GetViewObj("SCROLL_Theme/Viewport/Content"));
    if (GameObject* coin = GetViewObj("IMG_Coin/TEXT_CoinCnt")) {
        coinText = coin->GetComponent<Text>();
    }
    for (int i = 0; i < PAGE_TAB_NUM; ++i) {
        GameObject* tab = GetViewObj("SCROLL_Theme/IndexTabs/Tab" + std::to_string(i + 1));
        // A missing tab still gets an empty entry, so that entry i keeps standing for page i.
        pageTabs.emplace_back(tab != nullptr ? tab->GetComponent<Image>() : nullptr);
    }
}

void UICtrl_ThemePanel::Start() {
    if (GameObject* title = GetViewObj("TEXT_Title")) {
        SetTextLocalizationContent(title->GetComponent<Text>(), LocalizationData::ContentType::TITLE_THEME);
    }
}

void UICtrl_ThemePanel::RegistButtonClickAction() {
    AddButtonClickListener(GetViewObj("BUT_Back"),
                           [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_CLOSE_THEME_CLICKED); });
    // Node names count from 1 and pages from 0: Tab1 sends page 0, Tab3 sends page 2.
    for (int i = 0; i < PAGE_TAB_NUM; ++i) {
        AddObjectClickListener(GetViewObj("SCROLL_Theme/IndexTabs/Tab" + std::to_string(i + 1)),
                               [i] { MsgMgr::Instance()->Send(Model_Message::UI::ON_IMG_THEME_PAGE_TAB_CLICKED, i); });
    }
}

// Stops both tweens this view can have running, the page change and the coin count. The handle is
// reset so that it no longer refers to the killed count.
void UICtrl_ThemePanel::StopAllAnims() {
    StopPageChangeAnim();
    coinCountAnim.Kill();
    coinCountAnim = {};
}

void UICtrl_ThemePanel::SetPageTabs(int pageNum, float tabHorizontalDis) {
    if (static_cast<int>(pageTabs.size()) < pageNum) {
        return;
    }
    for (int i = 0; i < static_cast<int>(pageTabs.size()); ++i) {
        Image* tab = pageTabs[static_cast<std::size_t>(i)].Get();
        if (tab == nullptr) {
            continue;
        }
        tab->GetGameObject()->SetActive(i < pageNum);
        const Vector3 position = tab->GetGameObject()->Transform().LocalPosition();
        // Centres the shown tabs around x = 0. With a distance of 60, three pages give -60, 0 and
        // 60, and two pages give -30 and 30; the third tab is then placed at 90 but hidden.
        const float x = (static_cast<float>(i) - static_cast<float>(pageNum - 1) * 0.5f) * tabHorizontalDis;
        tab->GetGameObject()->Transform().SetLocalPosition({x, position.y, position.z});
    }
}

void UICtrl_ThemePanel::SetPageTabHighlight(int pageIndex) {
    for (int i = 0; i < static_cast<int>(pageTabs.size()); ++i) {
        // Hidden tabs keep their old colour, so a tab shown later needs another highlight call. An
        // index that matches no tab greys the active ones.
        if (Image* tab = pageTabs[static_cast<std::size_t>(i)].Get(); tab != nullptr && tab->GetGameObject()->ActiveSelf()) {
            tab->SetColor(i == pageIndex ? TAB_CURRENT_COLOR : TAB_OTHER_COLOR);
        }
    }
}

Image* UICtrl_ThemePanel::PageTab(int index) const {
    return index >= 0 && index < static_cast<int>(pageTabs.size()) ? pageTabs[static_cast<std::size_t>(index)].Get()
                                                                   : nullptr;
}

void UICtrl_ThemePanel::SetCoinText(int coins) {
    if (Text* text = coinText.Get()) {
        text->SetText(std::to_string(coins));
    }
}

void UICtrl_ThemePanel::PlayCoinCountAnim(int from, int to) {
    // Stopped where it is, not finished: the new count starts from `from`, the number the panel
    // last settled on, and a stopped count must not linger in the tween pool.
    coinCountAnim.Kill();
    // The callback holds the text by Ref and not the view, so a step that runs after the text is
    // gone does nothing.
    Ref<Text> text = coinText;
    coinCountAnim = TweenMgr::Float(static_cast<float>(from), static_cast<float>(to), COIN_COUNT_TIME,
                                    [text](float value) {
                                        if (Text* live = text.Get()) {
                                            // Rounded to the nearest coin rather than cut off:
                                            // from 100 to 250, a quarter of the way is 137.5 and
                                            // shows 138.
                                            live->SetText(std::to_string(static_cast<int>(std::lround(value))));
                                        }
                                    })
                        .SetEase(Ease::Linear)
                        .SetUpdate(true)
                        .SetTarget(Ref<Object>(this));
}

std::string UICtrl_ThemePanel::CoinText() const {
    const Text* text = coinText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
