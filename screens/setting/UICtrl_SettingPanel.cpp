// Settings buttons -> bus messages.
#include "screens/setting/UICtrl_SettingPanel.h"

#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "screens/setting/Model_SettingPanel.h"

namespace {
// Finds the settings popup's switch pictures, sets its texts and sends a bus message for each
// button. A tap changes no picture here: the message goes to the controller, and the picture
// changes when one of the icon setters is called in return. Awake must have found the images by
// then, or the setters do nothing.
void SendOnClick(GameObject* button, const std::string& message) {
    Base_View_UI::AddButtonClickListener(button, [message] { MsgMgr::Instance()->Send(message); });
}
}  // namespace

void UICtrl_SettingPanel::Awake() {
    Base_View_UI_Popup::Awake();
    // The picture is a child of the switch button, so swapping it leaves the button and its label
    // as they are. A missing icon leaves the handle empty, while its button can still send.
    if (GameObject* icon = GetViewObj("IMG_Panel/BUT_Sound/IMG_Icon")) {
        soundIconImage = icon->GetComponent<Image>();
    }
    if (GameObject* icon = GetViewObj("IMG_Panel/BUT_Vibration/IMG_Icon")) {
        shakeIconImage = icon->GetComponent<Image>();
    }
    if (GameObject* icon = GetViewObj("IMG_Panel/BUT_ColorMark/IMG_Icon")) {
        colorMarkIconImage = icon->GetComponent<Image>();
    }
    if (GameObject* icon = GetViewObj("IMG_Panel/BUT_DeadEndWarning/IMG_Icon")) {
        deadEndWarningIconImage = icon->GetComponent<Image>();
    }
}

void UICtrl_SettingPanel::Start() {
    using Type = LocalizationData::ContentType;
    const std::pair<const char*, Type> texts[] = {
        {"IMG_Panel/IMG_Head/TEXT_Title", Type::TITLE_SETTING},
        {"IMG_Panel/BUT_Home/TEXT_Name", Type::BTN_SETTING_HOME},
        {"IMG_Panel/BUT_Theme/TEXT_Name", Type::BTN_SETTING_THEME},
        {"IMG_Panel/BUT_Sound/TEXT_Name", Type::TIP_SOUND},
        {"IMG_Panel/BUT_Vibration/TEXT_Name", Type::TIP_VIBRATION},
        {"IMG_Panel/BUT_Share/TEXT_Name", Type::TIP_SHARE},
        {"IMG_Panel/BUT_ColorMark/TEXT_Name", Type::TIP_COLOR_MARKS},
        {"IMG_Panel/BUT_DeadEndWarning/TEXT_Name", Type::TIP_DEAD_END_WARNING},
    };
    // A new label needs only its path and text type in the table; a path that is not found is
    // passed over.
    for (const auto& [path, type] : texts) {
        if (GameObject* node = GetViewObj(path)) {
            SetTextLocalizationContent(node->GetComponent<Text>(), type);
        }
    }
}

void UICtrl_SettingPanel::RegistButtonClickAction() {
    // Exit and home are not among the messages Controller_SettingPanel registers for; the other
    // buttons' messages are.
    SendOnClick(GetViewObj("IMG_Panel/BUT_Exit"), Model_Message::UI::ON_BTN_SETTING_EXIT_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_Home"), Model_Message::UI::ON_BTN_SETTING_BACK_HOME_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_Theme"), Model_Message::UI::ON_BTN_SETTING_THEME_CLCIKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_Sound"), Model_Message::UI::ON_BTN_SOUND_SWITCH_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_Vibration"), Model_Message::UI::ON_BTN_VIBRATION_SWITCH_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_Share"), Model_Message::UI::ON_BTN_GAME_SHARE_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_ColorMark"), Model_Message::UI::ON_BTN_COLOR_MARK_SWITCH_CLICKED);
    SendOnClick(GetViewObj("IMG_Panel/BUT_DeadEndWarning"),
                Model_Message::UI::ON_BTN_DEAD_END_WARNING_SWITCH_CLICKED);
    // The title goes through the object listener instead of the button one; the controller counts
    // these taps towards opening the debug setter.
    AddObjectClickListener(GetViewObj("IMG_Panel/IMG_Head"),
                           [] { MsgMgr::Instance()->Send(Model_Message::UI::ON_IMG_TITLE_CLICKED); });
}

// `isOn` is the map key, so callers pass "on" and not the "disabled" flag that DataMgr holds.
void UICtrl_SettingPanel::SetSoundIcon(bool isOn) {
    if (Image* image = soundIconImage.Get()) {
        image->SetSprite(Model_SettingPanel::Instance()->SoundIconSpriteDict().at(isOn));
    }
}

void UICtrl_SettingPanel::SetShakeIcon(bool isOn) {
    if (Image* image = shakeIconImage.Get()) {
        // Shake and vibration are the same switch. `at` finds either key, because the getter has
        // just filled both.
        image->SetSprite(Model_SettingPanel::Instance()->VibrationIconSpriteDict().at(isOn));
    }
}

void UICtrl_SettingPanel::SetColorMarkIcon(bool isOn) {
    if (Image* image = colorMarkIconImage.Get()) {
        image->SetSprite(Model_SettingPanel::Instance()->ColorMarkIconSpriteDict().at(isOn));
    }
}

void UICtrl_SettingPanel::SetDeadEndWarningIcon(bool isOn) {
    if (Image* image = deadEndWarningIconImage.Get()) {
        // The map is asked for at each call and not kept, so a picture that failed to load gets
        // another try at the next change.
        image->SetSprite(Model_SettingPanel::Instance()->DeadEndWarningIconSpriteDict().at(isOn));
    }
}
