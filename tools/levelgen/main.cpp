// pourlume-levelgen: makes the shipped level maps and their report, then verifies the written
// files from scratch. Run without arguments it rewrites data/Data/LevelMap.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/MapFileWriter.h"
#include "tools/levelgen/MapSetBuilder.h"
#include "tools/levelgen/MapSetVerifier.h"
#include "tools/levelgen/WorkerCount.h"

namespace {

// Turns the command line into Options, then runs Generate, unless only verifying, and VerifyAll.
// Both walk the list from SetFiles, whose order also decides which plans and set number RequestFor
// gives each file. Generate keeps all texts in memory until the last set is built, and VerifyAll
// then reads the files back from disk, so it checks what was really written. The exit code is 0
// when all files pass, 1 when generation or verification fails and 2 for a bad command line.
constexpr std::uint64_t DEFAULT_SEED = 20261223;

struct Options {
    std::filesystem::path out = std::filesystem::path(POURLUME_DEFAULT_DATA_DIR) / "Data" / "LevelMap";
    std::uint64_t seed = DEFAULT_SEED;
    // 0 means not given; ParseOptions replaces it before anything uses it.
    int threads = 0;
    bool verifyOnly = false;
};

struct SetFile {
    std::string name;  // file name and the report's set column
    bool guide = false;
    // Passed to the verifier as the expected count, where 0 accepts any non-empty set, as for the
    // guide file.
    std::size_t levels = 0;
};

// The position in this list matters: RequestFor takes index 0 as the guide, 1 as the classic set
// and the rest as challenge weeks, and makes the set number from it. Moving an entry would
// therefore change its levels, so new files belong at the end and need plans in RequestFor.
const std::vector<SetFile>& SetFiles() {
    static const std::vector<SetFile> files = {
        {"GuideMap.json", true, 0},
        {"ClassicMap.json", false, DifficultyCurve::CLASSIC_LEVELS},
        {"ChallengeMap_Week1.json", false, DifficultyCurve::CHALLENGE_LEVELS},
        {"ChallengeMap_Week2.json", false, DifficultyCurve::CHALLENGE_LEVELS},
        {"ChallengeMap_Week3.json", false, DifficultyCurve::CHALLENGE_LEVELS},
        {"ChallengeMap_Week4.json", false, DifficultyCurve::CHALLENGE_LEVELS},
    };
    return files;
}

void PrintUsage() {
    std::printf(
        "usage: pourlume-levelgen [--out DIR] [--seed N] [--threads N] [--verify-only]\n"
        "  --out DIR       folder of the map files (default %s/Data/LevelMap)\n"
        "  --seed N        seed of every level (default %llu); one seed always gives the same files\n"
        "  --threads N     worker threads (default: one per processor it may run on)\n"
        "  --verify-only   only verify the map files already in DIR\n",
        POURLUME_DEFAULT_DATA_DIR, static_cast<unsigned long long>(DEFAULT_SEED));
}

// The whole text has to be digits that strtoull can use: an empty text leaves end at the start,
// and 12x leaves it on the x. The minus test is needed because strtoull accepts -1 and wraps it to
// a huge value.
bool ParseNumber(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end != text && *end == '\0' && text[0] != '-';
}

// An option with a missing or unusable value fails its own condition and falls through to the last
// branch, so it is refused just like an unknown option. When an option is repeated, the last one
// wins.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::uint64_t number = 0;
        if (arg == "--out" && hasValue) {
            // Takes the next argument whatever it looks like, even one that starts with dashes.
            options.out = argv[++i];
        } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], number)) {
            options.seed = number;
            ++i;
        } else if (arg == "--threads" && hasValue && ParseNumber(argv[i + 1], number) && number >= 1 &&
                   number <= 256) {
            // The range check keeps the cast to int exact and keeps 0 free to mean not given.
            options.threads = static_cast<int>(number);
            ++i;
        } else if (arg == "--verify-only") {
            options.verifyOnly = true;
        } else {
            return false;
        }
    }
    // Done after the loop, so the processor count is asked for only when no option set it.
    if (options.threads == 0) {
        options.threads = WorkerCount::Default();
    }
    return true;
}

// The first guide level: lift the left tube, pour its top two layers onto the right one, and
// both tubes are sorted. Following the pointing hand does exactly that.
PourBoard FirstGuideLevel() {
    // Layers are listed bottom first. The left tube's two layers of colour 1 just fit the two free
    // slots on the right, which ends full. The left tube ends with 2 of 4 slots used, and that
    // counts as sorted because it holds all of colour 2.
    return *PourBoard::FromLayers({4, 4}, {{2, 2, 1, 1}, {1, 1}});
}

