// The command loop and the built-in commands of scripted play.
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "engine/ui/EventSystem.h"
#include "framework/CustomDateTime.h"
#include "framework/Model_UI.h"
#include "game/DataMgr.h"
#include "game/StoredDateTime.h"

namespace {

// Words split at spaces; a word in double quotes may hold spaces ("PanelMainPlay 1/BUT_Add").
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    // Extraction fails at the end of the line, so a blank line gives an empty list. A quoted pair
    // with nothing in it gives an empty word, which still counts.
    while (stream >> std::quoted(word)) {
        words.push_back(word);
    }
    return words;
}

const char* UITypeName(Model_UI::UIType type) {
    switch (type) {
        case Model_UI::UIType::PANEL_SPLASH: return "PANEL_SPLASH";
        case Model_UI::UIType::PANEL_LOADING: return "PANEL_LOADING";
        case Model_UI::UIType::PANEL_GUIDE_PLAY: return "PANEL_GUIDE_PLAY";
        case Model_UI::UIType::PANEL_MAIN: return "PANEL_MAIN";
        case Model_UI::UIType::PANEL_MAIN_PLAY: return "PANEL_MAIN_PLAY";
        case Model_UI::UIType::POPUP_LEVEL_WIN_LARGE: return "POPUP_LEVEL_WIN_LARGE";
        case Model_UI::UIType::POPUP_SETTING: return "POPUP_SETTING";
        case Model_UI::UIType::POPUP_RATE: return "POPUP_RATE";
        case Model_UI::UIType::POPUP_RATE_FINISHED: return "POPUP_RATE_FINISHED";
        case Model_UI::UIType::PANEL_THEME: return "PANEL_THEME";
        case Model_UI::UIType::POPUP_THEME_GET: return "POPUP_THEME_GET";
        case Model_UI::UIType::PANEL_TROPHY_ROOM: return "PANEL_TROPHY_ROOM";
        case Model_UI::UIType::POPUP_TROPHY_GET: return "POPUP_TROPHY_GET";
        case Model_UI::UIType::DEBUG_LEVEL_SET: return "DEBUG_LEVEL_SET";
        case Model_UI::UIType::REMINDER_MIDDLE_BANNER: return "REMINDER_MIDDLE_BANNER";
        // Leaves the switch for the shared return below, which also serves values outside the
        // list. Without a default, a compiler can warn about a screen type that has no name here.
        case Model_UI::UIType::NULL_: break;
    }
    return "NULL";
}

// A screenshot goes to a regular file only: a device or a pipe in its place would swallow the
// bytes (or never take them) while the write reports success.
bool IsPlainFileOrAbsent(const std::filesystem::path& path, std::string& problem) {
    // The error_code overload keeps a bad path from throwing; a failed query gives neither
    // accepted type and is refused. Links are followed, so a link to a device counts as a device.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // An absent file is fine because the screenshot creates it.
    if (status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular) {
        return true;
    }
    problem = "not a regular file";
    return false;
}

// The image library does not check the write at close, so a full disk leaves a cut file behind
// a success: what is on disk must start with the PNG signature and end with its closing chunk.
bool IsWholePng(const std::filesystem::path& path, std::string& problem) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char END_CHUNK[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the size. A file that does not open
    // counts as -1 and fails the size test.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    unsigned char head[sizeof SIGNATURE] = {};
    unsigned char tail[sizeof END_CHUNK] = {};
    const auto read = [&in](std::streamoff at, unsigned char* out, std::size_t count) {
        in.seekg(at);
        return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
    };
    // The size is tested first so that the tail offset cannot be negative: the two parts need 8 +
    // 12 = 20 bytes, and in a file of 100 bytes the tail is read from 88.
    if (size < static_cast<std::streamoff>(sizeof SIGNATURE + sizeof END_CHUNK) ||
        !read(0, head, sizeof head) ||
        !read(size - static_cast<std::streamoff>(sizeof tail), tail, sizeof tail) ||
        !std::equal(std::begin(head), std::end(head), SIGNATURE) ||
        !std::equal(std::begin(tail), std::end(tail), END_CHUNK)) {
        problem = "the file was not written whole";
        return false;
    }
    return true;
}

}  // namespace

