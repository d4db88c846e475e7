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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::ostringstream out;
    static ScriptRunner* runner = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(FuzzInput::ScratchDir() / "script");
        // The runner names each refused line on the standard error.
        std::cerr.rdbuf(nullptr);
        static Engine engine(GameWindow::Settings(true, 540, 960));
        static ScriptRunner instance(engine, out);
        for (const char* name : {"wait", "frames", "clock"}) {
            instance.AddCommand(name, ChecksOneNumber());
        }
        instance.AddCommand("shot", [](const std::vector<std::string>& args, std::string& error) {
            if (args.size() != 1) {
                error = "shot takes one file name";
                return false;
            }
            return true;
        });
        return &instance;
    }();
    std::istringstream in{std::string(FuzzInput::Text(data, size))};
    (void)runner->Run(in, "fuzz");
    out.str({});
    return 0;
}
