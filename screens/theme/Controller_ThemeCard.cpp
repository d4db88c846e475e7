// Filling a theme card and its sample tube.
#include "screens/theme/Controller_ThemeCard.h"

#include "engine/core/GameObject.h"
#include "framework/ObjectPoolMgr.h"
#include "game/DataMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_Container.h"
#include "puzzle/UICtrl_Container.h"
#include "screens/widgets/NormalButtonStateCtrl.h"

// Fills a pooled card for one theme and keeps its look in step with its lock state. Init stores
// the state and applies the view at once; later changes take two calls, one to set the state and
// one to refresh the view. Content cards also borrow a sample tube from the object pool, which
// goes back when the card is recycled. The unlock button's state component is looked up once, on
// awake, and added if the button has none.
void Controller_ThemeCard::Awake() {
    Base_Controller_GameElement::Awake();
    if (GameObject* button = viewCtrl->GetUnlockButtonTransform()) {
        unlockButtonCtrl = button->GetComponent<NormalButtonStateCtrl>();
        if (!unlockButtonCtrl) {
            unlockButtonCtrl = button->AddComponent<NormalButtonStateCtrl>();
        }
    }
}

int Controller_ThemeCard::GetThemePrice(ThemeType theme) {
    const auto it = DataMgr::THEME_VALUE_DICT.find(theme);
    return it != DataMgr::THEME_VALUE_DICT.end() ? it->second : 0;
}

void Controller_ThemeCard::Init(Model_ThemeCard::CardType type, ThemeType cardTheme, Vector3 localPosition,
                                const Model_ThemeCard::State& cardState, const std::string& cardSortingLayer,
                                int cardSortingOrder, const std::string& contentSortingLayer,
                                int contentSortingOrder, const std::string&, int effectSortingOrder) {
    cardType = type;
    state = cardState;
    theme = cardTheme;
    viewCtrl->SetCanvasSorting(cardSortingLayer, cardSortingOrder);
    viewCtrl->SetLocalScale(1);
    viewCtrl->SetLocalPosition(localPosition);
    viewCtrl->SetCoinPrice(GetThemePrice(theme));
    // A pooled card may still show the look of its last use, so the button takes its new state at
    // once instead of fading to it.
    ApplyView(false);
    if (cardType == Model_ThemeCard::CardType::CONTENT) {
        // The tube is drawn on the content layer: its body at the effect order over its liquid.
        CreatThemeContent(contentSortingLayer, contentSortingOrder, effectSortingOrder);
    }
}

void Controller_ThemeCard::RefreshCardState() { ApplyView(true); }

// The lock state picks a row of the view table; a state without a row leaves the card's view as it
// was.
void Controller_ThemeCard::ApplyView(bool animateButton) {
    const auto& dict = Model_ThemeCard::LockStateViewConfigDict();
    const auto it = dict.find(state.lockState);
    if (it == dict.end()) {
        return;
    }
    const Model_ThemeCard::ViewConfig& config = it->second;
    viewCtrl->SetCardState(state, config);
    NormalButtonStateCtrl* button = unlockButtonCtrl.Get();
    if (button == nullptr || config.unlockButtonType == Model_ThemeCard::UnlockButtonType::NULL_) {
        return;
    }
    // Only the COIN type gives the enabled state; any other type that reaches this line gives the
    // disabled one.
    const bool enabled = config.unlockButtonType == Model_ThemeCard::UnlockButtonType::COIN;
    if (animateButton) {
        button->ChangeState(enabled);
    } else {
        button->InitState(enabled);
    }
}

void Controller_ThemeCard::CreatThemeContent(const std::string& sortingLayer, int contentSortingOrder,
                                             int effectSortingOrder) {
    RecycleThemeContent();
    GameObject* pool = viewCtrl->GetContentPoolTrans();
    if (pool == nullptr) {
        return;
    }
    Controller_Container* container = nullptr;
    UICtrl_Container* view = nullptr;
    ObjectPoolMgr::Instance()->GetObjWithComponent(Model_Container::PATH, Model_Container::NAME, pool, container,
                                                   view);
    if (container == nullptr) {
        return;
    }
    container->Init({0, 0, 0}, CONTAINER_IN_CARD_MAP, theme, false, 0);
    container->SetLocalScale(CONTAINER_IN_CARD_SCALE);
    container->SetContainerTransformData(CONTAINER_IN_CARD_LOCAL_POSITION, CONTAINER_IN_CARD_NORMALIZED_ANGLE);
    container->SetCanvasData(sortingLayer, effectSortingOrder, contentSortingOrder);
    // The tube is only a sample, so it must not catch the taps meant for the card under it.
    container->IgnoreRaycastTarget();
    sampleContainer = container;
}

void Controller_ThemeCard::RecycleThemeContent() {
    // Without a live pool there is nowhere to return the tubes to, so everything stays as it is,
    // sampleContainer included.
    if (!ObjectPoolMgr::HasInstance()) {
        return;
    }
    // Tubes left under the pool node by an earlier use of this pooled card go back as well.
    if (GameObject* pool = viewCtrl->GetContentPoolTrans()) {
        // The loop walks a copy of the child list, because recycling a tube may take it out from
        // under this node while the loop runs.
        const std::vector<GameObject*> children = pool->GetChildren();
        for (GameObject* child : children) {
            if (auto* container = child->GetComponent<Controller_Container>()) {
                // The contents and covers come off first, so that the tube is empty when it goes
                // back to the pool.
                container->RemoveAllContent();
                container->RemoveAllUnknownHind();
                ObjectPoolMgr::Instance()->RecycleGameCtrlObj(container);
            }
        }
    }
    sampleContainer = {};
}

void Controller_ThemeCard::HandleOnRecycle() { RecycleThemeContent(); }
