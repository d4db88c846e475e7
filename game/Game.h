// The flow between screens. It holds no state and is never called by other parts of the game:
// it reacts to bus messages by creating, showing, hiding and destroying screens through UIMgr,
// setting the mode in the data store and restarting the level where a screen change needs it.
// Splash, loading and the guide screen are destroyed when left; every other screen is hidden and
// shown again by its next creation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Model_UI.h"
#include "framework/SceneSingleton.h"
#include "game/Model_MiddleBannerReminder.h"

class BaseSortMgr;

class Game : public SceneSingleton<Game> {
public:
    // Starts a run: the load time, the outside services, then the splash.
    void GameStart();
    // What starts the outside services at the beginning of a run. Until a services manager
    // fills it, the remote configuration starts alone.
    static void SetServicesStart(std::function<void()> start) { servicesStart = std::move(start); }

    // A command-line shortcut's start: the services as GameStart, the language and the game
    // configuration as at the end of loading, then `open` in place of splash and loading.
    void GameStartWithShortcut(const std::function<void()>& open);

    void EnterSplashPanel();
    void ExitSplashPanel();
    void EnterLoadingPanel();
    void ExitLoadingPanel();
    void HandleOnLoadingEnd();
    void EnterMainPanelOrStartGuide();
    void EnterMainPanel();
    void ExitMainPanel();
    void EnterGuidePlayPanel();
    void ExitGuidePlayPanel();
    void EnterPlayPanelAfterGuide();
    void EnterMainPlayPanel();
    void EnterClassicPlayPanel();
    void EnterChallengePlayPanel();
    void ExitMainPlayPanel();
    void PopUpLevelWinPanel();
    void ExitLevelWinPanel();
    void HandleOnGameSortFinished();
    void HandleOnCoinCollectedFinished();
    void PopUpSettingPanel();
    void ExitSettingPanel();
    void PopUpRatePanel();
    void ExitRatePanel();
    void PopUpRateThanksPanel();
    void ExitRateThanksPanel();
    void PopUpThemePanel();
    void ExitThemePanel();
    void PopUpThemeGetPanel();
    void ExitThemeGetPanel();
    void PopUpTrophyRoomPanel();
    void ExitTrophyRoomPanel();
    void PopUpTrophyGetPanel();
    void ExitTrophyGetPanel();
    void PopUpAdsNotReadyReminder();
    void PopUpChallengeDisableThemeReminder();
    void CloseMiddleBannerReminder();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Handler = void (Game::*)();
    struct Binding {
        const std::string& message;
        Handler handler;
    };
    // Every listener of the flow, in registration order; one message may carry several, which
    // then run in the order listed. Registering and removing both walk this one list.
    static const std::vector<Binding>& Bindings();

    void RegistMsgEvent();
    void RemoveMsgEvent();
    // The load time and the outside services, the first steps of every start.
    static void StartServices();

    static inline std::function<void()> servicesStart;

    static GameObject* Show(Model_UI::UIType uiType);
    static void Hide(Model_UI::UIType uiType);
    static void Destroy(Model_UI::UIType uiType);
    // The level rules on a play screen's object, attached when the screen has none.
    static BaseSortMgr* SortMgrOn(GameObject* screen);
    static void PopUpMiddleBannerReminder(Model_MiddleBannerReminder::ReminderMode mode);
};
