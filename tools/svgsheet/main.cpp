// pourlume-svgsheet command line: draws every SVG under a folder onto a PNG contact sheet.
// Needs no window; run it with SDL_VIDEODRIVER=dummy on a machine without a display.
#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "tools/svgsheet/SvgSheet.h"

namespace {

// Fills the sheet options from the arguments, starts SDL and SDL_ttf, lets BuildSvgSheet do the
// work and turns its result into an exit code. Bad arguments give 2; a failed start-up, an
// unwritten sheet or even one failed picture gives 1, so a sheet can exist although the run
// reports failure.
constexpr const char* kUsage =
    "usage: pourlume-svgsheet [--size PIXELS] [--columns N] [--backdrop RRGGBB] [--font FILE.ttf]\n"
    "                         [--no-labels] FOLDER OUTPUT.png\n";
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The whole text must be used up, so 12px is refused, as are empty text, a number too large for
// int, and a 0x or # before a colour. The value may be changed even when the result is false.
bool ParseInt(std::string_view text, int base, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return ec == std::errc() && ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
    SvgSheetOptions options;
    options.labelFont = kDefaultFont;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int number = 0;
        // A missing, malformed or too small value makes the condition false, and the option then
        // drops through to the usage text.
        if (arg == "--size" && hasValue && ParseInt(argv[i + 1], 10, number) && number >= 8) {
            options.cellSize = number;
            ++i;
        } else if (arg == "--columns" && hasValue && ParseInt(argv[i + 1], 10, number) && number >= 1) {
            options.columns = number;
            ++i;
        } else if (arg == "--backdrop" && hasValue && ParseInt(argv[i + 1], 16, number) && number >= 0 &&
                   number <= 0xFFFFFF) {
            options.backdrop = static_cast<std::uint32_t>(number);
            ++i;
        } else if (arg == "--font" && hasValue) {
            options.labelFont = argv[++i];
        } else if (arg == "--no-labels") {
            // An empty path turns labels off. Options apply in order, so a later --font turns them
            // on again.
            options.labelFont.clear();
        } else if (!arg.empty() && arg[0] != '-') {
            positional.emplace_back(arg);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    options.root = positional[0];
    options.output = positional[1];

    // With no subsystem flags SDL starts neither video nor audio; drawing on surfaces in memory
    // needs neither.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        Log::Error(std::string("svgsheet: SDL start-up failed: ") + SDL_GetError());
        return 1;
    }
    const SvgSheetResult result = BuildSvgSheet(options);
    // By now BuildSvgSheet has released its font and surfaces, and the result holds only numbers
    // and text, so it can be read after the shutdown.
    TTF_Quit();
    SDL_Quit();

    if (result.written) {
        Log::Info("svgsheet: " + std::to_string(result.drawn) + " drawn, " +
                  std::to_string(result.failures.size()) + " failed, sheet written to " +
                  options.output.string());
    }
    return result.written && result.failures.empty() ? 0 : 1;
}
