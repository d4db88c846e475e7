// The theme panel's values, kept for the whole run so that they survive between openings: the
// card layout, the pages, the cards in theme-index order and which theme was bought last, is
// lent on this level, is highlighted, and how many coins the panel shows.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/Singleton.h"
#include "game/Model_ThemeCard.h"
#include "screens/widgets/CardPageLayout.h"

class Controller_ThemeCard;

class Model_ThemePanel : public Singleton<Model_ThemePanel> {
public:
    using ThemeCardArrange = CardPageLayout::CardArrange;

    ThemeCardArrange themeArrange = CardPageLayout::CARD_ARRANGE;
    float themePageTabHorizontalDis = 60;
    int showPageNum = 1;
    int showPageIndex = 0;
    float dragMoveStepLen = CardPageLayout::DRAG_MOVE_STEP_LEN;
    Model_ThemeCard::CardType showType = Model_ThemeCard::CardType::CONTENT;
    std::vector<Ref<Controller_ThemeCard>> themeCardList;
    int themeCardUnlockedIndex = 0;
    // -1: no trial theme on this level.
    int themeCardExpIndex = -1;
    // -1: no card highlighted (no level has started in this run yet).
    int themeCardChosenIndex = -1;
    int coinCacheNum = 0;

private:
    friend class Singleton<Model_ThemePanel>;
    Model_ThemePanel() = default;
};
