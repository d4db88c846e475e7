// A theme card: one content theme with its lock state, price, trial and chosen marks, the unlock
// button and a live sample tube drawn in the card's theme. Cards come from the pool; the theme
// panel makes them once per run and re-applies their state on each showing.
#pragma once

#include <string>

#include "screens/theme/UICtrl_ThemeCard.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/Base_Controller_GameElement.h"
#include "game/Model_ThemeCard.h"
#include "puzzle/Model_Content.h"
#include "puzzle/Model_MapInfo.h"

class Controller_Container;
class NormalButtonStateCtrl;

class Controller_ThemeCard : public Base_Controller_GameElement<UICtrl_ThemeCard> {
public:
    using ThemeType = Model_Content::ThemeType;

    static constexpr float CONTAINER_IN_CARD_SCALE = 0.4f;
    static constexpr float CONTAINER_IN_CARD_NORMALIZED_ANGLE = -10;
    static constexpr Vector3 CONTAINER_IN_CARD_LOCAL_POSITION{-56, -73, 0};
    static inline const Model_MapInfo::ContainerMap CONTAINER_IN_CARD_MAP{
        4,
        {Model_MapInfo::ColorType::TYPE_1, Model_MapInfo::ColorType::TYPE_2, Model_MapInfo::ColorType::TYPE_3,
         Model_MapInfo::ColorType::TYPE_4}};

    void Init(Model_ThemeCard::CardType type, ThemeType theme, Vector3 localPosition, const Model_ThemeCard::State& state,
              const std::string& cardSortingLayer, int cardSortingOrder, const std::string& contentSortingLayer,
              int contentSortingOrder, const std::string& effectSortingLayer, int effectSortingOrder);
    // Re-applies the view for the current state; the unlock button fades to its new look.
    void RefreshCardState();

    const Model_ThemeCard::State& State() const { return state; }
    void SetState(const Model_ThemeCard::State& value) { state = value; }
    ThemeType Theme() const { return theme; }
    Model_ThemeCard::CardType Type() const { return cardType; }
    NormalButtonStateCtrl* UnlockButtonCtrl() const { return unlockButtonCtrl.Get(); }
    Controller_Container* ContentContainer() const { return sampleContainer.Get(); }

    // The price of `theme` in coins; 0 when the price table has none.
    static int GetThemePrice(ThemeType theme);

    void HandleOnRecycle() override;

protected:
    void Awake() override;

private:
    // Builds the sample tube; the previous one goes back to the pool first.
    void CreatThemeContent(const std::string& sortingLayer, int contentSortingOrder, int effectSortingOrder);
    void RecycleThemeContent();
    void ApplyView(bool animateButton);

    Ref<NormalButtonStateCtrl> unlockButtonCtrl;
    Ref<Controller_Container> sampleContainer;
    Model_ThemeCard::State state;
    ThemeType theme = ThemeType::NULL_;
    Model_ThemeCard::CardType cardType = Model_ThemeCard::CardType::CONTENT;
};
