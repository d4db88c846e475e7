// The main screen, the home between levels: the challenge and classic cards, the coin box, the
// theme and trophy-room buttons. Before a mode starts (or the next season), any trophy earned
// and not yet collected is collected: it is stored with the time, handed to the trophy-get popup
// through Model_TrophyGetPanel, and the mode starts when the popup is done. The cards are filled
// each time the screen is shown and whenever the season's clock changes what they show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Base_Controller_UI.h"
#include "screens/main/Controller_ChallengeCardNew.h"
#include "screens/main/Controller_ClassicCardNew.h"
#include "screens/main/UICtrl_MainPanelNew.h"

class CoinBoxCtrl;

class Controller_MainPanelNew : public Base_Controller_UI<UICtrl_MainPanelNew> {
public:
    // The listeners of the shown screen: registered each time it is shown, removed when hidden.
    void RegistMsgEvent() override;
    void RemoveMsgEvent() override;

    // What the cards show for the stored data now.
    static Controller_ChallengeCardNew::Data GetChallengeCardData();
    static Controller_ClassicCardNew::Data GetClassicCardData();
    void RefreshChallengeCard();
    void RefreshClassicCard();
    // Shown once any trophy is owned.
    void RefreshTrophyRoomButtonState();
    // Shown unless the theme panel or the trophy room is open.
    void RefreshCoinBoxCtrlState();

    // Collects every classic trophy whose level the player has passed, in one popup; false (and
    // nothing sent) when none is due.
    bool TryCollectClassicTrophy(std::function<void()> onCollectFinished);
    // Collects the season's trophy when all its levels are won and it is not owned yet.
    bool TryCollectChallengeTrophy(std::function<void()> onCollectFinished);
    // Starts the next season; the challenge card shrinks, refills with it and grows back.
    void RefreshChallengeSeason();

    void HandleOnClassicClicked();
    void HandleOnChallengeClicked();
    void HandleOnNextSeasonClicked();

    Controller_ChallengeCardNew* ChallengeCardCtrl() const { return challengeCardCtrl.Get(); }
    Controller_ClassicCardNew* ClassicCardCtrl() const { return classicCardCtrl.Get(); }
    CoinBoxCtrl* CoinBox() const { return coinBoxCtrl.Get(); }
    bool IsThemePanelOpened() const { return isThemePanelOpened; }
    bool IsTrophyRoomPanelOpened() const { return isTrophyRoomPanelOpened; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Follows the season's clock while shown: the left time and the end of the season.
    void Update() override;

private:
    struct Binding {
        const std::string& message;
        void (Controller_MainPanelNew::*handler)();
    };
    static const std::vector<Binding>& Bindings();

    void HandleOnThemeClicked();
    void HandleOnThemePanelExit();
    void HandleOnTrophyRoomClicked();
    // Registered for the screen's whole life: the flow shows the screen again on this same
    // message, after the shown-screen listeners were taken for it.
    void HandleOnTrophyRoomExit();
    static void SendGameStart(const std::string& message);
    // Taken again at each collection too: the layout may have changed since the first start.
    void StoreTrophyTargetPosition();

    Ref<Controller_ChallengeCardNew> challengeCardCtrl;
    Ref<Controller_ClassicCardNew> classicCardCtrl;
    Ref<CoinBoxCtrl> coinBoxCtrl;
    bool isThemePanelOpened = false;
    bool isTrophyRoomPanelOpened = false;
};
