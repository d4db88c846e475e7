// The theme panel (PANEL_THEME): one card per content theme, nine to a page, with tabs and drag
// paging; a tap on an owned or lent card highlights it, the unlock button buys a theme whose
// condition is met with coins, and closing applies the highlighted theme to the running level.
// The panel and its cards are made once per run and shown and hidden afterwards; each showing
// recomputes every card. Its message handlers are registered only while it is shown.
//
// Sends (group UI): ON_THEME_CARD_UNLOCKED after a purchase (the flow opens the theme-get popup),
// ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN on close.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "framework/Base_Controller_UI.h"
#include "game/Model_ThemeCard.h"
#include "puzzle/Model_Content.h"
#include "screens/theme/UICtrl_ThemePanel.h"

class Controller_ThemeCard;

class Controller_ThemePanel : public Base_Controller_UI<UICtrl_ThemePanel> {
public:
    using ThemeType = Model_Content::ThemeType;

    // ---- The player's themes (indices are theme type minus one)

    // The theme in use on the current level, as an index; -1 before any level of this run.
    static int GetThemeUsingIndex();
    static void SaveThemeChooseIndex(int index);
    // Appends to the owned list (0 first when the list is empty); saved by the next write of the
    // theme record.
    static void AddUnlockThemeIndex(int index);
    // The owned list, holding 0 from the first read on.
    static std::vector<int>& GetThemeUnlockedList();
    static int GetThemeNum();
    // The trial theme of the current level, or -1.
    static int GetThemeExpIndex();
    // Nothing when the theme has no condition.
    static const Model_ThemeCard::UnlockCondition* GetThemeUnlockCondition(int index);
    static int GetThemeUnlockCoinCost(int index);
    static Model_ThemeCard::State CheckThemeCardState(Model_ThemeCard::CardType type, int index);

    // ---- Cards

    void CreatThemeCards();
    Controller_ThemeCard* CreatThemeCard(int index);
    Vector3 GetThemeCardLocalPosition(int index) const;
    void UnlockThemeCard(Controller_ThemeCard* card);
    void RefreshThemeCardsState();
    void ChooseThemeCard(int index);
    void SetThemeCardChosenState(int index, bool isChosen);
    void SetThemeCardUnlockState(int index);
    Controller_ThemeCard* ThemeCard(int index) const;

    // ---- Pages

    void JumpToPage(int index);
    void SwitchToSpecifiedPage(int index);
    float GetSpecifiedPageHorizontalPos(int index) const;
    static int GetChosenThemePageIndex(int index);

    // ---- Message handlers

    void HandleOnDragStart();
    void HandleOnDragEnd();
    void HandleOnThemeCardClicked(GameObject* card);
    void HandleOnThemeCardUnlockClicked(GameObject* card);
    void HandleOnThemePanelExit();
    void HandleOnCoinNumChange();

    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Calls `apply(message, handler)` for every listener, so registering and removing cannot drift.
    template <typename Apply>
    void ForEachListener(Apply&& apply);
    int IndexOfCard(GameObject* card) const;

    float dragStartPosition = 0;
};
