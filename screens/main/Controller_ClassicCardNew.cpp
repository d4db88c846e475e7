// Filling the classic card.
#include "screens/main/Controller_ClassicCardNew.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

// Copies the given data and repaints the card from the copy, with no left time and a button whose
// action never changes.
void Controller_ClassicCardNew::SetData(const Data& newData) {
    SetDataDirect(newData);
}

void Controller_ClassicCardNew::RefreshData(const Data& newData, std::function<void()>) {
    SetDataDirect(newData);
}

void Controller_ClassicCardNew::SetDataDirect(const Data& newData) {
    data = newData;
    // Key is the goal as well as the sprite's key. The bar counts from level 1, not from the
    // previous trophy: level 31 with Key 50 fills 0.6.
    SetProgress(data.CurrentLevel, data.TrophyInfo.Key);
    viewCtrl->SetLeftTime({});
    viewCtrl->SetTrophySprite(
        Model_Trophy::Instance()->GetTrophySprite(Model_Trophy::Type::CLASSIC, data.TrophyInfo.Key));
    SetButtonState();
}

void Controller_ClassicCardNew::SetButtonState() {
    viewCtrl->SetButtonText(LocalizationData::ContentType::BTN_MAIN_CLASSIC);
    SetButtonAction(true, [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_BTN_MAIN_CLASSIC_CLICKED); });
}
