// The game's command line: what a player, a test or a script can ask of one run.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    // Opens the settings popup at start, to look at the game's popup style.
    bool samplePopup = false;
    std::optional<int> frames;
    std::optional<std::string> userDir;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    // A script of commands ("-" for standard input), run headless on the fixed clock.
    std::optional<std::string> script;
    // "yyyy/MM/dd HH:mm:ss": the local clock's starting time; it then moves only when told.
    std::optional<std::string> startTime;
    // Prints every bus message sent.
    bool trace = false;
    int width = 540;
    int height = 960;

    // Fills `error` and returns nothing when an option is unknown or its value is bad.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
