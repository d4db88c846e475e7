// The main screen's cards, trophy collection and season change.
#include "screens/main/Controller_MainPanelNew.h"

#include "framework/CustomDateTime.h"
#include "framework/Model_Message.h"
#include "framework/Model_UI.h"
#include "framework/MsgMgr.h"
#include "game/DataMgr.h"
#include "screens/trophy/Model_TrophyGetPanel.h"
#include "screens/widgets/CoinBoxCtrl.h"

using Msg = Model_Message;

namespace {

// Fills the two mode cards from the stored data, collects due trophies before a tap goes on, and
// moves the challenge to its next season. Taps arrive as messages whose handlers try a collection
// first; if one starts, the rest of the tap waits in a callback placed in Model_TrophyGetPanel,
// otherwise it happens at once. DataMgr holds the state, and the cards keep only a copy that must
// be refreshed after each change. Most listeners live from OnEnable to OnDisable, while the
// trophy-room exit is heard from Awake to OnDestroy.
template <class T>
T* FindOrAdd(GameObject* node) {
    if (node == nullptr) {
        return nullptr;
    }
    T* found = node->GetComponent<T>();
    return found != nullptr ? found : node->AddComponent<T>();
}

}  // namespace

const std::vector<Controller_MainPanelNew::Binding>& Controller_MainPanelNew::Bindings() {
    using C = Controller_MainPanelNew;
    // RegistMsgEvent and RemoveMsgEvent both walk this list, so a new entry is added and removed
    // alike. An entry refers to its message string without copying it, so the string must live as
    // long as the program uses the list.
    static const std::vector<Binding> bindings = {
        {Msg::UI::ON_BTN_MAIN_CLASSIC_CLICKED, &C::HandleOnClassicClicked},
        {Msg::UI::ON_BTN_MAIN_CHALLENGE_CLICKED, &C::HandleOnChallengeClicked},
        {Msg::UI::ON_BTN_MAIN_NEXT_SEASON_CLICKED, &C::HandleOnNextSeasonClicked},
        {Msg::UI::ON_BTN_MAIN_THEME_CLICKED, &C::HandleOnThemeClicked},
        {Msg::UI::ON_THEME_PANEL_EXIT_WITH_CONTENT_THEME_CHOSEN, &C::HandleOnThemePanelExit},
        {Msg::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED, &C::HandleOnTrophyRoomClicked},
    };
    return bindings;
}

void Controller_MainPanelNew::Awake() {
    Base_Controller_UI::Awake();
    viewCtrl->SetCanvasSorting(Model_UI::SORTING_LAYER_NAME,
                               Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE));
    challengeCardCtrl = FindOrAdd<Controller_ChallengeCardNew>(viewCtrl->ChallengeModeCardTrans());
    classicCardCtrl = FindOrAdd<Controller_ClassicCardNew>(viewCtrl->ClassicModeCardTrans());
    coinBoxCtrl = FindOrAdd<CoinBoxCtrl>(viewCtrl->CoinBoxTrans());
    if (CoinBoxCtrl* box = coinBoxCtrl.Get()) {
        box->Init(CoinBoxCtrl::CarryPanel::MAIN_PANEL, Model_UI::SORTING_LAYER_NAME,
                  Model_UI::Order(Model_UI::SortingOrder::BASE_SCENE_ELEMENT_0));
    }
    MsgMgr::Instance()->Register(Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED, this,
                                 &Controller_MainPanelNew::HandleOnTrophyRoomExit);
}

void Controller_MainPanelNew::Start() {
    StoreTrophyTargetPosition();
}

void Controller_MainPanelNew::StoreTrophyTargetPosition() {
    // Without the button the position stored earlier stays in place.
    if (GameObject* button = viewCtrl->TrophyRoomButtonTrans()) {
        const Vector2 world = button->Transform().WorldPosition();
        Model_TrophyGetPanel::Instance()->TrophyTargetPosition = {world.x, world.y, 0};
    }
}

