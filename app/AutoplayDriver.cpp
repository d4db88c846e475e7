// The unattended player of --autoplay: reads the shown screens every frame and taps what a
// player would, with the hint search choosing the pours.
#include "app/AutoplayDriver.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/TypeName.h"
#include "engine/loop/Engine.h"
#include "engine/ui/EventSystem.h"
#include "framework/CustomDateTime.h"
#include "framework/Model_UI.h"
#include "game/DataMgr.h"
#include "game/Model_PlayerInfo.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"
#include "puzzle/BaseSortMgr.h"
#include "puzzle/Controller_Container.h"
#include "puzzle/Model_MapInfo.h"
#include "screens/theme/Controller_ThemeCard.h"
#include "screens/theme/Model_ThemePanel.h"

namespace {

// Frames between two taps on the same screen's buttons: a popup fading in takes no taps, so the
// tap is tried again until it lands, but never twice within one button animation.
constexpr int BUTTON_TAP_GAP = 20;
// More pours than any level needs; a search that keeps choosing pours that undo each other
// would otherwise play on without end.
constexpr int MAX_POURS_PER_LEVEL = 1000;
// Every so many levels the player opens the theme panel before the first pour and buys what the
// coins pay for, so that long runs and kills also cover the themes a player owns.
constexpr int THEME_VISIT_EVERY = 25;

// A type missing from the dictionary, a reference that yields null and a screen that is inactive
// in the hierarchy all come back as null, so callers need to test only one pointer.
GameObject* ShownScreen(Model_UI::UIType type) {
    const auto& open = Model_UI::Instance()->existUIObjDict;
    const auto it = open.find(type);
    GameObject* screen = it != open.end() ? it->second.Get() : nullptr;
    return screen != nullptr && screen->ActiveInHierarchy() ? screen : nullptr;
}

// The challenge name carries the season index, so ActOnLevel, which compares these strings, sees
// the same level number in another season as a new level.
std::string ModeName() {
    DataMgr* data = DataMgr::Instance();
    switch (data->Mode()) {
        case Model_Sort::GameMode::GUIDE:
            return "guide";
        case Model_Sort::GameMode::CLASSIC:
            return "classic";
        case Model_Sort::GameMode::CHALLENGE:
            return "challenge:" + std::to_string(data->ChallengeSeasonIndex());
    }
    return "?";
}

// ActOnLevel asks this of the tubes before it taps one or reads its contents, so a choice is never
// based on a pour that is still running.
bool IsSettled(const Controller_Container& tube) {
    const auto anim = tube.AnimState();
    return tube.TransferState() == Model_Container::TrasnferState::IDLE &&
           anim != Model_Container::AnimState::FIXING && anim != Model_Container::AnimState::UNFIXING;
}

}  // namespace

// ReportCommits compares this text to find out whether anything changed, so a field left out here
// could change on disk without a committed line.
std::string AutoplayDriver::Progress::Text() const {
    std::ostringstream text;
    text << "coins=" << coins << " classic=" << classicLevel << " challenge=" << challengeLevel
         << " season=" << season << " add=" << addProps << " undo=" << undoProps << " hint=" << hintProps
         << " themes=" << themes;
    return text.str();
}

AutoplayDriver::Progress AutoplayDriver::Progress::Stored() {
    using Info = Model_PlayerInfo;
    // Levels are stored minus 1.
    const Info::Sensitive sensitive =
        ProtectedPrefsMgr::LoadData<Info::Sensitive>(TypeName<Info::Sensitive>());
    const Info::ProgressData progress =
        PlainPrefsMgr::LoadData<Info::ProgressData>(TypeName<Info::ProgressData>());
    const Info::Theme theme = PlainPrefsMgr::LoadData<Info::Theme>(TypeName<Info::Theme>());
    Progress stored;
    stored.coins = sensitive.coinNum;
    stored.classicLevel = sensitive.classicLevel + 1;
    stored.challengeLevel = sensitive.challengeCurrentLevel + 1;
    // The season index is printed as stored, without the shift by one that both level numbers get.
    stored.season = progress.challengeSeasonIndex;
    stored.addProps = sensitive.propAddNum;
    stored.undoProps = sensitive.propBackNum;
    stored.hintProps = sensitive.propRemindNum;
    stored.themes = static_cast<int>(theme.contentUnlockedList.size());
    return stored;
}

