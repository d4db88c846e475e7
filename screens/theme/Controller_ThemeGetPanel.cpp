// Showing the bought theme's card.
#include "screens/theme/Controller_ThemeGetPanel.h"

#include "engine/core/GameObject.h"
#include "framework/EffectMgr.h"
#include "framework/Model_UI.h"
#include "framework/ObjectPoolMgr.h"
#include "screens/theme/Controller_ThemeCard.h"
#include "screens/theme/Model_ThemePanel.h"

namespace {

using Order = Model_UI::SortingOrder;

// Shows a theme card inside the popup's own stack of sorting orders, which is fixed once on awake
// for the canvas, glow, panel and effects. Each enabling swaps the card for a freshly filled one
// and then starts the animation. The theme is read from the shared panel model, so the unlocked
// index must be set there before the popup is enabled.
void SetEffectSorting(GameObject* node, int order) {
    Base_View_GameElement::SetTransformCanvasSorting(node, Model_UI::SORTING_LAYER_NAME, order);
    EffectMgr::SetConfettiEffectSorting(node, Model_UI::SORTING_LAYER_NAME, order);
}

}  // namespace

void Controller_ThemeGetPanel::Awake() {
    Base_Controller_UI::Awake();
    const std::string& layer = Model_UI::SORTING_LAYER_NAME;
    viewCtrl->SetCanvasSorting(layer, Model_UI::Order(Order::RESULT_POPUP));
    viewCtrl->SetGlowAndPanelCanvasSorting(layer, Model_UI::Order(Order::RESULT_POPUP_ELEMENT_0), layer,
                                           Model_UI::Order(Order::RESULT_POPUP_ELEMENT_1));
    SetEffectSorting(viewCtrl->GetPopupEffectTrans(), Model_UI::Order(Order::RESULT_POPUP_ELEMENT_2_EFFECT_0));
    SetEffectSorting(viewCtrl->GetDriftDownEffectTrans(), Model_UI::Order(Order::RESULT_POPUP_EFFECT));
}

void Controller_ThemeGetPanel::OnEnable() {
    RecycleShownCard();
    UICtrl_ThemeCard* view = nullptr;
    Controller_ThemeCard* card = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_ThemeCard::PATH, Model_ThemeCard::NAME,
                                                   viewCtrl->GetCardRootTransform(), view, card);
    // When the pool gives no card, the popup still opens and plays its animation, only without
    // one.
    if (card != nullptr) {
        const Model_ThemePanel* model = Model_ThemePanel::Instance();
        // The state is written out by hand instead of being worked out from the player's data, so
        // the card looks owned and chosen whatever the stores hold at this moment.
        Model_ThemeCard::State state;
        state.lockState = Model_ThemeCard::LockState::UNLOCKED;
        state.isChosen = true;
        const std::string& layer = Model_UI::SORTING_LAYER_NAME;
        // Theme values run one ahead of card indices: unlocked index 2 shows theme value 3.
        card->Init(model->showType, static_cast<Model_Content::ThemeType>(model->themeCardUnlockedIndex + 1),
                   viewCtrl->GetShowLocalPosition(), state, layer, Model_UI::Order(Order::RESULT_POPUP_ELEMENT_1),
                   layer, Model_UI::Order(Order::RESULT_POPUP_ELEMENT_2), layer,
                   Model_UI::Order(Order::RESULT_POPUP_ELEMENT_2_EFFECT_0));
        // Cards hang from the top left of the panel's page content; here the card sits where
        // IMG_Show does, whose place is given from the panel's middle.
        card->GetGameObject()->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        shownCard = card;
    }
    viewCtrl->PlayShowAnim(true);
}

void Controller_ThemeGetPanel::RecycleShownCard() {
    // If the card or the pool is already gone, only the reference is dropped.
    if (Controller_ThemeCard* card = shownCard.Get(); card != nullptr && ObjectPoolMgr::HasInstance()) {
        ObjectPoolMgr::Instance()->RecycleGameCtrlObj(card);
    }
    shownCard = {};
}
