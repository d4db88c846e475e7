// Filling a trophy card.
#include "collections/trophy/Controller_TrophyCard.h"

// Fills a card from one record: its place, date, mode text and trophy. Awake finds or adds the
// trophy's controller once, and Init can then run again for each new record.
void Controller_TrophyCard::Awake() {
    Base_Controller_GameElement::Awake();
    if (GameObject* trophy = viewCtrl->TrophyTrans()) {
        trophyCtrl = trophy->GetComponent<Controller_Trophy>();
        if (!trophyCtrl) {
            trophyCtrl = trophy->AddComponent<Controller_Trophy>();
        }
    }
}

void Controller_TrophyCard::Init(Vector3 localPosition, const Model_TrophyCard::Info& cardInfo) {
    info = cardInfo;
    RectTransform& rect = GetGameObject()->Transform();
    rect.SetLocalPosition(localPosition);
    rect.SetLocalScale({1, 1, 1});
    viewCtrl->SetCollectedTime(info.CollectedTime);
    viewCtrl->SetModeText(info.Type == Model_Trophy::Type::CHALLENGE
                              ? LocalizationData::ContentType::BTN_MAIN_CHALLENGE
                              : LocalizationData::ContentType::BTN_MAIN_CLASSIC);
    if (Controller_Trophy* trophy = trophyCtrl.Get()) {
        // The order matters: Init stores the kind that SetInfo needs for its text and picture, and
        // the COLLECTED look draws its stars from the level that SetInfo hands to the view.
        trophy->Init(info.Type, Model_TrophyCard::TROPHY_SIZE, false);
        trophy->SetInfo(info.TrophyInfo);
        trophy->SetStateDirect(Model_Trophy::State::COLLECTED);
        trophy->SetRaycastTargetState(false);
    }
}
