// The scale the play screen gives a level's tubes: the tubes plus the one extra tube always
// reserved for the add-container prop must fit the 700 x 1000 play area, in one row for tubes
// of 8 layers, else in rows of at most 7 (6 when more than 7 tubes are shown).
#pragma once

#include <vector>

#include "puzzle/Model_MapInfo.h"

class ArrangementScale {
public:
    // Below this the tubes get too narrow to hit reliably with a thumb on a phone: at 0.7 a tube
    // is still 85 of the play area's 700 units wide, an eighth of its width. It admits up to 17
    // tubes of 4 layers, 11 of 5 or 6, 6 of 7 and 7 of 8.
    static constexpr float MIN_CONTAINER_SCALE = 0.7f;

    // The uniform tube scale of a level with these tubes, at most 1.
    static float ForTubes(const std::vector<Model_MapInfo::ContainerMap>& tubes);
    static float ForShape(int tubeCount, int maxCapacity);
};
