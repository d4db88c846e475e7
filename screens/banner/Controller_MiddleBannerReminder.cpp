// The banner's modes and replays.
#include "screens/banner/Controller_MiddleBannerReminder.h"

#include "engine/core/Time.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"

using Msg = Model_Message;

// Turns reminder events into shows of the view. Init and both message handlers end in PlayAnim,
// which looks up the text for a mode and remembers the frame and mode it last played. Listening
// follows the enabled state: OnEnable registers the handlers and OnDisable removes them.
void Controller_MiddleBannerReminder::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::REMINDER));
}

void Controller_MiddleBannerReminder::Init(ReminderMode mode) {
    PlayAnim(mode);
}

void Controller_MiddleBannerReminder::PlayAnim(ReminderMode mode) {
    // All three tests must hold to skip. A show already killed in this frame is no longer playing,
    // so it may start again, and a different mode always replaces the running one.
    if (lastPlayFrame == Time::frameCount() && lastPlayMode == mode && viewCtrl->IsPlaying()) {
        return;
    }
    // A mode without a text leaves the running show and the remembered frame and mode untouched.
    const auto entry = Model_MiddleBannerReminder::ReminderModeContentTypeDict.find(mode);
    if (entry == Model_MiddleBannerReminder::ReminderModeContentTypeDict.end()) {
        return;
    }
    lastPlayFrame = Time::frameCount();
    lastPlayMode = mode;
    viewCtrl->PlayAnim(entry->second);
}

void Controller_MiddleBannerReminder::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register(Msg::Web::ON_ADS_NOT_READY, this, &Controller_MiddleBannerReminder::HandleOnAdsNotReady);
    bus->Register(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED, this,
                  &Controller_MiddleBannerReminder::HandleOnThemePanelOpenFailed);
    bus->Register(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED, this,
                  &Controller_MiddleBannerReminder::HandleOnThemePanelOpenFailed);
}

void Controller_MiddleBannerReminder::RemoveMsgEvent() {
    // Checking first avoids asking for a bus that is already gone during shutdown. The removals
    // below must mirror RegistMsgEvent pair by pair.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    bus->Remove(Msg::Web::ON_ADS_NOT_READY, this, &Controller_MiddleBannerReminder::HandleOnAdsNotReady);
    bus->Remove(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED, this,
                &Controller_MiddleBannerReminder::HandleOnThemePanelOpenFailed);
    bus->Remove(Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED, this,
                &Controller_MiddleBannerReminder::HandleOnThemePanelOpenFailed);
}

void Controller_MiddleBannerReminder::HandleOnAdsNotReady() {
    PlayAnim(ReminderMode::AD_NOT_READY);
}

void Controller_MiddleBannerReminder::HandleOnThemePanelOpenFailed() {
    PlayAnim(ReminderMode::CHALLENGE_MODE_DISABLE_THEME);
}
