// Parsing of the game's options; values are checked here so the rest never sees bad ones.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace {

// The whole text has to be the number: "12x" stops before its end, while an empty text, a leading
// space or plus sign and a value too big for int are refused by from_chars or leave text over. On
// failure out keeps its old value.
bool ParseInt(const std::string& text, int minimum, int maximum, int& out) {
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// The popup names, the default size and the ranges are written out here by hand, so a change to
// SAMPLE_POPUPS, to the default width and height or to a limit in the parser has to be repeated in
// this text.
std::string CommandLine::Usage() {
    return "Usage: pourlume [options]\n"
           "  --headless            run without a window, on the fixed 1/60 s clock\n"
           "  --frames N            run N frames, then exit (with --headless: as fast as possible)\n"
           "  --autoplay N          with --headless: play N levels in a row with the hint search's\n"
           "                        pours and the real screens, one line per level (docs/soak.md)\n"
           "  --screenshot FILE     after the last frame, save it as a PNG\n"
           "  --size WxH            window or off-screen size in pixels (default 540x960; a window\n"
           "                        otherwise opens at the size and place it had last time)\n"
           "  --user-dir DIR        where saves and the log are kept (default: the platform's user folder)\n"
           "  --data-dir DIR        where the shipped data is found\n"
           "  --script FILE         run the commands of FILE (- for standard input); see docs/scripting.md\n"
           "  --start-time TIME     start the local clock at \"yyyy/MM/dd HH:mm:ss\"\n"
           "  --trace               print every bus message sent, as \"msg NAME payload\"\n"
           "  --sample-popup [NAME] open a popup at start (a look at the popup style): setting (the\n"
           "                        default), rate, rate-thanks, banner or level-set\n"
           "  --sample-themes       show a tube in each of the nine liquid themes instead of a level\n"
           "  --level MODE:...      play one level with the mouse: classic:L, challenge:S:L (season S\n"
           "                        from 1, level 1 to 100) or guide:L; a won level goes on to the next\n"
           "  --help                show this text\n";
}

std::optional<CommandLine::LevelChoice> CommandLine::ParseLevel(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "challenge:2:15" gives three parts, and "classic:" gives "classic" and
    // an empty one, which ParseInt then refuses. A text without a colon gives a single part and
    // matches no form below.
    while (true) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    LevelChoice choice;
    constexpr int MAX_LEVEL = 100000000;
    // The count of parts is tested along with the name, so "classic:1:2" and "challenge:5" both
    // end in nullopt.
    if (parts.size() == 2 && (parts[0] == "classic" || parts[0] == "guide")) {
        choice.mode = parts[0] == "classic" ? Model_Sort::GameMode::CLASSIC : Model_Sort::GameMode::GUIDE;
        if (ParseInt(parts[1], 1, MAX_LEVEL, choice.level)) {
            return choice;
        }
    } else if (parts.size() == 3 && parts[0] == "challenge") {
        choice.mode = Model_Sort::GameMode::CHALLENGE;
        // A season may already be stored when the level turns out bad, but choice is then dropped
        // as a whole.
        if (ParseInt(parts[1], 1, MAX_LEVEL, choice.season) && ParseInt(parts[2], 1, 100, choice.level)) {
            return choice;
        }
    }
    return std::nullopt;
}

// Stops at the first bad option and returns nothing of what was read before it. An option given
// twice keeps its last value, and error is not touched when all goes well.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i past the value, so that the loop does not read it as the next option. The next
        // word is taken even when it starts with a dash: "--script -" needs that, and "--frames
        // --trace" fails because "--trace" is not a number.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--trace") {
            line.trace = true;
        } else if (arg == "--script" || arg == "--start-time") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Emptiness is all that is tested for these two; the text is otherwise passed on as
            // given.
            if (text.empty()) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--script" ? line.script : line.startTime) = text;
        } else if (arg == "--level") {
            if (!value(text)) {
                return std::nullopt;
            }
            line.level = ParseLevel(text);
            if (!line.level) {
                error =
                    "--level takes classic:L, challenge:S:L or guide:L (whole numbers from 1; a challenge "
                    "level up to 100), not \"" +
                    text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--sample-popup") {
            line.samplePopup = true;
            // The name is optional: a following word that is not an option is one.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) {
                // i moves only when a name is taken. In "--sample-popup --trace" the second word
                // stays for the next round and the name remains "setting". An empty word counts as
                // a name and is refused below.
                text = args[++i];
                if (std::find(SAMPLE_POPUPS.begin(), SAMPLE_POPUPS.end(), text) == SAMPLE_POPUPS.end()) {
                    error = "--sample-popup takes setting, rate, rate-thanks, banner or level-set, not \"" + text + "\"";
                    return std::nullopt;
                }
                line.samplePopupName = text;
            }
        } else if (arg == "--sample-themes") {
            line.sampleThemes = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--frames") {
            int frames = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            // Zero frames are allowed here, while --autoplay below needs at least one level.
            if (!ParseInt(text, 0, 100000000, frames)) {
                error = "--frames takes a whole number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
            line.frames = frames;
        } else if (arg == "--autoplay") {
            int levels = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!ParseInt(text, 1, 100000000, levels)) {
                error = "--autoplay takes a whole number of levels from 1, not \"" + text + "\"";
                return std::nullopt;
            }
            line.autoplay = levels;
        } else if (arg == "--size") {
            if (!value(text)) {
                return std::nullopt;
            }
            // The first small x splits the text: "540x960" gives 540 and 960. In "540x960x2" the
            // second part is "960x2", which ParseInt refuses for what follows the number.
            const std::size_t x = text.find('x');
            // The width may be stored before the height is found to be bad. That does no harm,
            // since the whole line is then thrown away.
            if (x == std::string::npos || !ParseInt(text.substr(0, x), 16, 8192, line.width) ||
                !ParseInt(text.substr(x + 1), 16, 8192, line.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not \"" + text + "\"";
                return std::nullopt;
            }
            // Kept apart from the numbers, because "--size 540x960" equals the defaults and could
            // not be told from a missing option by its values.
            line.sizeGiven = true;
        } else if (arg == "--user-dir" || arg == "--data-dir" || arg == "--screenshot") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--user-dir" ? line.userDir : arg == "--data-dir" ? line.dataDir : line.screenshot) = text;
        } else {
            // A plain word without a dash also ends up here unless an option before it took it as
            // its value.
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Each option has been checked by itself. Combinations are not judged here, so --autoplay
    // without --headless still parses.
    return line;
}
