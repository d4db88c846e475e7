// The game's command line: what a player, a test or a script can ask of one run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle/Model_Sort.h"

struct CommandLine {
    // A level to open at start, played with the real rules: "classic:L", "challenge:S:L" (season
    // S from 1) or "guide:L".
    struct LevelChoice {
        Model_Sort::GameMode mode = Model_Sort::GameMode::CLASSIC;
        int season = 1;
        int level = 1;
    };

    bool headless = false;
    bool help = false;
    // Opens a popup at start, to look at the game's popup style: SAMPLE_POPUPS names them,
    // "setting" when the option comes without a name.
    bool samplePopup = false;
    std::string samplePopupName = "setting";
    static inline const std::vector<std::string> SAMPLE_POPUPS = {"setting", "rate", "rate-thanks", "banner",
                                                                  "level-set"};
    // Shows one sample tube in each liquid theme instead of a level.
    bool sampleThemes = false;
    std::optional<int> frames;
    // Plays this many levels in a row, headless, choosing each pour with the hint search
    // (see app/AutoplayDriver.h).
    std::optional<int> autoplay;
    std::optional<std::string> userDir;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    // A script of commands ("-" for standard input), run headless on the fixed clock.
    std::optional<std::string> script;
    // "yyyy/MM/dd HH:mm:ss": the local clock's starting time; it then moves only when told.
    std::optional<std::string> startTime;
    // Prints every bus message sent.
    bool trace = false;
    std::optional<LevelChoice> level;
    int width = 540;
    int height = 960;
    // Whether --size was given; a window without it opens as it was left last time.
    bool sizeGiven = false;

    // Fills `error` and returns nothing when an option is unknown or its value is bad.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // Reads "classic:L", "challenge:S:L" or "guide:L"; nothing for anything else.
    static std::optional<LevelChoice> ParseLevel(const std::string& text);
};
