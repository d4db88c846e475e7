// The flow's reactions. Screens are created by type on the expanding canvas; a screen that is not
// part of this build yet is logged once by UIMgr and the flow goes on.
#include "game/Game.h"

#include "framework/AudioVibrationMgr.h"
#include "framework/CustomDateTime.h"
#include "framework/LocalizationMgr.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/UIMgr.h"
#include "game/DataMgr.h"
#include "game/RemoteConfigCtrl.h"
#include "puzzle/BaseSortMgr.h"

using UIType = Model_UI::UIType;
using Msg = Model_Message;

// Drives the screen flow from one table that ties bus messages to handlers; Awake registers every
// row and OnDestroy removes the same rows. A handler sets the mode in DataMgr where needed, then
// shows, hides or destroys screens through the helpers at the end. Where one message has several
// rows, the row that shows the next screen stands before those that remove the old ones, so keep
// that order when adding rows. The table is built once, and its rows hold references to the
// message names, which must therefore outlive it.
const std::vector<Game::Binding>& Game::Bindings() {
    static const std::vector<Binding> bindings = {
        {Msg::UI::ON_SPLASH_START, &Game::EnterSplashPanel},
        {Msg::UI::ON_SPLASH_END, &Game::ExitSplashPanel},
        {Msg::UI::ON_LOADING_START, &Game::EnterLoadingPanel},
        {Msg::UI::ON_LOADING_END, &Game::HandleOnLoadingEnd},
        {Msg::UI::ON_CLASSIC_GUIDE_FINISHED, &Game::EnterPlayPanelAfterGuide},
        {Msg::UI::ON_CLASSIC_GUIDE_FINISHED, &Game::ExitGuidePlayPanel},
        {Msg::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED, &Game::PopUpTrophyRoomPanel},
        {Msg::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED, &Game::ExitMainPanel},
        {Msg::Game::ON_CLASSIC_GAME_START, &Game::EnterClassicPlayPanel},
        {Msg::Game::ON_CLASSIC_GAME_START, &Game::ExitMainPanel},
        {Msg::Game::ON_CHALLENGE_GAME_START, &Game::EnterChallengePlayPanel},
        {Msg::Game::ON_CHALLENGE_GAME_START, &Game::ExitMainPanel},
        {Msg::UI::ON_BTN_MAIN_THEME_CLICKED, &Game::PopUpThemePanel},
        {Msg::UI::ON_BTN_SETTING_CLICKED, &Game::PopUpSettingPanel},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_SUCCESS, &Game::PopUpThemePanel},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_PLAY_FAILED, &Game::PopUpChallengeDisableThemeReminder},
        {Msg::Game::ON_GAME_SORT_FINISH_ANIM_COMPLETE, &Game::HandleOnGameSortFinished},
        {Msg::UI::ON_ANIM_COIN_COLLECTED_FINISHED, &Game::HandleOnCoinCollectedFinished},
        {Msg::UI::ON_BTN_SETTING_EXIT_CLICKED, &Game::ExitSettingPanel},
        {Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED, &Game::EnterMainPanel},
        {Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED, &Game::ExitSettingPanel},
        {Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED, &Game::ExitMainPlayPanel},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS, &Game::PopUpThemePanel},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_SUCCESS, &Game::ExitSettingPanel},
        {Msg::UI::ON_THEME_PANEL_TRY_OPEN_FROM_SETTING_FAILED, &Game::PopUpChallengeDisableThemeReminder},
        {Msg::UI::ON_BTN_RATE_LATER_CLICKED, &Game::ExitRatePanel},
        {Msg::UI::ON_BTN_RATE_CLICKED, &Game::PopUpRateThanksPanel},
        {Msg::UI::ON_BTN_RATE_CLICKED, &Game::ExitRatePanel},
        {Msg::UI::ON_BTN_RATE_THANKS_EXIT_CLICKED, &Game::ExitRateThanksPanel},
        {Msg::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN, &Game::ExitThemePanel},
        {Msg::UI::ON_THEME_CARD_UNLOCKED, &Game::PopUpThemeGetPanel},
        {Msg::UI::ON_BTN_THEME_GET_CONTINUE_CLICKED, &Game::ExitThemeGetPanel},
        {Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED, &Game::EnterMainPanel},
        {Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED, &Game::ExitTrophyRoomPanel},
        {Msg::UI::ON_ANIM_TROPHY_COLLECT_START, &Game::PopUpTrophyGetPanel},
        {Msg::UI::ON_ANIM_TROPHY_COLLECT_FINISHED, &Game::ExitTrophyGetPanel},
        {Msg::Web::ON_ADS_NOT_READY, &Game::PopUpAdsNotReadyReminder},
        {Msg::UI::ON_MIDDLE_BANNER_REMINDER_SHOW_FINISHED, &Game::CloseMiddleBannerReminder},
    };
    return bindings;
}

