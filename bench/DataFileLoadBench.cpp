// Loading the largest data files the readers accept, and refusing the hostile ones that once took
// a minute: a level map file at the level cap or the value cap, or padded to the 32 MiB file cap,
// a localization table at the entry and text caps padded to the file cap, and the flat files of
// 600000 levels and 500000 texts. Goal: every one loads or is refused well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "framework/JsonMgr.h"
#include "framework/LocalizationData.h"
#include "puzzle/Model_MapInfo.h"

namespace {

// `levels` levels of `tubes` tubes of capacity `capacity`, full, as the level generator writes
// them; `padding` bytes of spaces after the last level (whitespace: read, then forgotten).
std::string LevelFile(std::size_t levels, int tubes, int capacity, std::size_t padding = 0) {
    std::string tube = R"({"capacity":)" + std::to_string(capacity) + R"(,"map":[)";
    for (int i = 0; i < capacity; ++i) {
        tube += std::string(i == 0 ? "" : ",") + std::to_string(i % 12 + 1);
    }
    tube += "]}";
    std::string level = R"({"type":1,"para":0,"mapList":[)";
    for (int t = 0; t < tubes; ++t) {
        level += (t == 0 ? "" : ",") + tube;
    }
    level += "]}";
    std::string text = R"({"datas":[)";
    text.reserve(levels * (level.size() + 2) + padding + 16);
    for (std::size_t i = 0; i < levels; ++i) {
        text += (i == 0 ? "\n" : ",\n") + level;
    }
    text += "\n]";
    text.append(padding, ' ');
    text += "}";
    return text;
}

std::string LocalizationTable(std::size_t entries, std::size_t textBytes, std::size_t padding = 0) {
    const std::string content(textBytes, 'a');
    std::string text = R"({"language":0,"languageConfigList":[)";
    text.reserve(entries * (textBytes + 48) + 64);
    for (std::size_t i = 0; i < entries; ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"contentType":)" + std::to_string(i % 80) +
                R"(,"content":")";
        text += content;
        text += R"(","fontType":1})";
    }
    text += "]";
    text.append(padding, ' ');
    text += "}";
    return text;
}

void LoadLevels(benchmark::State& state, const std::string& text, bool accepted) {
    Log::SetStderrEnabled(false);
    std::size_t levels = 0;
    for (auto _ : state) {
        Model_MapInfo::Maps maps = JsonMgr::ParseJson<Model_MapInfo::Maps>(text, "Bench.json");
        Model_MapInfo::RepairMaps(maps, "Bench.json");
        levels = maps.datas.size();
        benchmark::DoNotOptimize(maps);
    }
    Log::SetStderrEnabled(true);
    if (accepted != (levels > 0)) {
        state.SkipWithError(accepted ? "the file was refused" : "the file was accepted");
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["levels"] = static_cast<double>(levels);
}

void LoadTable(benchmark::State& state, const std::string& text, bool accepted) {
    Log::SetStderrEnabled(false);
    std::size_t entries = 0;
    for (auto _ : state) {
        LocalizationData data;
        if (const auto document = JsonMgr::ParseDocument(text, "Bench.json")) {
            from_json(*document, data);
        }
        entries = data.languageConfigList.size();
        benchmark::DoNotOptimize(data);
    }
    Log::SetStderrEnabled(true);
    if (accepted != (entries > 0)) {
        state.SkipWithError(accepted ? "the table was refused" : "the table was accepted");
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["entries"] = static_cast<double>(entries);
}

// Every level holds the most tubes (64) of the largest capacity (8) the game draws: 708 values a
// level, so the value cap ends the file at 423 levels.
void BM_LevelFileAtTheValueCap(benchmark::State& state) {
    static const std::string text = LevelFile(JsonMgr::MAX_VALUES / 708, 64, 8);
    LoadLevels(state, text, true);
}
BENCHMARK(BM_LevelFileAtTheValueCap)->Unit(benchmark::kMillisecond);

// The most levels a file may hold, each as large as still fits the value cap (3 tubes of 4).
void BM_LevelFileAtTheLevelCap(benchmark::State& state) {
    static const std::string text = LevelFile(JsonMgr::MAX_ENTRIES, 3, 4);
    LoadLevels(state, text, true);
}
BENCHMARK(BM_LevelFileAtTheLevelCap)->Unit(benchmark::kMillisecond);

// The same levels padded to just under the file cap: the most bytes a level file may have.
void BM_LevelFileAtTheFileCap(benchmark::State& state) {
    static const std::string text = [] {
        const std::string levels = LevelFile(JsonMgr::MAX_ENTRIES, 3, 4);
        return LevelFile(JsonMgr::MAX_ENTRIES, 3, 4, TextAsset::MAX_BYTES - levels.size());
    }();
    LoadLevels(state, text, true);
}
BENCHMARK(BM_LevelFileAtTheFileCap)->Unit(benchmark::kMillisecond);

// 600000 tiny levels, 19.8 MB: refused at the level cap.
void BM_FlatLevelFileIsRefused(benchmark::State& state) {
    static const std::string text = [] {
        std::string file = R"({"datas":[)";
        for (int i = 0; i < 600000; ++i) {
            file += std::string(i == 0 ? "" : ",") + R"({"type":0,"para":0,"mapList":[]})";
        }
        return file + "]}";
    }();
    LoadLevels(state, text, false);
}
BENCHMARK(BM_FlatLevelFileIsRefused)->Unit(benchmark::kMillisecond);

// The most texts a table may hold, as long as the text cap lets them be (each entry's keys take
// 26 bytes of it), padded to the file cap.
void BM_LocalizationTableAtTheCaps(benchmark::State& state) {
    static const std::string text = [] {
        const std::size_t textBytes = (JsonMgr::MAX_STRING_BYTES - 64) / JsonMgr::MAX_ENTRIES - 26;
        const std::string table = LocalizationTable(JsonMgr::MAX_ENTRIES, textBytes);
        return LocalizationTable(JsonMgr::MAX_ENTRIES, textBytes, TextAsset::MAX_BYTES - table.size());
    }();
    LoadTable(state, text, true);
}
BENCHMARK(BM_LocalizationTableAtTheCaps)->Unit(benchmark::kMillisecond);

// 500000 short texts: refused at the entry cap.
void BM_FlatLocalizationTableIsRefused(benchmark::State& state) {
    static const std::string text = LocalizationTable(500000, 1);
    LoadTable(state, text, false);
}
BENCHMARK(BM_FlatLocalizationTableIsRefused)->Unit(benchmark::kMillisecond);

}  // namespace