long AutoplayDriver::ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The first number in statm is the total program size and is read only to reach the second,
    // the resident part. Both count pages. A file that cannot be opened fails the same extraction,
    // so it needs no check of its own.
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    // With 4096-byte pages the factor is 4, so 5000 resident pages give 20000 KiB. The division
    // comes first and is exact only for page sizes that are multiples of 1024.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

AutoplayDriver::AutoplayDriver(Engine& runEngine, std::ostream& output, Options runOptions)
    : engine(runEngine), out(output), options(runOptions) {}

// Writes the line and nothing more: the caller still has to end the run, by returning Step::FAILED
// from a step or 3 from Run.
void AutoplayDriver::Fail(const std::string& kind, const std::string& why) {
    out << "autoplay " << kind << ": " << why << " (frame " << frame << ", " << levelsSolved
        << " levels solved)" << std::endl;
}

void AutoplayDriver::ReportCommits() {
    ProtectedPrefs& sealed = ProtectedPrefsMgr::Prefs();
    PlainPrefs& plain = PlainPrefsMgr::Prefs();
    const std::uint64_t commits = sealed.CommitCount() + plain.CommitCount();
    // Only when nothing waits in either store: what they read then is what their files hold.
    if (commits == seenCommits || sealed.HasPendingWrites() || plain.HasPendingWrites()) {
        // seenCommits stays as it was, so a commit noticed while writes are pending is looked at
        // again on later frames until both stores are idle.
        return;
    }
    seenCommits = commits;
    const Progress now = Progress::Stored();
    // A commit that leaves every field the same prints nothing. lastCommitted starts empty, so the
    // first commit of a run is printed even when it equals the loaded line.
    if (!lastCommitted || now.Text() != lastCommitted->Text()) {
        out << "committed " << now.Text() << std::endl;
        lastCommitted = now;
    }
}

void AutoplayDriver::TapButton(GameObject& screen, const std::string& path) {
    if (frame - lastButtonTapFrame < BUTTON_TAP_GAP) {
        return;
    }
    // A path that is not found does not use up the gap, so the search is repeated on the next
    // frame.
    if (GameObject* button = screen.FindChild(path)) {
        TapObject(*button);
    }
}

void AutoplayDriver::TapObject(GameObject& object) {
    // After a tap at frame 100, frames up to 119 are refused and frame 120 is the first that may
    // tap again. The gap is shared by all buttons, not kept for each one.
    if (frame - lastButtonTapFrame < BUTTON_TAP_GAP) {
        return;
    }
    // Noted whether or not the click hits anything, so a tap that a fading popup ignores is
    // repeated only after the full gap.
    lastButtonTapFrame = frame;
    engine.Events().Click(EventSystem::ScreenCenterOf(object, engine.Width(), engine.Height()));
}

AutoplayDriver::Step AutoplayDriver::ActOnThemePanel(GameObject& screen) {
    for (const Ref<Controller_ThemeCard>& card : Model_ThemePanel::Instance()->themeCardList) {
        if (card && card->State().lockState == Model_ThemeCard::LockState::TO_UNLOCK_COIN) {
            if (GameObject* buy = card->ViewCtrl()->GetUnlockButtonTransform()) {
                // Returns even when the gap holds the tap back. Falling through to the back button
                // would close the panel while a theme could still be bought; this way the panel
                // closes only once no card offers an unlock button for coins.
                TapObject(*buy);
                return Step::GOING;
            }
        }
    }
    TapButton(screen, "BUT_Back");
    return Step::GOING;
}