void Game::Awake() {
    SceneSingleton::Awake();
    // The base Awake can leave this object no longer alive; registering then would leave handlers
    // on the bus for an object that is going away.
    if (!IsAlive()) {
        return;
    }
    RegistMsgEvent();
}

void Game::OnDestroy() { RemoveMsgEvent(); }

void Game::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Register(binding.message, this, binding.handler);
    }
}

void Game::RemoveMsgEvent() {
    // The bus may already be gone at teardown, and then there is nothing to remove from.
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Remove(binding.message, this, binding.handler);
    }
}

// ---- Start-up

void Game::GameStart() {
    StartServices();
    MsgMgr::Instance()->Send(Msg::UI::ON_SPLASH_START);
}

void Game::GameStartWithShortcut(const std::function<void()>& open) {
    StartServices();
    // Splash and loading are skipped, so HandleOnLoadingEnd never runs on this path and its
    // language and configuration steps are done here, before the opened screen can read them.
    LocalizationMgr::Instance()->TryRefreshCurrentLanguage();
    DataMgr::Instance()->InitGameConfig();
    open();
}

void Game::StartServices() {
    // Taken before any service starts, so the measured loading time includes their start.
    DataMgr::Instance()->SetLoadTimeStart(CustomDateTime::CurrentTime());
    // The outside services start here and continue in the background; without a services
    // manager the remote configuration is the only one: it hands over its defaults and fetches.
    if (servicesStart) {
        // A filled servicesStart replaces the branch below completely, so it has to start the
        // remote configuration itself.
        servicesStart();
    } else {
        RemoteConfigCtrl::Init();
    }
    AudioVibrationMgr::Instance()->Init();
}

void Game::EnterSplashPanel() { Show(UIType::PANEL_SPLASH); }

void Game::ExitSplashPanel() {
    // The loading screen exists before the splash goes, so no frame shows neither.
    MsgMgr::Instance()->Send(Msg::UI::ON_LOADING_START);
    Destroy(UIType::PANEL_SPLASH);
}

void Game::EnterLoadingPanel() { Show(UIType::PANEL_LOADING); }

void Game::ExitLoadingPanel() {
    // Sent while the loading screen still exists; the screen is destroyed only afterwards.
    MsgMgr::Instance()->Send(Msg::UI::ON_LOADING_PANEL_EXIT);
    Destroy(UIType::PANEL_LOADING);
}

void Game::HandleOnLoadingEnd() {
    // Language and configuration come before the next screen is created, so it is built with both
    // in place. The loading screen goes last, once its successor is there.
    LocalizationMgr::Instance()->TryRefreshCurrentLanguage();
    DataMgr::Instance()->InitGameConfig();
    EnterMainPanelOrStartGuide();
    ExitLoadingPanel();
}

void Game::EnterMainPanelOrStartGuide() {
    // The finished flag is stored but the guided level is not, so a player who quits at guided
    // level 3 starts the next run at guided level 1.
    if (DataMgr::Instance()->IsClassicGuideFinished()) {
        EnterMainPanel();
    } else {
        EnterGuidePlayPanel();
    }
}

// ---- Guide and play

