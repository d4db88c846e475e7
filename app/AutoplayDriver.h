// Long unattended play (--autoplay N): levels played one after another through the player's own
// taps on the real screens, each pour chosen by the hint search, for soak and crash tests.
//
// Output, one line each, flushed at once so that a killed run has told everything it did:
//   loaded FIELDS                          what the stores held when the run started
//   committed FIELDS                       after every flush that left both stores with nothing
//                                          pending: what they now hold on disk
//   level MODE LEVEL pours=P frames=F rss=KIB   a level solved (MODE classic, challenge:S or guide)
//   autoplay levels=N frames=F rss_first=KIB rss_100=KIB rss_last=KIB [growth_from_100=G%]
//                                          the end of a whole run
//   autoplay stuck|error: WHY              the run gives up (exit code 3)
// FIELDS are coins=C classic=L challenge=L season=S add=A undo=U hint=H themes=T, read back from
// the stores themselves (the protected one through its own key), never from the game's memory.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "puzzle/Model_NextStepSolver.h"
#include "puzzle/Model_Sort.h"

class BaseSortMgr;
class Engine;
class GameObject;

class AutoplayDriver {
public:
    struct Options {
        int levels = 1;
        // The card tapped on the main screen; without one, classic.
        Model_Sort::GameMode mode = Model_Sort::GameMode::CLASSIC;
        // Frames without a pour, a tap that took effect or a screen change before a level counts
        // as stuck: a minute of game time, far beyond any pour or popup animation.
        int stallFrames = 60 * 60;
    };

    // What the stores hold, as the loaded and committed lines print it.
    struct Progress {
        int coins = 0;
        int classicLevel = 1;
        int challengeLevel = 1;
        int season = 0;
        int addProps = 0;
        int undoProps = 0;
        int hintProps = 0;
        int themes = 0;

        std::string Text() const;
        // Read from the two stores of the current user folder.
        static Progress Stored();
    };

    AutoplayDriver(Engine& engine, std::ostream& out, Options options);

    // Runs until the levels are played and their rewards collected. 0 on success, 3 when a level
    // gets stuck or the game is in a state the driver cannot play from.
    int Run();

    // Resident memory of this process in KiB (0 where it cannot be read).
    static long ResidentKiB();

private:
    enum class Step { GOING, DONE, FAILED };

    Step Act();
    Step ActOnLevel(GameObject& screen);
    Step ActOnMain(GameObject& screen);
    // On the theme panel: buys the first theme the coins pay for, else closes the panel.
    Step ActOnThemePanel(GameObject& screen);
    // A click on the node through the raycast, at most once every few frames per button so that
    // a popup still fading in gets the tap again once it takes taps.
    void TapButton(GameObject& screen, const std::string& path);
    void TapObject(GameObject& object);
    void ReportCommits();
    void Fail(const std::string& kind, const std::string& why);

    Engine& engine;
    std::ostream& out;
    Options options;
    Model_NextStepSolver solver;

    std::int64_t frame = 0;
    std::int64_t lastProgressFrame = 0;
    std::int64_t lastButtonTapFrame = -1000;
    std::uint64_t seenCommits = 0;
    std::optional<Progress> lastCommitted;

    // The level being played: its rules, number and mode, when it started and its pours so far.
    const BaseSortMgr* playing = nullptr;
    int playingLevel = 0;
    std::string playingMode;
    std::int64_t levelStartFrame = 0;
    int pours = 0;
    bool solvedReported = false;
    // The receiver of the pour whose source was lifted, by slot.
    int pendingReceiver = -1;
    int pendingSource = -1;

    int levelsSolved = 0;
    // The solved-level count at which the theme panel was last opened from a level.
    int themeVisitAt = 0;
    long firstRss = 0;
    long lastRss = 0;
    long rssAt100 = 0;
    std::string lastScreens;
};