AutoplayDriver::Step AutoplayDriver::ActOnMain(GameObject& screen) {
    // Every mode but CHALLENGE goes through the classic card, GUIDE included.
    if (options.mode != Model_Sort::GameMode::CHALLENGE) {
        TapButton(screen, "BUT_Classic");
        return Step::GOING;
    }
    DataMgr* data = DataMgr::Instance();
    // A won season waits for its end before the next one can start: the player comes back then.
    if (data->IsChallengeLevelAllClear() && !data->IsChallengeSeasonOver()) {
        const auto left = data->ChallengeSeasonEndTime() - CustomDateTime::CurrentTime();
        // The added second puts the clock past the season's end rather than on it, and makes up
        // for any fraction the cast cuts off: with 90 s left, the clock moves 91 s.
        LocalClock::Advance(std::chrono::duration_cast<LocalClock::Duration>(left) + std::chrono::seconds(1));
        lastProgressFrame = frame;
    }
    TapButton(screen, "BUT_Challenge");
    return Step::GOING;
}

// Makes at most one tap per call. A pour therefore takes two calls: one lifts the source and
// remembers the pair in pendingSource and pendingReceiver, and a later one, once every tube is
// settled again, taps the receiver.
AutoplayDriver::Step AutoplayDriver::ActOnLevel(GameObject& screen) {
    BaseSortMgr* level = screen.GetComponent<BaseSortMgr>();
    if (level == nullptr) {
        return Step::GOING;
    }
    const std::string mode = ModeName();
    // A new rules object, level number or mode starts the counts afresh. After the solve a change
    // of mode alone is ignored: it would clear solvedReported while the same level is still shown
    // as solved, and that level would be counted twice.
    if (level != playing || level->CurrentLevel() != playingLevel ||
        (mode != playingMode && !solvedReported)) {
        playing = level;
        playingLevel = level->CurrentLevel();
        playingMode = mode;
        levelStartFrame = frame;
        pours = 0;
        solvedReported = false;
        pendingSource = pendingReceiver = -1;
    }
    // From here on the level only waits for its popups, which Act handles before it gets to this
    // method.
    if (solvedReported) {
        return Step::GOING;
    }
    if (level->IsLevelSolved()) {
        solvedReported = true;
        ++levelsSolved;
        lastRss = ResidentKiB();
        if (levelsSolved == 1) {
            firstRss = lastRss;
        }
        // Stays 0 in a run that solves fewer than 100 levels, and Run then leaves out the growth
        // figure.
        if (levelsSolved == 100) {
            rssAt100 = lastRss;
        }
        lastProgressFrame = frame;
        out << "level " << playingMode << " " << playingLevel << " pours=" << pours
            << " frames=" << (frame - levelStartFrame) << " rss=" << lastRss << std::endl;
        return Step::GOING;
    }
    if (level->IsLevelEnding()) {
        return Step::GOING;
    }
    const auto& tubes = level->ContainerCtrlList();
    int lifted = -1;
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        const Controller_Container* tube = tubes[i].Get();
        // One moving or missing tube postpones the whole turn, so the code below can use every
        // tube without a null check.
        if (tube == nullptr || !IsSettled(*tube)) {
            return Step::GOING;
        }
        if (tube == level->ChosenContainerCtrl()) {
            lifted = static_cast<int>(i);
        }
    }
    // Clicks directly, without the button gap, because the settled check above already spaces
    // these taps. The slot must be a valid index into tubes.
    const auto tap = [this, &tubes](int slot) {
        GameObject* object = tubes[static_cast<std::size_t>(slot)]->GetGameObject();
        // The body is what takes taps, as for a player's finger.
        GameObject* body = object->FindChild("IMG_Default");
        engine.Events().Click(
            EventSystem::ScreenCenterOf(body != nullptr ? *body : *object, engine.Width(), engine.Height()));
    };
    if (lifted >= 0) {
        // For a hint from tube 3 to tube 5, the earlier call stored 3 and 5 and tapped 3. Now
        // lifted is 3, so 5 is tapped and the pour is counted at once, without waiting for its
        // outcome.
        if (lifted == pendingSource && pendingReceiver >= 0 &&
            pendingReceiver < static_cast<int>(tubes.size())) {
            tap(pendingReceiver);
            ++pours;
            lastProgressFrame = frame;
        } else {
            // Not the pour that was chosen: put it down and choose again.
            tap(lifted);
        }
        // Cleared on both branches, so that an old pair cannot match a tube lifted later.
        pendingSource = pendingReceiver = -1;
        return Step::GOING;
    }
    // True after 25, 50, 75 and so on solved levels, before the first pour of the next one. Guide
    // levels are passed over.
    if (pours == 0 && playingMode != "guide" && levelsSolved > 0 && levelsSolved % THEME_VISIT_EVERY == 0 &&
        themeVisitAt != levelsSolved) {
        // Once per visit: a level that shows only its top layers refuses the panel with a banner.
        themeVisitAt = levelsSolved;
        // Opens the gap so that the tap goes out on this very frame. themeVisitAt is already set,
        // so a tap held back here would not be tried again.
        lastButtonTapFrame = -1000;
        TapButton(screen, "BUT_Theme");
        return Step::GOING;
    }
    if (pours >= MAX_POURS_PER_LEVEL) {
        Fail("stuck", "no end after " + std::to_string(pours) + " pours in " + playingMode + " level " +
                          std::to_string(playingLevel));
        return Step::FAILED;
    }
    // Both lists are filled in slot order, so the indices in the solver's result are also indices
    // into tubes.
    std::vector<Model_NextStepSolver::ColorStack> stacks;
    std::vector<int> capacities;
    for (const auto& tube : tubes) {
        stacks.push_back(tube->GetContentColorStack());
        capacities.push_back(tube->Capacity());
    }
    const std::optional<Model_MapInfo::MapArrange>& arrange = Model_MapInfo::Instance()->MapArrangeData();
    // False means that no way on was found, while true with an empty Result means that nothing is
    // left to pour. The two must be told apart: the first ends the run, the second only waits.
    if (!solver.Solve(std::move(stacks), std::move(capacities),
                      arrange ? arrange->colorTypeList : std::vector<int>{})) {
        Fail("stuck", "the hint search finds no way on in " + playingMode + " level " +
                          std::to_string(playingLevel) + " after " + std::to_string(pours) + " pours");
        return Step::FAILED;
    }
    const std::optional<Model_NextStepSolver::SolveResult>& hint = solver.Result();
    if (!hint) {
        // Sorted by the search's measure; the rules' own closing is still on its way.
        return Step::GOING;
    }
    pendingSource = hint->fromIndex;
    pendingReceiver = hint->toIndex;
    // Only the source is checked here, as it is tapped right away. The receiver is checked when
    // its turn comes, and one out of range gets the lifted tube put down again.
    if (pendingSource < 0 || pendingSource >= static_cast<int>(tubes.size())) {
        Fail("error",
             "the hint names tube " + std::to_string(pendingSource) + " of " + std::to_string(tubes.size()));
        return Step::FAILED;
    }
    tap(pendingSource);
    return Step::GOING;
}

