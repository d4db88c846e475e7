// Fuzz target: a level map file as the game takes one in: its records, the repairs of what the
// game cannot draw, the tube layout of each level and the colour rotation of later seasons.
#include <cstddef>
#include <cstdint>

#include "framework/JsonMgr.h"
#include "puzzle/Model_MapInfo.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Model_MapInfo::Maps maps = JsonMgr::ParseJson<Model_MapInfo::Maps>(FuzzInput::Text(data, size), "fuzz");
    Model_MapInfo::RepairMaps(maps, "fuzz");
    for (const Model_MapInfo::MapData& level : maps.datas) {
        const Model_MapInfo::MapArrange arrange(level.mapList);
        const int shown = static_cast<int>(level.mapList.size()) + 1;
        for (int tube = 0; tube < shown; ++tube) {
            (void)arrange.GetContainerLocalPosition(tube, shown);
        }
        (void)Model_MapInfo::OffsetMapColor(level, 5);
        (void)Model_MapInfo::OffsetMapColor(level, -17);
    }
    return 0;
}
