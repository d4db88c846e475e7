// The game's entry: reads the command line, finds the data and user folders, then runs the
// engine loop with the starting scene.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayDriver.h"
#include "app/CommandLine.h"
#include "app/GameWindow.h"
#include "app/HeadlessFeedback.h"
#include "app/LevelShortcut.h"
#include "app/ScriptAdCommands.h"
#include "app/ScriptDeviceCommands.h"
#include "app/ScriptPuzzleCommands.h"
#include "app/ScriptRunner.h"
#include "app/ScriptScreenCommands.h"
#include "app/StartingScene.h"
#include "app/ThemeSampleHost.h"
#include "app/WindowPlacement.h"
#include "engine/core/AppPaths.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "framework/MsgTrace.h"
#include "game/DataMgr.h"
#include "game/Game.h"
#include "game/GameLaunch.h"
#include "game/StoredDateTime.h"
#include "platform/DeploymentSettings.h"
#include "platform/analytics/AnalyticsSettings.h"
#include "platform/crash/CrashReporter.h"
#include "platform/remoteconfig/RemoteConfigDownload.h"
#include "screens/debug/Controller_LevelSet.h"

namespace {

std::filesystem::path ResolveUserDir(const CommandLine& line) {
    if (line.userDir) {
        return *line.userDir;
    }
    if (char* pref = SDL_GetPrefPath("Pourlume", "Pourlume")) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    return std::filesystem::current_path() / "pourlume-user";
}

// The data folder beside the executable when installed, else the source tree's.
std::filesystem::path ResolveDataDir(const CommandLine& line) {
    if (line.dataDir) {
        return *line.dataDir;
    }
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "data";
        SDL_free(base);
        if (std::filesystem::exists(beside / "Android")) {
            return beside;
        }
    }
    return POURLUME_DEFAULT_DATA_DIR;
}

// The popups of --sample-popup, opened the way the game opens them.
void OpenSamplePopup(const std::string& name) {
    Game* game = Game::Instance();
    if (name == "rate") {
        game->PopUpRatePanel();
    } else if (name == "rate-thanks") {
        game->PopUpRateThanksPanel();
    } else if (name == "banner") {
        game->PopUpAdsNotReadyReminder();
    } else if (name == "level-set") {
        Controller_LevelSet::OpenLevelSetPanel();
    } else {
        game->PopUpSettingPanel();
    }
}

Engine* runningEngine = nullptr;
std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "touched from a signal handler");