// The order of the checks decides between screens that are open together: popups come before the
// panels under them, and the first match takes the turn.
AutoplayDriver::Step AutoplayDriver::Act() {
    using UIType = Model_UI::UIType;
    std::string shown;
    for (const auto& [type, ref] : Model_UI::Instance()->existUIObjDict) {
        if (const GameObject* object = ref.Get(); object != nullptr && object->ActiveInHierarchy()) {
            // The comma keeps the types apart, so that 1 and 2 give "1,2," and not the text of 12.
            // Any difference from the last frame counts as progress and restarts the stall count.
            shown += std::to_string(static_cast<int>(type)) + ",";
        }
    }
    if (shown != lastScreens) {
        lastScreens = shown;
        lastProgressFrame = frame;
    }

    const bool winShown = ShownScreen(UIType::POPUP_LEVEL_WIN_LARGE) != nullptr;
    if (levelsSolved >= options.levels && !winShown) {
        // The last reward is collected once its popup has gone and the flow has moved on.
        const BaseSortMgr* level = nullptr;
        if (GameObject* play = ShownScreen(UIType::PANEL_MAIN_PLAY)) {
            level = play->GetComponent<BaseSortMgr>();
        } else if (GameObject* guide = ShownScreen(UIType::PANEL_GUIDE_PLAY)) {
            level = guide->GetComponent<BaseSortMgr>();
        }
        // A next level that has opened proves the flow has moved on. The run ends before
        // ActOnLevel sees that level, so none of its tubes is tapped.
        const bool movedOn = level != nullptr && (level != playing || level->CurrentLevel() != playingLevel);
        if (movedOn || ShownScreen(UIType::PANEL_MAIN) != nullptr) {
            return Step::DONE;
        }
    }

    if (GameObject* rate = ShownScreen(UIType::POPUP_RATE)) {
        TapButton(*rate, "IMG_Panel/BUT_Later");
        return Step::GOING;
    }
    if (GameObject* thanks = ShownScreen(UIType::POPUP_RATE_FINISHED)) {
        TapButton(*thanks, "IMG_Panel/BUT_Exit");
        return Step::GOING;
    }
    if (GameObject* win = ShownScreen(UIType::POPUP_LEVEL_WIN_LARGE)) {
        TapButton(*win, "IMG_Panel/BUT_Next");
        return Step::GOING;
    }
    // This popup gets no tap. The driver waits for it to go, and the stall limit in Run covers the
    // case where it stays.
    if (ShownScreen(UIType::POPUP_TROPHY_GET) != nullptr) {
        return Step::GOING;
    }
    if (GameObject* got = ShownScreen(UIType::POPUP_THEME_GET)) {
        TapButton(*got, "IMG_Panel/BUT_Continue");
        return Step::GOING;
    }
    if (GameObject* themes = ShownScreen(UIType::PANEL_THEME)) {
        return ActOnThemePanel(*themes);
    }
    for (const UIType other : {UIType::POPUP_SETTING, UIType::PANEL_TROPHY_ROOM, UIType::DEBUG_LEVEL_SET}) {
        if (ShownScreen(other) != nullptr) {
            Fail("error", "a screen no level leads to is open (UI type " +
                              std::to_string(static_cast<int>(other)) + ")");
            return Step::FAILED;
        }
    }
    if (GameObject* main = ShownScreen(UIType::PANEL_MAIN)) {
        return ActOnMain(*main);
    }
    if (GameObject* play = ShownScreen(UIType::PANEL_MAIN_PLAY)) {
        return ActOnLevel(*play);
    }
    if (GameObject* guide = ShownScreen(UIType::PANEL_GUIDE_PLAY)) {
        return ActOnLevel(*guide);
    }
    return Step::GOING;
}