void Game::EnterGuidePlayPanel() {
    DataMgr::Instance()->SetMode(Model_Sort::GameMode::GUIDE);
    GameObject* panel = Show(UIType::PANEL_GUIDE_PLAY);
    // Without a screen there are no level rules to restart, yet the guide-start message below is
    // still sent.
    if (BaseSortMgr* sortMgr = SortMgrOn(panel)) {
        sortMgr->RestartLevel();
    }
    MsgMgr::Instance()->Send(Msg::UI::ON_CLASSIC_GUIDE_START);
}

void Game::ExitGuidePlayPanel() { Destroy(UIType::PANEL_GUIDE_PLAY); }

void Game::EnterPlayPanelAfterGuide() {
    // The remote configuration picks the first mode after the guide: IsChallengeModeDefault true
    // gives CHALLENGE, false gives CLASSIC. The season is initialised in both cases, and before
    // the play screen opens, because opening it restarts the level at once. The guide screen is
    // removed by the next row of the table.
    DataMgr* data = DataMgr::Instance();
    const Model_Sort::GameMode mode = data->RemoteConfigDataCache().IsChallengeModeDefault
                                          ? Model_Sort::GameMode::CHALLENGE
                                          : Model_Sort::GameMode::CLASSIC;
    data->SetMode(mode);
    MsgMgr::Instance()->Send(Msg::UI::ON_MAIN_PLAY_FROM_GUIDE_START, mode);
    data->InitChallengeSeason();
    EnterMainPlayPanel();
}

void Game::EnterMainPlayPanel() {
    // The play screen is only hidden when left, so this reuses its object and level rules.
    GameObject* panel = Show(UIType::PANEL_MAIN_PLAY);
    // Restarted on every entry, since a reused screen would otherwise come back with the level it
    // was left with.
    if (BaseSortMgr* sortMgr = SortMgrOn(panel)) {
        sortMgr->RestartLevel();
    }
}

void Game::EnterClassicPlayPanel() {
    // The mode goes first: the level rules read it through DataMgr when EnterMainPlayPanel
    // restarts the level.
    DataMgr::Instance()->SetMode(Model_Sort::GameMode::CLASSIC);
    EnterMainPlayPanel();
}

void Game::EnterChallengePlayPanel() {
    DataMgr::Instance()->SetMode(Model_Sort::GameMode::CHALLENGE);
    EnterMainPlayPanel();
}

void Game::ExitMainPlayPanel() { Hide(UIType::PANEL_MAIN_PLAY); }
void Game::EnterMainPanel() { Show(UIType::PANEL_MAIN); }
void Game::ExitMainPanel() { Hide(UIType::PANEL_MAIN); }

// ---- The end of a level

