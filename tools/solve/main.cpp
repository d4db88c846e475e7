// pourlume-solve: runs the game's hint search on a level's start or on a given position and
// prints the hint, the shortened solution and how many positions the search entered.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/Model_NextStepSolver.h"
#include "tools/solve/SolveInput.h"

namespace {

// Turns the command line into an Options, fills one Position from a map file or from standard
// input, and moves it into the shared solver instance. PrintText and PrintJson then read the
// outcome back from that instance, so they make sense only after Solve has run. Refused arguments
// and unreadable positions leave through Fail before the solver is touched, so standard output
// then stays empty.
constexpr int EXIT_SOLVED = 0;
constexpr int EXIT_NOT_SOLVED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// The statuses, JSON keys and limits quoted here are written out by hand: a change to the exit
// constants or to PrintJson's keys has to be repeated in this text.
constexpr const char* kUsage =
    "usage: pourlume-solve --map FILE --level N [--json]\n"
    "       pourlume-solve [--json] < POSITION.json\n"
    "\n"
    "Runs the hint search of the game (depth-first, whole runs only, depth limit 100) and prints\n"
    "the first hint as \"from -> to\" tube slots (counted from 0, in the level's tube order), the\n"
    "shortened solution in play order and the number of positions the search entered.\n"
    "\n"
    "  --map FILE   a level map file (Data/LevelMap/*.json); hidden layers count with their\n"
    "               true colours\n"
    "  --level N    the level of that file, counted from 1\n"
    "  --json       print one JSON object: {\"solved\", \"sorted\", \"hint\" ({\"from\",\"to\"} or\n"
    "               null), \"solution\" ([{\"from\",\"to\",\"num\",\"color\"}, ...] in play order),\n"
    "               \"positionsEntered\"}\n"
    "\n"
    "Without --map a position is read from standard input as one JSON object:\n"
    "  {\"capacities\":[4,4,4], \"tubes\":[[1,2,1,2],[],[]], \"colorTotals\":{\"1\":2,\"2\":2}}\n"
    "  capacities   one per tube, 1-8\n"
    "  tubes        each tube's layers, top layer first, colour codes 1-12\n"
    "  colorTotals  optional: how many layers of each colour the level holds, keyed by colour\n"
    "               code; counted from the tubes when absent\n"
    "\n"
    "Exit status: 0 solved (also when already sorted), 1 no solution within the search limits,\n"
    "2 bad input or usage.\n";

// The optionals keep "not given" apart from any given value, which the pairing checks in main rely
// on.
struct Options {
    std::optional<std::string> mapPath;
    std::optional<int> level;
    bool json = false;
};

// The whole text must be one number: "3x" stops at the x, so ptr falls short of end, and an empty
// or overflowing text sets ec. Only the form is checked, so "0" and "-2" pass and go on to
// FromMapFile.
bool ParseLevel(std::string_view text, int& level) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, level);
    return ec == std::errc() && ptr == end;
}

// Returns the status so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "pourlume-solve: " << message << "\n";
    return EXIT_BAD_INPUT;
}

// The unsolved case is tested first because a missing Result() is read as "already sorted" only
// once the search is known to have succeeded.
void PrintText(const Model_NextStepSolver& solver, bool solved) {
    const auto& moves = solver.MoveActionList();
    if (!solved) {
        std::cout << "hint: none (no solution within the search limits)\n";
    } else if (!solver.Result()) {
        std::cout << "hint: none (already sorted)\n";
    } else {
        std::cout << "hint: " << solver.Result()->fromIndex << " -> " << solver.Result()->toIndex << "\n";
        std::cout << "solution (" << moves.size() << " pours, in play order):\n";
        int step = 1;
        // The solver's list holds the last pour first, so it is walked backwards: a list of C, B,
        // A prints as 1. A, 2. B, 3. C.
        for (auto it = moves.rbegin(); it != moves.rend(); ++it, ++step) {
            std::cout << "  " << step << ". " << it->from << " -> " << it->to << "  (" << it->num
                      << " x colour " << static_cast<int>(it->color) << ")\n";
        }
    }
    std::cout << "positions entered: " << solver.PositionsEntered() << "\n";
}

// Uses ordered_json so that the keys come out in the order they are set here, not alphabetically.
void PrintJson(const Model_NextStepSolver& solver, bool solved) {
    nlohmann::ordered_json out;
    out["solved"] = solved;
    out["sorted"] = solved && !solver.Result().has_value();
    if (solver.Result()) {
        // Each inner pair starts with a string, so the library builds an object from the braces
        // and not an array of arrays.
        out["hint"] = {{"from", solver.Result()->fromIndex}, {"to", solver.Result()->toIndex}};
    } else {
        out["hint"] = nullptr;
    }
    // Set to an array up front so that an unsolved or already sorted position prints [] and not
    // null.
    out["solution"] = nlohmann::ordered_json::array();
    if (solved) {
        const auto& moves = solver.MoveActionList();
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            out["solution"].push_back({{"from", it->from},
                                       {"to", it->to},
                                       {"num", it->num},
                                       {"color", static_cast<int>(it->color)}});
        }
    }
    out["positionsEntered"] = solver.PositionsEntered();
    std::cout << out.dump() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage error: with argc 2 and i 1, 2 < 2 is false.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // Help acts as soon as it is reached, so arguments after it are not looked at.
            return EXIT_SOLVED;
        }
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--map" && hasValue) {
            options.mapPath = argv[++i];
        } else if (arg == "--level" && hasValue) {
            int level = 0;
            // The increment happens before the message is built, so argv[i] there is the rejected
            // value and not "--level".
            if (!ParseLevel(argv[++i], level)) {
                return Fail("--level needs a whole number, not \"" + std::string(argv[i]) + "\"");
            }
            options.level = level;
        } else {
            std::cerr << kUsage;
            return Fail("unknown or incomplete option \"" + std::string(arg) + "\"");
        }
    }
    // Checked after the loop so that --map and --level may come in either order.
    if (options.level && !options.mapPath) {
        return Fail("--level needs --map");
    }
    if (options.mapPath && !options.level) {
        return Fail("--map needs --level");
    }

    // The JSON reader and the solver log through the game's log; here their lines would only
    // repeat the error printed below, so they are kept, without timestamps, for warnings only.
    Log::SetStderrEnabled(false);
    Log::SetSink([](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) {
            std::cerr << "pourlume-solve: warning: " << line << "\n";
        }
    });

    std::string error;
    std::optional<SolveInput::Position> position;
    if (options.mapPath) {
        position = SolveInput::FromMapFile(*options.mapPath, *options.level, error);
    } else {
        const std::optional<std::string> text = SolveInput::ReadAtMostCap(std::cin, "standard input", error);
        // If reading failed, position stays empty and error is already set, so the one check below
        // covers both sources.
        if (text) {
            position = SolveInput::FromJson(*text, error);
        }
    }
    if (!position) {
        return Fail(error);
    }

    Model_NextStepSolver& solver = *Model_NextStepSolver::Instance();
    // The vectors are moved out, so position must not be read after this call.
    const bool solved = solver.Solve(std::move(position->stacks), std::move(position->capacities),
                                     std::move(position->colorTotals));
    if (options.json) {
        PrintJson(solver, solved);
    } else {
        PrintText(solver, solved);
    }
    return solved ? EXIT_SOLVED : EXIT_NOT_SOLVED;
}