int AutoplayDriver::Run() {
    out << "loaded " << Progress::Stored().Text() << std::endl;
    // Commits made before the run, while the game was loading, are taken as seen and give no
    // committed line.
    seenCommits = ProtectedPrefsMgr::Prefs().CommitCount() + PlainPrefsMgr::Prefs().CommitCount();
    while (true) {
        if (engine.QuitRequested()) {
            Fail("error", "the game was asked to quit");
            return 3;
        }
        engine.Step();
        ++frame;
        // Comes before Act, so a flush from this frame is printed even when Act then ends the run.
        ReportCommits();
        const Step step = Act();
        if (step == Step::FAILED) {
            return 3;
        }
        if (step == Step::DONE) {
            break;
        }
        // With the default of 3600, the run fails on the 3601st frame after the last progress.
        if (frame - lastProgressFrame > options.stallFrames) {
            Fail("stuck", "nothing moved for " + std::to_string(options.stallFrames) + " frames in " +
                              (playingMode.empty() ? std::string("the start")
                                                   : playingMode + " level " + std::to_string(playingLevel)));
            return 3;
        }
    }
    // The collected reward's own flush is reported before the summary.
    ReportCommits();
    const long rss = ResidentKiB();
    out << "autoplay levels=" << levelsSolved << " frames=" << frame << " rss_first=" << firstRss
        << " rss_100=" << rssAt100 << " rss_last=" << rss;
    if (rssAt100 > 0) {
        char growth[32];
        // 50000 KiB at level 100 and 51000 KiB now print as 2.00; a process that has shrunk gives
        // a negative figure.
        std::snprintf(growth, sizeof growth, "%.2f",
                      100.0 * static_cast<double>(rss - rssAt100) / static_cast<double>(rssAt100));
        out << " growth_from_100=" << growth << "%";
    }
    out << std::endl;
    return 0;
}
