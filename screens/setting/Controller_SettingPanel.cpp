// The settings popup's reactions.
#include "screens/setting/Controller_SettingPanel.h"

#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "game/ShareMgr.h"
#include "screens/debug/Controller_LevelSet.h"

using Msg = Model_Message;

// Connects the settings popup's buttons with the values held by DataMgr. A switch works in two
// steps: the click handler flips the value, and the change message makes a second handler read it
// back and set the picture, so the pictures follow the data and not the tap. Start draws the first
// pictures, and the messages keep them up to date while the popup is enabled. The title taps are
// the one thing counted here.
void Controller_SettingPanel::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::BASE_POPUP));
}

void Controller_SettingPanel::Start() {
    // Later changes reach the pictures through the change messages.
    DataMgr* data = DataMgr::Instance();
    // Sound and vibration are stored as "disabled" flags and the other two as "enabled", so only
    // the first two are negated for the view.
    viewCtrl->SetSoundIcon(!data->AudioDisable());
    viewCtrl->SetShakeIcon(!data->ShakeDisable());
    viewCtrl->SetColorMarkIcon(data->ColorMarksEnabled());
    viewCtrl->SetDeadEndWarningIcon(data->DeadEndWarningEnabled());
}

// Each switch needs two listeners, the click under Msg::UI and the change under Msg::Data; without
// the second a tap would change the setting but leave the old picture.
void Controller_SettingPanel::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register(Msg::UI::ON_BTN_SETTING_THEME_CLCIKED, this,
                  &Controller_SettingPanel::HandleOnThemeButtonClicked);
    bus->Register(Msg::UI::ON_BTN_GAME_SHARE_CLICKED, this,
                  &Controller_SettingPanel::HandleOnShareButtonClicked);
    bus->Register(Msg::UI::ON_BTN_SOUND_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnSoundSwitchClicked);
    bus->Register(Msg::UI::ON_BTN_VIBRATION_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnVibrationSwitchClicked);
    bus->Register(Msg::Data::ON_SOUND_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnSoundSwitchStateChanged);
    bus->Register(Msg::Data::ON_VIBRATION_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnVibrationSwitchStateChanged);
    bus->Register(Msg::UI::ON_BTN_COLOR_MARK_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnColorMarkSwitchClicked);
    bus->Register(Msg::UI::ON_BTN_DEAD_END_WARNING_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnDeadEndWarningSwitchClicked);
    bus->Register(Msg::Data::ON_COLOR_MARK_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnColorMarkSwitchStateChanged);
    bus->Register(Msg::Data::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnDeadEndWarningSwitchStateChanged);
    bus->Register(Msg::UI::ON_IMG_TITLE_CLICKED, this, &Controller_SettingPanel::HandleOnTitleImageClicked);
}

void Controller_SettingPanel::RemoveMsgEvent() {
    // When the bus has gone before the popup, its listeners need no removal.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    // The message and handler pairs must match those in RegistMsgEvent, so a new listener needs an
    // entry in both.
    bus->Remove(Msg::UI::ON_BTN_SETTING_THEME_CLCIKED, this,
                &Controller_SettingPanel::HandleOnThemeButtonClicked);
    bus->Remove(Msg::UI::ON_BTN_GAME_SHARE_CLICKED, this,
                &Controller_SettingPanel::HandleOnShareButtonClicked);
    bus->Remove(Msg::UI::ON_BTN_SOUND_SWITCH_CLICKED, this,
                &Controller_SettingPanel::HandleOnSoundSwitchClicked);
    bus->Remove(Msg::UI::ON_BTN_VIBRATION_SWITCH_CLICKED, this,
                &Controller_SettingPanel::HandleOnVibrationSwitchClicked);
    bus->Remove(Msg::Data::ON_SOUND_SWITCH_STATE_CHANGED, this,
                &Controller_SettingPanel::HandleOnSoundSwitchStateChanged);
    bus->Remove(Msg::Data::ON_VIBRATION_SWITCH_STATE_CHANGED, this,
                &Controller_SettingPanel::HandleOnVibrationSwitchStateChanged);
    bus->Remove(Msg::UI::ON_BTN_COLOR_MARK_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnColorMarkSwitchClicked);
    bus->Remove(Msg::UI::ON_BTN_DEAD_END_WARNING_SWITCH_CLICKED, this,
                  &Controller_SettingPanel::HandleOnDeadEndWarningSwitchClicked);
    bus->Remove(Msg::Data::ON_COLOR_MARK_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnColorMarkSwitchStateChanged);
    bus->Remove(Msg::Data::ON_DEAD_END_WARNING_SWITCH_STATE_CHANGED, this,
                  &Controller_SettingPanel::HandleOnDeadEndWarningSwitchStateChanged);
    bus->Remove(Msg::UI::ON_IMG_TITLE_CLICKED, this, &Controller_SettingPanel::HandleOnTitleImageClicked);
}