// Registers the built-in commands and sections through the same calls that other classes use. Many
// of the lambdas capture this, so they work only while the runner stays at its address.
ScriptRunner::ScriptRunner(Engine& runEngine, std::ostream& output) : engine(runEngine), out(output) {
    AddCommand("wait", [this](const std::vector<std::string>& args, std::string& error) {
        double seconds = 0;
        // The count is checked before args[0] is read; the other commands with arguments rely on
        // the same order.
        if (args.size() != 1 || !ParseNumber(args[0], seconds) || seconds < 0 || seconds > 86400) {
            error = "wait takes one number of seconds (0 to 86400)";
            return false;
        }
        engine.StepSeconds(seconds);
        return true;
    });
    AddCommand("frames", [this](const std::vector<std::string>& args, std::string& error) {
        double frames = 0;
        // The limit keeps the cast to int in range. "1e3" is accepted as 1000, while "2.5" fails
        // the floor test.
        if (args.size() != 1 || !ParseNumber(args[0], frames) || frames < 0 || frames > 10000000 ||
            frames != std::floor(frames)) {
            error = "frames takes one whole number of frames";
            return false;
        }
        engine.StepFrames(static_cast<int>(frames));
        return true;
    });
    AddCommand("tap", [this](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "tap takes one scene path";
            return false;
        }
        GameObject* node = FindByScenePath(args[0]);
        if (node == nullptr) {
            error = "no node at " + args[0];
            return false;
        }
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
        return true;
    });
    AddCommand("drag", [this](const std::vector<std::string>& args, std::string& error) {
        double dx = 0;
        if (args.size() != 2 || !ParseNumber(args[1], dx) || std::fabs(dx) > 100000) {
            error = "drag takes a scene path and a horizontal distance in pixels";
            return false;
        }
        GameObject* node = FindByScenePath(args[0]);
        if (node == nullptr) {
            error = "no node at " + args[0];
            return false;
        }
        const Vector2 from = EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height());
        // The sign gives the direction: from x 400, a distance of -200 ends at x 200, at the same
        // height.
        engine.Events().Drag(from, from + Vector2(static_cast<float>(dx), 0));
        return true;
    });
    AddCommand("coins", [](const std::vector<std::string>& args, std::string& error) {
        double coins = 0;
        // The limit of 1e9 is below the largest 32-bit int, 2147483647, so the cast below cannot
        // overflow.
        if (args.size() != 1 || !ParseNumber(args[0], coins) || coins < 0 || coins > 1e9 ||
            coins != std::floor(coins)) {
            error = "coins takes the player's new coin count, a whole number from 0";
            return false;
        }
        DataMgr::Instance()->SetCoinNum(static_cast<int>(coins));
        return true;
    });
    AddCommand("props", [](const std::vector<std::string>& args, std::string& error) {
        double counts[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            // The count is tested inside the loop, ahead of args[i]. All three values are checked
            // before one is stored, so a bad third number leaves the stocks as they were.
            if (args.size() != 3 || !ParseNumber(args[i], counts[i]) || counts[i] < 0 || counts[i] > 1e6 ||
                counts[i] != std::floor(counts[i])) {
                error = "props takes three whole numbers: the stocks of extra tubes, undos and hints";
                return false;
            }
        }
        DataMgr* data = DataMgr::Instance();
        data->SetAddContainerPropNum(static_cast<int>(counts[0]));
        data->SetBackPrestepPropNum(static_cast<int>(counts[1]));
        data->SetRemindPropNum(static_cast<int>(counts[2]));
        return true;
    });
    AddCommand("clock", [](const std::vector<std::string>& args, std::string& error) {
        double seconds = 0;
        if (args.size() != 1 || !ParseNumber(args[0], seconds) || seconds < 0 || seconds > 3.2e8) {
            error = "clock takes one number of seconds to move the wall clock forward";
            return false;
        }
        // Converted to whole milliseconds with the rest cut off: 1.5 becomes 1500 and 0.0015
        // becomes 1. The largest input, 3.2e8 seconds, gives 3.2e11 milliseconds, which fits a
        // long long.
        LocalClock::Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)));
        return true;
    });
    AddCommand("state", [this](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "state takes no arguments";
            return false;
        }
        // dump() without an indent keeps the state on one line, and the flush lets a program
        // reading through a pipe see it at once.
        out << State().dump() << "\n" << std::flush;
        return true;
    });
    AddCommand("shot", [this](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "shot takes one file name";
            return false;
        }
        std::string problem;
        // The order matters: the target is checked before anything is written, and the file only
        // after the save. If the save itself fails, problem is still empty and the error carries
        // no reason.
        if (!IsPlainFileOrAbsent(args[0], problem) || !engine.SaveScreenshot(args[0]) ||
            !IsWholePng(args[0], problem)) {
            error = "cannot save the screenshot " + args[0] + (problem.empty() ? "" : ": " + problem);
            return false;
        }
        return true;
    });
    AddCommand("draw", [this](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "draw takes no arguments";
            return false;
        }
        engine.DrawIfStale();
        return true;
    });
    AddCommand("quit", [this](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "quit takes no arguments";
            return false;
        }
        // Only sets the flag; Run looks at it before it reads the next line, so the rest of the
        // script is not executed.
        quit = true;
        return true;
    });

    // The lambdas run each time the state is asked for, so they report the values of that moment,
    // not those at construction.
    AddStateSection("clock", [] { return StoredDateTime::Format(CustomDateTime::CurrentTime()); });
    AddStateSection("mode", [] { return static_cast<int>(DataMgr::Instance()->Mode()); });
    AddStateSection("levels", [] {
        DataMgr* data = DataMgr::Instance();
        return nlohmann::json{{"classic", data->ClassicLevel()},
                              {"challenge", data->ChallengeCurrentLevel()},
                              {"challengeSeason", data->ChallengeSeasonIndex()}};
    });
    AddStateSection("coins", [] { return DataMgr::Instance()->CoinNum(); });
    AddStateSection("props", [] {
        DataMgr* data = DataMgr::Instance();
        return nlohmann::json{{"addContainer", data->AddContainerPropNum()},
                              {"backPrestep", data->BackPrestepPropNum()},
                              {"remind", data->RemindPropNum()}};
    });
    AddStateSection("screens", [] {
        nlohmann::json screens = nlohmann::json::array();
        for (const auto& [type, ref] : Model_UI::Instance()->existUIObjDict) {
            // An entry whose object is gone is left out. A hidden screen is still listed, with
            // "shown" false.
            if (const GameObject* object = ref.Get()) {
                screens.push_back(
                    {{"type", UITypeName(type)}, {"name", object->GetName()}, {"shown", object->ActiveInHierarchy()}});
            }
        }
        return screens;
    });
}

