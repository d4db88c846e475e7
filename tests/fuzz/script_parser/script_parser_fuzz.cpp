// Fuzz target: a play script through the script driver's line reader and its commands, on a
// headless engine without a game. The commands that advance time or write files are replaced
// with ones that only check their arguments the same way, so one input stays quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "app/ScriptRunner.h"
#include "engine/core/AppPaths.h"
#include "engine/loop/Engine.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

ScriptRunner::Command ChecksOneNumber() {
    return [](const std::vector<std::string>& args, std::string& error) {
        double number = 0;
        if (args.size() != 1 || !ScriptRunner::ParseNumber(args[0], number)) {
            error = "takes one number";
            return false;
        }
        return true;
    };
}

}  // namespace

// A runner of its own for each input: "quit" ends a runner for good, and a shared one would
// skip every later input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine& engine = [&]() -> Engine& {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(FuzzInput::ScratchDir() / "script");
        // The runner names each refused line on the standard error.
        std::cerr.rdbuf(nullptr);
        static Engine instance(GameWindow::Settings(true, 540, 960));
        return instance;
    }();
    std::ostringstream out;
    ScriptRunner runner(engine, out);
    for (const char* name : {"wait", "frames", "clock"}) {
        runner.AddCommand(name, ChecksOneNumber());
    }
    runner.AddCommand("shot", [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "shot takes one file name";
            return false;
        }
        return true;
    });
    std::istringstream in{std::string(FuzzInput::Text(data, size))};
    (void)runner.Run(in, "fuzz");
    return 0;
}
