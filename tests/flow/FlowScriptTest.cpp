// Runs every tests/flow/*.script through the game binary, headless, and checks its output
// against the .expect file beside it. An expectation file holds, one per line:
//   args ARGS...           extra command-line options for the run (before any check)
//   = TEXT                 an output line equal to TEXT, after the previous match
//   state PATH = JSON      the first state line (a JSON object) at or after the previous match
//                          has JSON at PATH (a.b.0.c); several checks may look at one line
//   state@N PATH = JSON    the N-th state line of the run (from 1) has JSON at PATH
//   exit N                 the run's exit code (0 when not given)
//   # ...                  a comment
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Plays each script through the real game in a child process and compares the lines it prints with
// an expectation file. The test first reads the whole expectation file, since options must be
// known before the start, then runs the game once and goes through the checks in order. Ordered
// checks share one position in the output that only moves forward, while numbered state checks
// count from the first line and leave it alone.
struct GameRun {
    std::vector<std::string> lines;
    int exitCode = -1;
};

GameRun RunGame(const fs::path& script, const std::string& extraArgs, const fs::path& userDir) {
    // The shell splits `extraArgs` into separate options because they are not quoted, while the
    // paths are. Standard error is thrown away, so only standard output can be matched.
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"") + POURLUME_BINARY +
                                "\" --headless --user-dir \"" + userDir.string() + "\" --data-dir \"" +
                                POURLUME_DEFAULT_DATA_DIR + "\" --script \"" + script.string() + "\" " + extraArgs +
                                " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string current;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // fgets hands over at most 4095 characters at a time, so a longer line comes in pieces and
        // is complete only at its newline. A line of 10000 takes three reads.
        current += buffer;
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(current);
            current.clear();
        }
    }
    // Keeps a last line that was printed without a newline.
    if (!current.empty()) {
        run.lines.push_back(current);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Follows a dotted path one part at a time and returns a pointer into `root`, valid only as long
// as `root` is, or null where the path leads nowhere. In an array the part must be a number, as
// std::stoul throws on other text. An empty path gives `root` itself.
const nlohmann::json* AtPath(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* node = &root;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (node->is_array()) {
            const std::size_t index = std::stoul(part);
            if (index >= node->size()) {
                return nullptr;
            }
            node = &(*node)[index];
        } else if (node->is_object() && node->contains(part)) {
            // The const operator[] must not be given a key that is absent, hence the contains test
            // first.
            node = &(*node)[part];
        } else {
            return nullptr;
        }
    }
    return node;
}

std::vector<fs::path> Scripts() {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(fs::path(POURLUME_TEST_SOURCE_DIR) / "flow")) {
        if (entry.path().extension() == ".script") {
            scripts.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

class FlowScript : public ::testing::TestWithParam<fs::path> {};

TEST_P(FlowScript, OutputMatchesItsExpectations) {
    const fs::path script = GetParam();
    fs::path expectFile = script;
    expectFile.replace_extension(".expect");
    std::ifstream expect(expectFile);
    ASSERT_TRUE(expect) << "missing " << expectFile;
    std::vector<std::string> checks;
    std::string extraArgs;
    int wantedExit = 0;
    for (std::string line; std::getline(expect, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("args ", 0) == 0) {
            extraArgs += line.substr(5) + " ";
        } else if (line.rfind("exit ", 0) == 0) {
            wantedExit = std::stoi(line.substr(5));
        } else {
            checks.push_back(line);
        }
    }
    // A new user directory for each script keeps one run's saved data out of the next; it has to
    // outlive the run.
    TempDir user;
    const GameRun run = RunGame(script, extraArgs, user.Path());
    EXPECT_EQ(run.exitCode, wantedExit);
    std::size_t next = 0;
    for (const std::string& check : checks) {
        bool found = false;
        if (check.rfind("= ", 0) == 0) {
            const std::string wanted = check.substr(2);
            // The increment still runs after a match, so `next` ends up past the matched line and
            // two equal checks need two such lines.
            for (; next < run.lines.size() && !found; ++next) {
                found = run.lines[next] == wanted;
            }
        } else if (check.rfind("state@", 0) == 0) {
            const std::size_t space = check.find(' ');
            const std::size_t equals = check.find(" = ");
            ASSERT_TRUE(space != std::string::npos && equals != std::string::npos) << "bad check: " << check;
            // In "state@2 a.b = 3" the space is at 7 and " = " at 11: the index is "2", the path
            // "a.b" and the JSON starts at 14.
            const int wantedIndex = std::stoi(check.substr(6, space - 6));
            const std::string path = check.substr(space + 1, equals - space - 1);
            const nlohmann::json wanted = nlohmann::json::parse(check.substr(equals + 3));
            int seen = 0;
            for (const std::string& line : run.lines) {
                // With exceptions off, a line that is not JSON gives a discarded value, which is
                // no object, so plain output is passed over and not counted.
                const nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
                if (state.is_object() && ++seen == wantedIndex) {
                    const nlohmann::json* value = AtPath(state, path);
                    found = value != nullptr && *value == wanted;
                    EXPECT_TRUE(found) << check << "\n  got: " << (value != nullptr ? value->dump() : "nothing");
                    break;
                }
            }
        } else if (check.rfind("state ", 0) == 0) {
            const std::size_t equals = check.find(" = ");
            ASSERT_NE(equals, std::string::npos) << "bad check: " << check;
            const std::string path = check.substr(6, equals - 6);
            const nlohmann::json wanted = nlohmann::json::parse(check.substr(equals + 3));
            // The break leaves `next` on the state line, so the following state checks look at the
            // same one until a "= " match moves on. The first state line found decides; later ones
            // are not tried.
            for (; next < run.lines.size(); ++next) {
                const nlohmann::json state = nlohmann::json::parse(run.lines[next], nullptr, false);
                if (state.is_object()) {
                    const nlohmann::json* value = AtPath(state, path);
                    found = value != nullptr && *value == wanted;
                    EXPECT_TRUE(found) << check << "\n  got: " << (value != nullptr ? value->dump() : "nothing");
                    break;
                }
            }
        } else {
            ADD_FAILURE() << "bad check: " << check;
            continue;
        }
        EXPECT_TRUE(found) << script.filename() << ": not found: " << check;
        // A failed search for a line has used up the output, so the ordered checks after it could
        // not succeed either.
        if (!found) {
            break;
        }
    }
}

// The file's stem becomes the test's name, so it may hold only letters, digits and underscores, as
// GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Scripts, FlowScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); });

}  // namespace
