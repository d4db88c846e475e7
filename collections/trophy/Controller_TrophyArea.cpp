// The trophy area's state changes.
#include "collections/trophy/Controller_TrophyArea.h"

#include "collections/trophy/Model_TrophyArea.h"

// Keeps an area and the trophy inside it in step. Awake takes the trophy's controller from its
// node or adds one; when the view has no trophy node, later calls skip the trophy and still change
// the area. SetState and RefreshState differ in how the trophy moves, and both end in
// ChangeAreaState, which picks the area's own view change.
void Controller_TrophyArea::Awake() {
    Base_Controller_GameElement::Awake();
    if (GameObject* trophy = viewCtrl->TrophyTrans()) {
        trophyCtrl = trophy->GetComponent<Controller_Trophy>();
        if (!trophyCtrl) {
            trophyCtrl = trophy->AddComponent<Controller_Trophy>();
        }
    }
}

void Controller_TrophyArea::Init(Type type, bool isClickable, bool isPopupAnim, float scale) {
    if (Controller_Trophy* trophy = trophyCtrl.Get()) {
        trophy->Init(type, 1.0f, isClickable);
    }
    viewCtrl->SetStarSprite(Model_TrophyArea::Instance()->GetTrophyStarSprite(type));
    viewCtrl->SetDisableView();
    viewCtrl->SetPopupAnimPara(isPopupAnim, scale);
}

void Controller_TrophyArea::SetTrophyInfo(const Model_Trophy::TrophyInfo& info) {
    if (Controller_Trophy* trophy = trophyCtrl.Get()) {
        trophy->SetInfo(info);
    }
}

void Controller_TrophyArea::SetState(State state) {
    if (Controller_Trophy* trophy = trophyCtrl.Get()) {
        trophy->SetStateDirect(state);
    }
    ChangeAreaState(state, {});
}

void Controller_TrophyArea::RefreshState(State state, std::function<void()> onTrophyRefreshComplete,
                                         std::function<void()> onAreaChangeComplete) {
    if (Controller_Trophy* trophy = trophyCtrl.Get()) {
        // The two callbacks are independent. The trophy's is not called when there is no trophy or
        // when it refuses the change, for example because it is already in that state, so nothing
        // should wait on it in those cases.
        trophy->SetStateWithAnim(state, TROPHY_REFRESH_TIME, std::move(onTrophyRefreshComplete));
    }
    ChangeAreaState(state, std::move(onAreaChangeComplete));
}

void Controller_TrophyArea::ChangeAreaState(State state, std::function<void()> onComplete) {
    switch (state) {
        case State::COLLECTED:
            viewCtrl->PlayCollectedAnim(std::move(onComplete));
            return;
        case State::READY:
            viewCtrl->PlayReadyAnim(std::move(onComplete));
            return;
        case State::DISABLE:
            viewCtrl->SetDisableView();
            // No animation runs here that could report its end, so the callback is called
            // directly. SetState passes an empty one, and calling an empty std::function throws.
            if (onComplete) {
                onComplete();
            }
            return;
    }
}