void Controller_MainPanelNew::OnEnable() {
    // Lifts a mask left by a season change whose animation had not finished when the screen was
    // hidden; otherwise the screen could come back blocked.
    viewCtrl->SetMaskState(false);
    RefreshTrophyRoomButtonState();
    RefreshChallengeCard();
    RefreshClassicCard();
    RefreshCoinBoxCtrlState();
    // Sent after the cards are filled, so whoever reacts to it finds them up to date.
    MsgMgr::Instance()->Send(Msg::UI::ON_MAIN_PANEL_SHOW);
    RegistMsgEvent();
}

void Controller_MainPanelNew::OnDisable() {
    RemoveMsgEvent();
    // At shutdown the message manager may be gone before this screen, so it is asked for only
    // while it exists.
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Send(Msg::UI::ON_MAIN_PANEL_CLOSE);
    }
}

void Controller_MainPanelNew::OnDestroy() {
    if (MsgMgr::HasInstance()) {
        MsgMgr::Instance()->Remove(Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED, this,
                                   &Controller_MainPanelNew::HandleOnTrophyRoomExit);
    }
}

void Controller_MainPanelNew::Update() {
    Controller_ChallengeCardNew* card = challengeCardCtrl.Get();
    // RefreshChallengeSeason raises the season before the card has shrunk. Without this check the
    // next frame would see a new end time and repaint the card at full size, ahead of the
    // animation.
    if (card == nullptr || card->ViewCtrl()->IsRefreshAnimPlaying()) {
        return;
    }
    const auto shown = card->GetData().SeasonLeftTime;
    const auto now = GetChallengeCardData().SeasonLeftTime;
    const bool endChanged =
        (shown <= CustomDateTime::TimeSpan::zero()) != (now <= CustomDateTime::TimeSpan::zero());
    // Comparing the texts rather than the spans avoids a repaint every frame: going from 2d 5h
    // 59min to 2d 5h 1min changes nothing, and the card is filled again only when "2d 4h" is due.
    // The last two hours both read "0d 1h", so the next change after that is the end itself.
    if (endChanged || Controller_GameModeCardNew::GetLeftTimeText(shown) !=
                          Controller_GameModeCardNew::GetLeftTimeText(now)) {
        RefreshChallengeCard();
    }
}

void Controller_MainPanelNew::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Register(binding.message, this, binding.handler);
    }
}

void Controller_MainPanelNew::RemoveMsgEvent() {
    if (!MsgMgr::HasInstance()) {
        return;
    }
    MsgMgr* bus = MsgMgr::Instance();
    for (const Binding& binding : Bindings()) {
        bus->Remove(binding.message, this, binding.handler);
    }
}

// ---- Cards

Controller_ChallengeCardNew::Data Controller_MainPanelNew::GetChallengeCardData() {
    DataMgr* data = DataMgr::Instance();
    const int season = data->ChallengeSeasonIndex();
    const auto& trophies = data->ChallengeTrophyDict();
    const bool collected = trophies.contains(season);
    Controller_ChallengeCardNew::Data card;
    // The index is the same before and after this season's trophy is collected: two older trophies
    // give 2, and with this season's added 3 - 1 is 2 again.
    card.TrophyInfo = {static_cast<int>(trophies.size()) - (collected ? 1 : 0), season};
    card.SeasonLeftTime = data->ChallengeSeasonEndTime() - CustomDateTime::CurrentTime();
    card.CurrentLevel = data->ChallengeCurrentLevel();
    card.TrophyLevel = DataMgr::CHALLENGE_MAX_LEVEL;
    card.IsLevelAllClear = data->IsChallengeLevelAllClear();
    card.IsTrophyCollected = collected;
    return card;
}

Controller_ClassicCardNew::Data Controller_MainPanelNew::GetClassicCardData() {
    DataMgr* data = DataMgr::Instance();
    const auto& trophies = data->ClassicTrophyDict();
    const int owned = static_cast<int>(trophies.size());
    const int next = DataMgr::GetClassicTrophyLevel(owned);
    Controller_ClassicCardNew::Data card;
    card.CurrentLevel = data->ClassicLevel();
    // The next milestone is looked up by the owned count, so with records written in order it is
    // not owned and nothing is subtracted.
    card.TrophyInfo = {owned - (trophies.contains(next) ? 1 : 0), next};
    return card;
}

