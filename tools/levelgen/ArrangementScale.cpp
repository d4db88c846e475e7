// The play screen's arrangement rule: tube outline 122 wide and 70 + 90 per layer high, rows 30
// apart; a length of n pieces is n x piece + n x gap - 1 units.
#include "tools/levelgen/ArrangementScale.h"

#include <algorithm>

namespace {

constexpr float AREA_WIDTH = 700.0f;
constexpr float AREA_HEIGHT = 1000.0f;
constexpr float TUBE_WIDTH = 122.0f;
constexpr float ROW_SPACING = 30.0f;

float Length(float piece, float gap, int count) {
    return count * piece + count * gap - 1.0f;
}

}  // namespace

float ArrangementScale::ForTubes(const std::vector<Model_MapInfo::ContainerMap>& tubes) {
    int maxCapacity = 0;
    for (const Model_MapInfo::ContainerMap& tube : tubes) {
        maxCapacity = std::max(maxCapacity, tube.capacity);
    }
    return ForShape(static_cast<int>(tubes.size()), maxCapacity);
}

float ArrangementScale::ForShape(int tubeCount, int maxCapacity) {
    const int shown = tubeCount + 1;
    const float tubeHeight = 70.0f + 90.0f * maxCapacity;
    if (maxCapacity >= 8) {
        return std::min(AREA_WIDTH / Length(TUBE_WIDTH, 0.0f, shown), 1.0f);
    }
    const int perRow = shown <= 7 ? 7 : 6;
    const int rows = (shown + perRow - 1) / perRow;
    const int columns = (shown + rows - 1) / rows;
    const int width = std::max(perRow, columns);
    return std::min({1.0f, AREA_WIDTH / Length(TUBE_WIDTH, 0.0f, width),
                     AREA_HEIGHT / Length(tubeHeight, ROW_SPACING, rows)});
}
