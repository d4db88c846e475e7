// The theme-get popup (POPUP_THEME_GET): each time it is shown it puts a card of the theme just
// bought (Model_ThemePanel::themeCardUnlockedIndex), owned and chosen, on its panel and plays the
// popup's show animation in its horizontal form. The card of the previous showing goes back to
// the pool first.
#pragma once

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "screens/theme/UICtrl_ThemeGetPanel.h"

class Controller_ThemeCard;

class Controller_ThemeGetPanel : public Base_Controller_UI<UICtrl_ThemeGetPanel> {
public:
    Controller_ThemeCard* ShownCard() const { return shownCard.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RecycleShownCard();

    Ref<Controller_ThemeCard> shownCard;
};