// Only the guide set opens with a fixed level, so its plans begin with the second level. The other
// sets are made from plans alone, numbered from level 1.
MapSetBuilder::Request RequestFor(std::size_t fileIndex) {
    MapSetBuilder::Request request;
    request.name = SetFiles()[fileIndex].name;
    // Part of what picks each level's random stream, so sets built from one seed still differ.
    request.setId = fileIndex + 1;
    if (fileIndex == 0) {
        request.fixedLevels.emplace_back(FirstGuideLevel(), Model_MapInfo::LevelType::NORMAL);
        request.plans = DifficultyCurve::GuideAfterFirst();
    } else if (fileIndex == 1) {
        for (int level = 1; level <= DifficultyCurve::CLASSIC_LEVELS; ++level) {
            request.plans.push_back(DifficultyCurve::Classic(level));
        }
    } else {
        // Index 2 is week 1 and index 5 is week 4.
        const int week = static_cast<int>(fileIndex) - 1;
        for (int level = 1; level <= DifficultyCurve::CHALLENGE_LEVELS; ++level) {
            request.plans.push_back(DifficultyCurve::Challenge(week, level));
        }
    }
    return request;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two,
// and dividing by 2.0 keeps the half: {3, 4} gives 3.5. An empty list gives 0.
double Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

// Per hundred levels: median fewest pours, median stuck share, share with hidden layers.
void PrintBands(const std::string& name, const std::vector<LevelGenerator::Level>& levels) {
    for (std::size_t begin = 0; begin < levels.size(); begin += 100) {
        // The last band may be shorter: 250 levels print as 1-100, 101-200 and 201-250.
        const std::size_t end = std::min(levels.size(), begin + 100);
        std::vector<int> pours;
        std::vector<int> stuck;
        int hidden = 0;
        for (std::size_t i = begin; i < end; ++i) {
            pours.push_back(levels[i].evaluation.minPours);
            // Kept in thousandths so that Median can work on whole numbers: 0.25 becomes 250 and
            // is divided back when printed.
            stuck.push_back(static_cast<int>(levels[i].evaluation.stuckShare * 1000));
            hidden += levels[i].map.type == Model_MapInfo::LevelType::PEEK_SHOW ? 1 : 0;
        }
        // The share is taken of the band's real size, not of 100, so a short last band is not
        // understated.
        std::printf(
            "  %s %4zu-%4zu: median fewest pours %5.1f, median stuck share %.2f, hidden layers %3.0f%%\n",
            name.c_str(), begin + 1, end, Median(pours), Median(stuck) / 1000.0,
            100.0 * hidden / static_cast<double>(end - begin));
    }
}

// Builds every set before writing any, so that a failed run leaves the old files as they were.
bool Generate(const Options& options) {
    std::vector<std::pair<std::filesystem::path, std::string>> outputs;
    // One report covers all sets, with a line added per level in the order of the files.
    std::string report = MapFileWriter::ReportHeader();
    for (std::size_t f = 0; f < SetFiles().size(); ++f) {
        const SetFile& file = SetFiles()[f];
        const auto started = std::chrono::steady_clock::now();
        const auto levels = MapSetBuilder::Build(RequestFor(f), options.seed, options.threads);
        // Nothing has been written yet at this point.
        if (!levels) {
            return false;
        }
        std::vector<Model_MapInfo::MapData> maps;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            maps.push_back((*levels)[i].map);
            report += MapFileWriter::ReportLine(file.name, static_cast<int>(i + 1), (*levels)[i]);
        }
        outputs.emplace_back(options.out / file.name, MapFileWriter::MapsText(maps));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s: %zu levels in %.1f s\n", file.name.c_str(), levels->size(), seconds);
        PrintBands(file.name, *levels);
    }
    // Queued last, so the report is written only after every map file has been.
    outputs.emplace_back(options.out / "LevelReport.csv", report);
    // With an error code the call does not throw; whether the run succeeds is decided by the
    // writes below.
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    for (const auto& [path, text] : outputs) {
        if (!MapFileWriter::WriteFile(path, text)) {
            return false;
        }
    }
    return true;
}

// Goes through all files even after one has problems, so a single run lists everything that is
// wrong.
bool VerifyAll(const Options& options) {
    bool clean = true;
    for (const SetFile& file : SetFiles()) {
        const auto started = std::chrono::steady_clock::now();
        const MapSetVerifier::Report report =
            MapSetVerifier::Verify(options.out / file.name, file.guide, file.levels, options.threads);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("verified %s: %zu levels, %zu problems, %.1f s\n", file.name.c_str(), report.levels,
                    report.problems.size(), seconds);
        for (const std::string& problem : report.problems) {
            std::printf("  %s\n", problem.c_str());
        }
        clean = clean && report.problems.empty();
    }
    return clean;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    // With --verify-only the test stops before Generate is called, and the existing files are left
    // untouched.
    if (!options.verifyOnly && !Generate(options)) {
        Log::Error("Level generator: generation failed");
        return 1;
    }
    const bool clean = VerifyAll(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s in %.1f s with %d threads\n", clean ? "done" : "FAILED", seconds, options.threads);
    return clean ? 0 : 1;
}
