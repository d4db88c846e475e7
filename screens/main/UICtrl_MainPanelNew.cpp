// The main screen's parts and buttons.
#include "screens/main/UICtrl_MainPanelNew.h"

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

// Finds the main screen's nodes once in Awake, then shows, hides and reports on them through two
// small helpers. A node's own active flag is the only state: the setters write it and the queries
// read it back, a node that was not found counting as hidden. Button taps leave as messages on the
// bus.
void SendOnClick(GameObject* button, const std::string& message) {
    // The message is captured by value, because the listener runs long after this call's reference
    // parameter has gone.
    Base_View_UI::AddButtonClickListener(button, [message] { MsgMgr::Instance()->Send(message); });
}

void SetShown(const Ref<GameObject>& node, bool shown) {
    if (GameObject* live = node.Get()) {
        live->SetActive(shown);
    }
}

bool IsShown(const Ref<GameObject>& node) {
    return node && node->ActiveSelf();
}

}  // namespace

void UICtrl_MainPanelNew::Awake() {
    Base_View_UI::Awake();
    maskTrans = GetViewObj("IMG_Mask");
    trophyRoomButtonTrans = GetViewObj("BUT_TrophyRoom");
    challengeModeCardTrans = GetViewObj("BUT_Challenge");
    classicModeCardTrans = GetViewObj("BUT_Classic");
    coinBoxTrans = GetViewObj("CoinBox");
}

void UICtrl_MainPanelNew::Start() {
    // Only the label is needed, and only once, so it is looked up here and not kept as a member.
    if (GameObject* label = GetViewObj("BUT_TrophyRoom/TEXT_Name")) {
        SetTextLocalizationContent(label->GetComponent<Text>(),
                                   LocalizationData::ContentType::TITLE_TROPHY_ROOM);
    }
}

void UICtrl_MainPanelNew::RegistButtonClickAction() {
    SendOnClick(GetViewObj("BUT_TrophyRoom"), Model_Message::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED);
    SendOnClick(GetViewObj("BUT_Theme"), Model_Message::UI::ON_BTN_MAIN_THEME_CLICKED);
}

void UICtrl_MainPanelNew::SetMaskState(bool shown) {
    SetShown(maskTrans, shown);
}
void UICtrl_MainPanelNew::SetTrophyRoomButtonState(bool shown) {
    SetShown(trophyRoomButtonTrans, shown);
}
void UICtrl_MainPanelNew::SetCoinBoxState(bool shown) {
    SetShown(coinBoxTrans, shown);
}
bool UICtrl_MainPanelNew::IsMaskShown() const {
    return IsShown(maskTrans);
}
bool UICtrl_MainPanelNew::IsTrophyRoomButtonShown() const {
    return IsShown(trophyRoomButtonTrans);
}
bool UICtrl_MainPanelNew::IsCoinBoxShown() const {
    return IsShown(coinBoxTrans);
}