void Controller_MainPanelNew::RefreshChallengeCard() {
    if (Controller_ChallengeCardNew* card = challengeCardCtrl.Get()) {
        card->SetData(GetChallengeCardData());
    }
}

void Controller_MainPanelNew::RefreshClassicCard() {
    if (Controller_ClassicCardNew* card = classicCardCtrl.Get()) {
        card->SetData(GetClassicCardData());
    }
}

void Controller_MainPanelNew::RefreshTrophyRoomButtonState() {
    DataMgr* data = DataMgr::Instance();
    viewCtrl->SetTrophyRoomButtonState(data->ChallengeTrophyDict().size() + data->ClassicTrophyDict().size() >
                                       0);
}

void Controller_MainPanelNew::RefreshCoinBoxCtrlState() {
    viewCtrl->SetCoinBoxState(!isThemePanelOpened && !isTrophyRoomPanelOpened);
}

// ---- Trophies

bool Controller_MainPanelNew::TryCollectClassicTrophy(std::function<void()> onCollectFinished) {
    DataMgr* data = DataMgr::Instance();
    // Works on a copy, so the stored records change in one step below, or not at all when nothing
    // is due.
    std::map<int, CustomDateTime::DateTime> trophies = data->ClassicTrophyDict();
    const int classicLevel = data->ClassicLevel();
    const CustomDateTime::DateTime now = CustomDateTime::CurrentTime();
    std::vector<Model_Trophy::TrophyInfo> collected;
    // Walks the milestones from the owned count on; one already owned (a record written out of
    // order) is stepped over rather than looked at again, so the walk always ends.
    for (int index = static_cast<int>(trophies.size());; ++index) {
        const int level = DataMgr::GetClassicTrophyLevel(index);
        // A milestone is due only once the player is past it: for milestone 50, level 50 still
        // stops the walk and level 51 collects it. Stopping at the first one not passed relies on
        // later milestones having higher levels.
        if (level >= classicLevel) {
            break;
        }
        // Counted before the insert, so it is the new trophy's index: a player with 2 trophies and
        // 2 more due gets indices 2 and 3. For a level already owned, emplace keeps the old date
        // and nothing is added to the popup's list.
        const int before = static_cast<int>(trophies.size());
        if (trophies.emplace(level, now).second) {
            collected.push_back({before, level});
        }
    }
    if (collected.empty()) {
        return false;
    }
    // Stored before the popup is asked for, so another tap in the meantime finds nothing due and
    // cannot collect the same trophies again.
    data->SetClassicTrophyDict(std::move(trophies));
    StoreTrophyTargetPosition();
    Model_TrophyGetPanel* handOver = Model_TrophyGetPanel::Instance();
    handOver->TrophyType = Model_Trophy::Type::CLASSIC;
    handOver->TrophyInfoList = std::move(collected);
    handOver->OnCollectFinished = std::move(onCollectFinished);
    // The message carries no data, so the type, list and callback must all be in
    // Model_TrophyGetPanel before it is sent.
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_TROPHY_COLLECT_START);
    return true;
}

bool Controller_MainPanelNew::TryCollectChallengeTrophy(std::function<void()> onCollectFinished) {
    DataMgr* data = DataMgr::Instance();
    const int season = data->ChallengeSeasonIndex();
    // A false return tells the caller that no popup will come and that onCollectFinished will not
    // be called, so it has to go on by itself.
    if (!data->IsChallengeLevelAllClear() || data->ChallengeTrophyDict().contains(season)) {
        return false;
    }
    std::map<int, CustomDateTime::DateTime> trophies = data->ChallengeTrophyDict();
    const int before = static_cast<int>(trophies.size());
    trophies.emplace(season, CustomDateTime::CurrentTime());
    data->SetChallengeTrophyDict(std::move(trophies));
    StoreTrophyTargetPosition();
    Model_TrophyGetPanel* handOver = Model_TrophyGetPanel::Instance();
    handOver->TrophyType = Model_Trophy::Type::CHALLENGE;
    // This season is not owned here, so the count before the insert matches the index
    // GetChallengeCardData gives afterwards.
    handOver->TrophyInfoList = {{before, season}};
    handOver->OnCollectFinished = std::move(onCollectFinished);
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_TROPHY_COLLECT_START);
    return true;
}

