// The play screen's parts and buttons.
#include "screens/play/UICtrl_MainPlayPanel.h"

#include "engine/ui/Text.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

// Binds the play screen's nodes to handles and turns setter calls into changes of text, visibility
// and prop button looks. Awake looks the nodes up by path and fills the handles, so the setters
// that rely on them do nothing until it has run. Taps go the other way, out as bus messages, with
// no game rule applied here. A node missing from the layout leaves its handle empty, and calls
// that need it are skipped or give an empty result.
Text* TextAt(const Base_View_GameElement& view, const char* path) {
    GameObject* node = view.GetViewObj(path);
    return node != nullptr ? node->GetComponent<Text>() : nullptr;
}

// The lambda keeps its own copy of the message, because the listener runs long after the reference
// passed in here has gone.
void SendOnClick(GameObject* button, const std::string& message) {
    Base_View_UI::AddButtonClickListener(button, [message] { MsgMgr::Instance()->Send(message); });
}

// An empty handle counts as hidden, so the queries below need no check of their own.
bool IsShown(const Ref<GameObject>& node) {
    return node && node->ActiveSelf();
}

void SetShown(const Ref<GameObject>& node, bool shown) {
    if (GameObject* live = node.Get()) {
        live->SetActive(shown);
    }
}

}  // namespace

void UICtrl_MainPlayPanel::Awake() {
    Base_View_UI::Awake();
    themeExpReminderTrans = GetViewObj("BUT_Theme/ButtonReminder");
    addContainerReminderTrans = GetViewObj("BUT_Add/ButtonReminder");
    maskTrans = GetViewObj("IMG_Mask");
    coinBoxTrans = GetViewObj("CoinBox");
    skipButtonTrans = GetViewObj("BUT_Skip");
    levelShowText = TextAt(*this, "IMG_Level/TEXT_LevelCnt");
    skipButtonCostText = TextAt(*this, "BUT_Skip/TEXT_Cost");
    const std::pair<const char*, PropButtonType> props[] = {
        {"BUT_Add", PropButtonType::ADD_CONTAINER},
        {"BUT_Prestep", PropButtonType::BACK_PRESTEP},
        {"BUT_RemindNext", PropButtonType::REMIND_NEXT},
    };
    for (const auto& [path, type] : props) {
        // Only buttons present in the layout get an entry, so the dictionary holds no null view
        // and a failed lookup means the button is missing.
        if (GameObject* root = GetViewObj(path)) {
            propButtonViewDict[type] = std::make_unique<PropButtonView>(root);
        }
    }
}

void UICtrl_MainPlayPanel::Start() {
    using Type = LocalizationData::ContentType;
    SetTextLocalizationContent(TextAt(*this, "IMG_Level/TEXT_Level"), Type::TITLE_LEVEL);
    SetTextLocalizationContent(TextAt(*this, "BUT_Skip/TEXT_Name"), Type::BTN_SKIP);
    SetTextLocalizationContent(TextAt(*this, "BUT_Theme/ButtonReminder/TEXT_RemindWord"),
                               Type::TIP_THEME_TRYING);
    // Must be the type `noMoreMoveRemindText` starts with; otherwise a first request for that type
    // would be skipped as unchanged and leave the wrong words up.
    SetTextLocalizationContent(TextAt(*this, "BUT_Add/ButtonReminder/TEXT_RemindWord"), Type::TIP_NO_MOVE);
}

// The listeners send whatever look a prop button has; whether a tap uses stock, costs coins or
// does nothing is not decided here.
void UICtrl_MainPlayPanel::RegistButtonClickAction() {
    using UI = Model_Message::UI;
    SendOnClick(GetViewObj("BUT_Skip"), UI::ON_BTN_SKIP_CLICKED);
    SendOnClick(GetViewObj("BUT_Add"), UI::ON_BTN_ADD_CONTAINER_CLICKED);
    SendOnClick(GetViewObj("BUT_Prestep"), UI::ON_BTN_PRESTEP_CLICKED);
    SendOnClick(GetViewObj("BUT_RemindNext"), UI::ON_BTN_REMIND_NEXT_CLICKED);
    SendOnClick(GetViewObj("BUT_Restart"), UI::ON_BTN_RESTART_CLICKED);
    SendOnClick(GetViewObj("BUT_Setting"), UI::ON_BTN_SETTING_CLICKED);
    SendOnClick(GetViewObj("BUT_Theme"), UI::ON_BTN_THEME_CLICKED);
}

void UICtrl_MainPlayPanel::SetPropButtonViewState(PropButtonType type, PropButtonState state, int leftNum,
                                                  int costValue) {
    // `find` rather than operator[], which would insert a null view for a missing type.
    if (const auto it = propButtonViewDict.find(type); it != propButtonViewDict.end()) {
        it->second->SetState(state, leftNum, costValue);
    }
}

// Shows the number as given, 12 as "12"; a caller that counts levels from 0 has to add the one
// itself.
void UICtrl_MainPlayPanel::SetLevelText(int level) {
    if (Text* text = levelShowText.Get()) {
        text->SetText(std::to_string(level));
    }
}

void UICtrl_MainPlayPanel::SetSkipCostText(int cost) {
    if (Text* text = skipButtonCostText.Get()) {
        text->SetText(std::to_string(cost));
    }
}

void UICtrl_MainPlayPanel::SetMaskState(bool shown) {
    SetShown(maskTrans, shown);
}
// Hiding the bubble does not put its words back; they stay as SetNoMoreMoveRemindText last set
// them.
void UICtrl_MainPlayPanel::SetNoMoreMoveRemindState(bool shown) {
    SetShown(addContainerReminderTrans, shown);
}
void UICtrl_MainPlayPanel::SetThemeExpRemindState(bool shown) {
    SetShown(themeExpReminderTrans, shown);
}
void UICtrl_MainPlayPanel::SetNoMoreMoveRemindText(LocalizationData::ContentType type) {
    if (type == noMoreMoveRemindText) {
        return;
    }
    // Recorded even when the label is missing, so the getter tells the type last asked for.
    noMoreMoveRemindText = type;
    SetTextLocalizationContent(TextAt(*this, "BUT_Add/ButtonReminder/TEXT_RemindWord"), type);
}
bool UICtrl_MainPlayPanel::IsMaskShown() const {
    return IsShown(maskTrans);
}
bool UICtrl_MainPlayPanel::IsNoMoreMoveRemindShown() const {
    return IsShown(addContainerReminderTrans);
}
bool UICtrl_MainPlayPanel::IsThemeExpRemindShown() const {
    return IsShown(themeExpReminderTrans);
}

// The dictionary keeps ownership; the pointer must not be held longer than this panel lives.
const PropButtonView* UICtrl_MainPlayPanel::PropButton(PropButtonType type) const {
    const auto it = propButtonViewDict.find(type);
    return it != propButtonViewDict.end() ? it->second.get() : nullptr;
}

std::string UICtrl_MainPlayPanel::SkipCostText() const {
    const Text* text = skipButtonCostText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

// Reads the label itself, so until SetLevelText is called this gives whatever text the label came
// with.
std::string UICtrl_MainPlayPanel::LevelText() const {
    const Text* text = levelShowText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
