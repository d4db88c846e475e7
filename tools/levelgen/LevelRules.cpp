// Format first: the later rules need a readable level.
#include "tools/levelgen/LevelRules.h"

#include <algorithm>
#include <cstdio>

#include "tools/levelgen/ArrangementScale.h"
#include "tools/levelgen/PourBoard.h"

// Collects the broken rules as text, so that one call can report several at once. Only a level
// without tubes or one that PourBoard cannot read returns early, since the checks after that work
// on the board. An unknown type is noted and the rest still runs.
std::vector<std::string> LevelRules::Problems(const Model_MapInfo::MapData& level) {
    std::vector<std::string> problems;
    const int type = static_cast<int>(level.type);
    if (type < 0 || type > static_cast<int>(Model_MapInfo::LevelType::LIMIT_STEP)) {
        problems.push_back("unknown level type " + std::to_string(type));
    }
    if (level.mapList.empty()) {
        problems.push_back("no tubes");
        return problems;
    }
    std::string error;
    const std::optional<PourBoard> board = PourBoard::FromMap(level, &error);
    if (!board) {
        problems.push_back(error);
        return problems;
    }
    const float scale = ArrangementScale::ForTubes(level.mapList);
    if (scale < ArrangementScale::MIN_CONTAINER_SCALE) {
        char text[96];
        std::snprintf(text, sizeof text, "tubes shown at scale %.3f, below %.2f", scale,
                      ArrangementScale::MIN_CONTAINER_SCALE);
        problems.push_back(text);
    }
    // The largest capacity has to be known over all tubes before the colour totals are compared
    // with it, hence two loops.
    int maxCapacity = 0;
    int layers = 0;
    for (int t = 0; t < board->TubeCount(); ++t) {
        maxCapacity = std::max(maxCapacity, board->Capacity(t));
        layers += board->LayerCount(t);
        if (board->HoldsWholeColor(t)) {
            problems.push_back("tube " + std::to_string(t + 1) + " starts holding every layer of colour " +
                               std::to_string(board->TopColor(t)));
        }
    }
    for (int c = 1; c <= PourBoard::MAX_COLOR; ++c) {
        // Such a colour could never be gathered in one tube: 5 layers do not fit when the largest
        // tube holds 4.
        if (board->ColorTotal(c) > maxCapacity) {
            problems.push_back("colour " + std::to_string(c) + " has more layers than any tube holds");
        }
    }
    // A level of empty tubes has nothing to pour and is reported in the same words.
    if (layers == 0 || board->IsSolved()) {
        problems.push_back("starts sorted");
    }
    return problems;
}