void Controller_MainPanelNew::RefreshChallengeSeason() {
    // Has to come before the animation, because the refill at its middle reads the season from
    // DataMgr again.
    DataMgr::Instance()->IncChallengeSeason();
    Controller_ChallengeCardNew* card = challengeCardCtrl.Get();
    if (card == nullptr) {
        RefreshTrophyRoomButtonState();
        return;
    }
    // The mask keeps a second tap from acting on the card while it changes.
    viewCtrl->SetMaskState(true);
    // The animation's callbacks run after this method has returned, so they hold a Ref and check
    // it instead of capturing a bare this.
    Ref<Controller_MainPanelNew> self = this;
    // The first callback swaps the content while the card is shrunk, hiding the change; the second
    // gives the screen back once the card has grown again.
    card->PlayRefreshAnim(
        [self] {
            if (Controller_MainPanelNew* panel = self.Get()) {
                panel->RefreshChallengeCard();
                panel->RefreshTrophyRoomButtonState();
            }
        },
        [self] {
            if (Controller_MainPanelNew* panel = self.Get()) {
                panel->viewCtrl->SetMaskState(false);
            }
        });
}

// ---- Taps

void Controller_MainPanelNew::SendGameStart(const std::string& message) {
    MsgMgr::Instance()->Send(message);
}

void Controller_MainPanelNew::HandleOnClassicClicked() {
    // On true the start message is left to the callback, and the early return keeps it from being
    // sent twice. The card is refreshed at once because the newly stored trophy moves its goal to
    // the next milestone.
    if (TryCollectClassicTrophy([] { SendGameStart(Msg::Game::ON_CLASSIC_GAME_START); })) {
        RefreshClassicCard();
        RefreshTrophyRoomButtonState();
        return;
    }
    SendGameStart(Msg::Game::ON_CLASSIC_GAME_START);
}

void Controller_MainPanelNew::HandleOnChallengeClicked() {
    if (TryCollectChallengeTrophy([] { SendGameStart(Msg::Game::ON_CHALLENGE_GAME_START); })) {
        // Nothing is left to collect now, but the card's copy still says the trophy is missing
        // until it is filled again.
        RefreshChallengeCard();
        RefreshTrophyRoomButtonState();
        return;
    }
    SendGameStart(Msg::Game::ON_CHALLENGE_GAME_START);
}

void Controller_MainPanelNew::HandleOnNextSeasonClicked() {
    Ref<Controller_MainPanelNew> self = this;
    // The trophy is keyed by the current season index, so it must be collected before the season
    // advances. Raising the index first would make the check look at the new season, and the
    // finished season's trophy would never be stored.
    if (TryCollectChallengeTrophy([self] {
            if (Controller_MainPanelNew* panel = self.Get()) {
                panel->RefreshChallengeSeason();
            }
        })) {
        RefreshChallengeCard();
        RefreshTrophyRoomButtonState();
        return;
    }
    RefreshChallengeSeason();
}

void Controller_MainPanelNew::HandleOnThemeClicked() {
    isThemePanelOpened = true;
    RefreshCoinBoxCtrlState();
}

void Controller_MainPanelNew::HandleOnThemePanelExit() {
    isThemePanelOpened = false;
    RefreshCoinBoxCtrlState();
}

void Controller_MainPanelNew::HandleOnTrophyRoomClicked() {
    isTrophyRoomPanelOpened = true;
    RefreshCoinBoxCtrlState();
}

void Controller_MainPanelNew::HandleOnTrophyRoomExit() {
    // The screen may be shown before or after this handler runs; OnEnable and the line below both
    // work from the flag, so the coin box ends up right in either order.
    isTrophyRoomPanelOpened = false;
    RefreshCoinBoxCtrlState();
}