// A name that is already taken gets the new command in place of the old one.
void ScriptRunner::AddCommand(const std::string& name, Command command) { commands[name] = std::move(command); }

// A second section under the same name replaces the first in its place, so a name occurs once in
// the list.
void ScriptRunner::AddStateSection(const std::string& name, StateSection section) {
    for (auto& [existing, fn] : sections) {
        if (existing == name) {
            fn = std::move(section);
            return;
        }
    }
    sections.emplace_back(name, std::move(section));
}

// The whole text has to be a number: "12abc" stops early, and a leading space or plus sign is
// refused. "inf" does parse, which is why isfinite is tested. A failed call may still have changed
// out, so use it only after true.
bool ScriptRunner::ParseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(begin, end, out);
    return problem == std::errc() && stop == end && std::isfinite(out);
}

GameObject* ScriptRunner::FindByScenePath(const std::string& path) {
    Scene* scene = Scene::Active();
    if (scene == nullptr || path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    // The first part is searched in the whole scene and the rest below the node found:
    // "PanelMain/BUT_Play" splits at 9 into "PanelMain" and "BUT_Play". Without a slash, substr
    // takes the whole path.
    GameObject* screen = scene->FindObject(path.substr(0, slash));
    if (screen == nullptr || slash == std::string::npos) {
        return screen;
    }
    return screen->FindChild(path.substr(slash + 1));
}

nlohmann::json ScriptRunner::State() const {
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [name, section] : sections) {
        // A json object sorts its keys by name, so the order of registration does not show in the
        // output.
        state[name] = section();
    }
    return state;
}

// The list must not be empty, since words[0] is read unchecked; Run skips lines without words. The
// command gets the words after its name and fills in error when it returns false.
bool ScriptRunner::Execute(const std::vector<std::string>& words, std::string& error) {
    const auto it = commands.find(words[0]);
    if (it == commands.end()) {
        error = "unknown command \"" + words[0] + "\"";
        return false;
    }
    return it->second(std::vector<std::string>(words.begin() + 1, words.end()), error);
}

// Stops at the first command that fails and returns 2; the end of the input and "quit" both return
// 0. The quit flag is not reset here, so a further Run after "quit" reads nothing.
int ScriptRunner::Run(std::istream& in, const std::string& sourceName) {
    std::string line;
    int number = 0;
    while (!quit && std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the script.
        ++number;
        const std::vector<std::string> words = SplitWords(line);
        // An empty quoted word is no problem here: index 0 of an empty string is the null
        // character. A # counts only at the start of the first word; later in a line it is passed
        // on as an argument.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        std::string error;
        if (!Execute(words, error)) {
            // Flushed first so that state lines already written come out before the error when
            // both streams go to one terminal.
            out << std::flush;
            std::cerr << sourceName << ":" << number << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}