void Game::HandleOnGameSortFinished() {
    // The rules have already raised the level. Guide levels follow one another without a popup.
    if (DataMgr::Instance()->Mode() == Model_Sort::GameMode::GUIDE) {
        MsgMgr::Instance()->Send(Msg::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
        // Leaving here also keeps guide wins out of the rating count, which is raised in
        // PopUpLevelWinPanel.
        return;
    }
    PopUpLevelWinPanel();
}

void Game::PopUpLevelWinPanel() {
    // This call counts a win as well as checking the prompt, so the method must run once per won
    // level; using it just to show the popup again would bring the rating prompt forward.
    if (DataMgr::Instance()->AddAndCheckRateProgress()) {
        PopUpRatePanel();
    }
    // The rating popup's order (22) keeps it above the level-win popup (9).
    Show(UIType::POPUP_LEVEL_WIN_LARGE);
}

void Game::ExitLevelWinPanel() { Hide(UIType::POPUP_LEVEL_WIN_LARGE); }

void Game::HandleOnCoinCollectedFinished() {
    ExitLevelWinPanel();
    DataMgr* data = DataMgr::Instance();
    // Both conditions are needed: with all challenge levels cleared there is no next one, so the
    // player goes back to the main screen, while a classic win continues to the next level even if
    // the challenge is cleared. The main screen is shown before the play screen is hidden.
    if (data->Mode() == Model_Sort::GameMode::CHALLENGE && data->IsChallengeLevelAllClear()) {
        EnterMainPanel();
        ExitMainPlayPanel();
        return;
    }
    MsgMgr::Instance()->Send(Msg::Game::ON_GAME_LEVEL_RESTART_TAKE_EFFECT);
}

// ---- Popups

void Game::PopUpSettingPanel() { Show(UIType::POPUP_SETTING); }
void Game::ExitSettingPanel() { Hide(UIType::POPUP_SETTING); }
void Game::PopUpRatePanel() { Show(UIType::POPUP_RATE); }
void Game::ExitRatePanel() { Hide(UIType::POPUP_RATE); }
void Game::PopUpRateThanksPanel() { Show(UIType::POPUP_RATE_FINISHED); }
void Game::ExitRateThanksPanel() { Hide(UIType::POPUP_RATE_FINISHED); }
// Opens over the main or play screen without hiding it, so closing it needs only a hide; the
// settings popup is the one screen that is closed when it leads here.
void Game::PopUpThemePanel() { Show(UIType::PANEL_THEME); }
void Game::ExitThemePanel() { Hide(UIType::PANEL_THEME); }
void Game::PopUpThemeGetPanel() { Show(UIType::POPUP_THEME_GET); }
void Game::ExitThemeGetPanel() { Hide(UIType::POPUP_THEME_GET); }
// Unlike the theme panel, this one replaces the main screen, so its exit message has to bring the
// main screen back as well as hide this panel.
void Game::PopUpTrophyRoomPanel() { Show(UIType::PANEL_TROPHY_ROOM); }
void Game::ExitTrophyRoomPanel() { Hide(UIType::PANEL_TROPHY_ROOM); }
// Shown and hidden by the start and end of the trophy animation, not by a button.
void Game::PopUpTrophyGetPanel() { Show(UIType::POPUP_TROPHY_GET); }
void Game::ExitTrophyGetPanel() { Hide(UIType::POPUP_TROPHY_GET); }

void Game::PopUpAdsNotReadyReminder() {
    PopUpMiddleBannerReminder(Model_MiddleBannerReminder::ReminderMode::AD_NOT_READY);
}

void Game::PopUpChallengeDisableThemeReminder() {
    PopUpMiddleBannerReminder(Model_MiddleBannerReminder::ReminderMode::CHALLENGE_MODE_DISABLE_THEME);
}

void Game::CloseMiddleBannerReminder() { Hide(UIType::REMINDER_MIDDLE_BANNER); }

void Game::PopUpMiddleBannerReminder(Model_MiddleBannerReminder::ReminderMode mode) {
    GameObject* banner = Show(UIType::REMINDER_MIDDLE_BANNER);
    // No object comes back when the banner screen is not available; the reminder is then dropped
    // and the flow continues.
    if (banner == nullptr) {
        return;
    }
    if (auto* controller = banner->GetComponent<Model_MiddleBannerReminder::Banner>()) {
        // One banner serves both reminders and is reused after hiding, so the mode is set on each
        // showing; otherwise it could keep the previous reminder's.
        controller->Init(mode);
    }
}

// ---- Helpers

GameObject* Game::Show(Model_UI::UIType uiType) {
    // Shows a hidden screen again or creates it; the result can be null, so callers check it
    // before use.
    return UIMgr::Instance()->CreatUI(uiType, Model_UI::CanvasType::EXPAND);
}

// The flag decides the screen's fate: false keeps the object for the next Show, true in Destroy
// below discards it.
void Game::Hide(Model_UI::UIType uiType) { UIMgr::Instance()->RemoveUI(uiType, false); }

void Game::Destroy(Model_UI::UIType uiType) { UIMgr::Instance()->RemoveUI(uiType, true); }

BaseSortMgr* Game::SortMgrOn(GameObject* screen) {
    if (screen == nullptr) {
        return nullptr;
    }
    BaseSortMgr* sortMgr = screen->GetComponent<BaseSortMgr>();
    // Attached on first use only. A reused play screen already carries its BaseSortMgr, and adding
    // another would put two sets of level rules on one screen.
    return sortMgr != nullptr ? sortMgr : screen->AddComponent<BaseSortMgr>();
}