// Opens nothing itself: it reports whether themes may be shown now, and leaves the opening or the
// refusal to whoever listens.
void Controller_SettingPanel::HandleOnThemeButtonClicked() {
    // Themes would give the hidden layers away on a level that shows only the top ones.
    MsgMgr::Instance()->Send(DataMgr::Instance()->IsContainerOnlyShowPeek()
                                 ? Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED
                                 : Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS);
}

void Controller_SettingPanel::HandleOnShareButtonClicked() {
    // Sent before the share is started, so it tells that sharing was asked for, not that it was
    // completed.
    MsgMgr::Instance()->Send(Msg::Game::ON_GAME_SHARED, SHARE_SOURCE);
    ShareMgr::ShareGame("");
}

// Flips the stored flag and leaves the picture to HandleOnSoundSwitchStateChanged.
void Controller_SettingPanel::HandleOnSoundSwitchClicked() {
    DataMgr* data = DataMgr::Instance();
    data->SetAudioDisable(!data->AudioDisable());
}

void Controller_SettingPanel::HandleOnVibrationSwitchClicked() {
    DataMgr* data = DataMgr::Instance();
    data->SetShakeDisable(!data->ShakeDisable());
}

// The message carries no value, so the flag is read afresh and turned round: AudioDisable true
// gives the "off" picture.
void Controller_SettingPanel::HandleOnSoundSwitchStateChanged() {
    viewCtrl->SetSoundIcon(!DataMgr::Instance()->AudioDisable());
}

// Negated like the sound flag, as the view wants "on" and the data holds "disabled".
void Controller_SettingPanel::HandleOnVibrationSwitchStateChanged() {
    viewCtrl->SetShakeIcon(!DataMgr::Instance()->ShakeDisable());
}

void Controller_SettingPanel::HandleOnColorMarkSwitchClicked() {
    DataMgr* data = DataMgr::Instance();
    data->SetColorMarksEnabled(!data->ColorMarksEnabled());
}

void Controller_SettingPanel::HandleOnDeadEndWarningSwitchClicked() {
    DataMgr* data = DataMgr::Instance();
    data->SetDeadEndWarningEnabled(!data->DeadEndWarningEnabled());
}

// This setting is stored as "enabled", so it goes to the view without being turned round.
void Controller_SettingPanel::HandleOnColorMarkSwitchStateChanged() {
    viewCtrl->SetColorMarkIcon(DataMgr::Instance()->ColorMarksEnabled());
}

void Controller_SettingPanel::HandleOnDeadEndWarningSwitchStateChanged() {
    viewCtrl->SetDeadEndWarningIcon(DataMgr::Instance()->DeadEndWarningEnabled());
}

void Controller_SettingPanel::HandleOnTitleImageClicked() {
    // Asked at each tap. While the cheat button is off the count stands still but is not cleared,
    // so earlier taps still count if it is allowed again.
    if (!DataMgr::Instance()->RemoteConfigDataCache().allow_cheat_button) {
        return;
    }
    // Counted before the comparison: taps 1 to 6 only add up, the seventh opens the setter and
    // puts the count back to 0, so opening it again takes seven more. There is no time limit
    // between taps.
    if (++clickCount >= CHEAT_PANEL_CLICK_COUNT) {
        clickCount = 0;
        Controller_LevelSet::OpenLevelSetPanel();
    }
}
