// pourlume-soundsynth command line: renders the game's sound clips from their recipes and writes
// them as WAV files into a folder (the build writes data/Audio). Exits 1 when a clip cannot be
// made to the loudness and headroom every clip keeps, 2 on a usage error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/soundsynth/ClipRecipes.h"
#include "tools/soundsynth/SoundRender.h"
#include "tools/soundsynth/WavFile.h"

namespace {

// Reads the arguments, then either lists the recipes or renders each one, encodes it and writes it
// to the folder. Clips are handled one after another, and a failure is printed and counted without
// ending the loop, so one run reports every bad clip and still writes the good ones.
constexpr const char* kUsage =
    "usage: pourlume-soundsynth [--quiet] FOLDER   writes every clip as FOLDER/<name>.wav\n"
    "       pourlume-soundsynth --list            names the clips\n";

}  // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    bool list = false;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--list") {
            list = true;
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            // Only the first plain argument is taken as the folder. A second one, an empty one or
            // an unknown option falls through to the usage text.
            folder = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Listing comes before the folder check, so it needs no folder and creates none even when one
    // is given.
    if (list) {
        for (const ClipRecipe& recipe : ClipRecipes()) {
            std::printf("%-20s %s\n", recipe.name.c_str(), recipe.what.c_str());
        }
        return 0;
    }
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code error;
    // A folder that already exists is not an error here, so only the error code is looked at and
    // not the returned bool.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "pourlume-soundsynth: cannot make %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    int failed = 0;
    for (const ClipRecipe& recipe : ClipRecipes()) {
        const SoundRender::Clip clip = SoundRender::Render(recipe);
        if (!clip.problem.empty()) {
            std::fprintf(stderr, "pourlume-soundsynth: %s: %s\n", recipe.name.c_str(), clip.problem.c_str());
            ++failed;
            // Nothing is written for this clip, so a file left by an earlier run stays as it was.
            continue;
        }
        const std::filesystem::path file = folder / (recipe.name + ".wav");
        std::string writeError;
        if (!WavFile::WriteAtomically(file, WavFile::Encode(clip.samples, SoundRender::kSampleRate),
                                      writeError)) {
            std::fprintf(stderr, "pourlume-soundsynth: %s\n", writeError.c_str());
            ++failed;
            continue;
        }
        // Quiet drops only these lines; problems still go to stderr.
        if (!quiet) {
            std::printf("%-20s %5.3f s  loudness %6.2f  peak %6.2f dBFS\n", recipe.name.c_str(),
                        static_cast<double>(clip.samples.size()) / SoundRender::kSampleRate, clip.loudness,
                        clip.peakDb);
        }
    }
    // The count itself is not returned, because an exit status keeps only its low 8 bits on POSIX
    // and 256 failures would read as success.
    return failed == 0 ? 0 : 1;
}
