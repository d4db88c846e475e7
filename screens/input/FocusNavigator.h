// Where the focus ring goes on an arrow: over tubes laid out in rows, each point a tube's place
// on screen (x right, y down). Left and right walk the tubes in reading order (rows top to
// bottom, each left to right) and wrap from the last tube to the first; up and down go to the
// nearest tube across in the row above or below and wrap from the top row to the bottom one.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"

class FocusNavigator {
public:
    enum class Direction { LEFT, RIGHT, UP, DOWN };

    // Places whose heights differ by no more than this stand in one row.
    static constexpr float ROW_TOLERANCE = 1.0f;

    // The index of the place the focus moves to from `from`; from no focus (-1, or an index out of
    // range) any arrow goes to the first place in reading order. -1 when there are no places.
    static int Move(const std::vector<Vector2>& places, int from, Direction direction);
    // The places' indices row by row, each row left to right.
    static std::vector<std::vector<int>> Rows(const std::vector<Vector2>& places);
};
