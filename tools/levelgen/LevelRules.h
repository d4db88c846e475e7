// The rules every shipped level keeps, checked on the map as the game reads it: the file format,
// tubes big enough to tap, a start that can change and is not already sorted.
#pragma once

#include <string>
#include <vector>

#include "puzzle/Model_MapInfo.h"

class LevelRules {
public:
    // Every rule the level breaks, in words; empty when it keeps them all.
    static std::vector<std::string> Problems(const Model_MapInfo::MapData& level);
};