// The first signal asks for a clean quit at the end of the frame; a second one is someone who
// will not wait for that frame to end, so it ends the process at once with the signal's own
// default action.
extern "C" void OnSignal(int number) {
    if (quitSignalled.exchange(true)) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    if (runningEngine != nullptr) {
        runningEngine->RequestQuit(0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // libcurl first, on the main thread: its clean-up at exit then comes after every service that
    // may still be sending (the analytics collector flushes while the services are torn down).
    RemoteConfigDownload::StartLibrary();
    std::string error;
    const auto line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::cerr << "pourlume: " << error << "\n\n" << CommandLine::Usage();
        return 2;
    }
    if (line->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }

    const std::filesystem::path userDir = ResolveUserDir(*line);
    std::error_code ignored;
    std::filesystem::create_directories(userDir, ignored);
    AppPaths::SetUserDir(userDir);
    AppPaths::SetDataDir(ResolveDataDir(*line));
    if (!Log::OpenFile(userDir / "pourlume.log")) {
        Log::Warning("Cannot write the log file in " + userDir.string() + "; logging to stderr only");
    }
    if (!std::filesystem::exists(AppPaths::DataDir() / "Android")) {
        Log::Error("No game data in " + AppPaths::DataDir().string() + " (the file Android is missing)");
    }
    // Before anything else can fail; reports of earlier runs are logged (and sent) first.
    CrashReporter::Install(userDir / CrashReporter::FOLDER_NAME, POURLUME_VERSION,
                           DeploymentSettings::Load().GetString(AnalyticsSettings::COLLECTOR_URL));

    if (line->startTime) {
        const CustomDateTime::DateTime start = StoredDateTime::Parse(*line->startTime);
        if (start == StoredDateTime::MinValue()) {
            std::cerr << "pourlume: --start-time takes \"yyyy/MM/dd HH:mm:ss\", not \"" << *line->startTime << "\"\n";
            return 2;
        }
        LocalClock::SetFixed(start);
    }
    if (line->trace) {
        MsgTrace::SetSink([](const std::string& text) { std::cout << text << "\n"; });
    }

    if (line->autoplay && (!line->headless || line->script || line->frames)) {
        std::cerr << "pourlume: --autoplay runs headless only, and without --script or --frames\n";
        return 2;
    }
    EngineSettings settings = GameWindow::Settings(line->headless, line->width, line->height);
    // A window opens as it was left, unless the command line names a size.
    const bool remembersWindow = !line->headless && !line->sizeGiven;
    if (remembersWindow && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const WindowPlacement::Placement placement =
            WindowPlacement::Load(line->width, line->height, WindowPlacement::DisplayBounds());
        settings.width = placement.width;
        settings.height = placement.height;
        settings.x = placement.x;
        settings.y = placement.y;
    }
    Engine engine(settings);
    if (!engine.Ok()) {
        if (!line->headless) {
            std::cerr << "pourlume: cannot open a window here (no display?).\n"
                         "Run it headless instead, for example: pourlume --headless --frames 600\n";
        }
        return 1;
    }
    runningEngine = &engine;
    if (line->headless) {
        HeadlessFeedback::Install();
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    StartingScene::Build();
    // Shortcuts skip the splash and loading; without one the first frame starts the whole game.
    if (line->samplePopup) {
        GameLaunch::StartWithShortcut([name = line->samplePopupName] { OpenSamplePopup(name); });
    } else if (line->sampleThemes) {
        GameLaunch::StartWithShortcut([] { ThemeSampleHost::Open(); });
    } else if (line->level) {
        const CommandLine::LevelChoice choice = *line->level;
        GameLaunch::StartWithShortcut([choice] { LevelShortcut::Open(choice); });
    }
    int exitCode = 0;
    if (line->autoplay) {
        AutoplayDriver::Options options;
        options.levels = *line->autoplay;
        if (line->level && line->level->mode == Model_Sort::GameMode::CHALLENGE) {
            options.mode = Model_Sort::GameMode::CHALLENGE;
        }
        exitCode = AutoplayDriver(engine, std::cout, options).Run();
    } else if (line->script) {
        // A script file is read first: whether it scripts ads decides which ad service the first
        // frame starts. Standard input is run as it arrives (a driver may wait on the game's
        // answers), always with scripted ads.
        const bool fromStdin = *line->script == "-";
        std::string text;
        if (!fromStdin) {
            std::ifstream file(*line->script);
            if (!file) {
                std::cerr << "pourlume: cannot read the script " << *line->script << "\n";
                return 2;
            }
            std::ostringstream whole;
            whole << file.rdbuf();
            text = whole.str();
        }
        ScriptRunner runner(engine, std::cout);
        ScriptPuzzleCommands::Install(runner);
        ScriptScreenCommands::Install(runner);
        ScriptDeviceCommands::Install(runner);
        ScriptAdCommands::Install(runner, fromStdin || ScriptAdCommands::UsesAdCommands(text));
        HeadlessFeedback::AddStateSections(runner);
        if (fromStdin) {
            exitCode = runner.Run(std::cin, "stdin");
        } else {
            std::istringstream script(text);
            exitCode = runner.Run(script, *line->script);
        }
        std::cout << std::flush;
    } else if (line->frames) {
        engine.StepFrames(*line->frames);
    } else {
        exitCode = engine.Run();
        if (!line->headless) {
            WindowPlacement::Save(engine.Window());
        }
    }
    if (line->screenshot && !engine.SaveScreenshot(*line->screenshot)) {
        exitCode = 1;
    }
    runningEngine = nullptr;
    return exitCode;
}
