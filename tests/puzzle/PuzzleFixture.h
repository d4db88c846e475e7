// A headless engine with the shipped data and the puzzle's in-memory player values, for tests
// of tubes and level rules; the bus is traced so that tests can read what was said.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/MsgTrace.h"
#include "puzzle/LiquidTemplateComponents.h"
#include "puzzle/LocalPuzzlePlayerData.h"
#include "puzzle/Model_MapInfo.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDir.h"

class PuzzleFixture : public ::testing::Test {
protected:
    using ColorType = Model_MapInfo::ColorType;
    using ContainerMap = Model_MapInfo::ContainerMap;
    using MapData = Model_MapInfo::MapData;

    void SetUp() override {
        AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
        AppPaths::SetUserDir(user.Path());
        LiquidTemplateComponents::Register();
        // Nothing here looks at pixels; frames skip drawing so the fixed clock runs fast.
        engine.onDraw = [](SDL_Renderer*) {};
        auto data = std::make_unique<LocalPuzzlePlayerData>();
        player = data.get();
        PuzzlePlayerData::Install(std::move(data));
        Model_MapInfo* maps = Model_MapInfo::Instance();
        maps->SetMapArrangeData(std::nullopt);
        maps->SetGuideModeMap({});
        maps->SetClassicModeMap({});
        maps->SetChallengeModeMapList({});
        MsgTrace::SetSink([this](const std::string& line) {
            trace.push_back(line.substr(4));
            sentAt.push_back({line.substr(4), Time::time()});
        });
    }
    void TearDown() override {
        MsgTrace::SetSink(nullptr);
        PuzzlePlayerData::Install(nullptr);
    }

    // Message names (and payload forms) sent since the last call.
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }
    // When a message (its name and payload form) was first sent after `from`; -1 when it was not.
    double FirstSentAt(const std::string& name, double from = -1) const {
        for (const auto& [line, time] : sentAt) {
            if (time > from && (line == name || line.rfind(name + " ", 0) == 0)) {
                return time;
            }
        }
        return -1;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& name) {
        return std::any_of(lines.begin(), lines.end(),
                           [&name](const std::string& line) { return line.rfind(name, 0) == 0; });
    }
    static int Count(const std::vector<std::string>& lines, const std::string& name) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&name](const std::string& line) {
            return line == name || line.rfind(name + " ", 0) == 0;
        }));
    }

    // A tube from its colour codes, top slot first, as the map files write them.
    static ContainerMap Tube(int capacity, std::vector<int> topFirst) {
        ContainerMap tube{capacity, {}};
        for (int code : topFirst) {
            tube.map.push_back(static_cast<ColorType>(code));
        }
        return tube;
    }

    TempDir user;
    Engine engine{HeadlessSettings()};
    LocalPuzzlePlayerData* player = nullptr;
    std::vector<std::string> trace;
    std::vector<std::pair<std::string, double>> sentAt;
};
