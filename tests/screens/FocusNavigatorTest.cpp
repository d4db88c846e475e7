// Where the arrows take the focus ring over tube layouts of one and two rows, centred rows of
// unequal length included.
#include <gtest/gtest.h>

#include "screens/input/FocusNavigator.h"

namespace {

using Direction = FocusNavigator::Direction;

// Two rows as the game lays them out: a full top row of four and a centred bottom row of three
// (x of the bottom tubes between the top ones), y down. Slots in reading order.
const std::vector<Vector2> TWO_ROWS = {{-300, 0},   {-100, 0}, {100, 0},  {300, 0},
                                       {-200, 500}, {0, 500},  {200, 500}};

TEST(FocusNavigator, ArrowsWalkRowsAndWrapAtTheEnds) {
    const struct {
        int from;
        Direction direction;
        int to;
    } cases[] = {
        {-1, Direction::RIGHT, 0},                            // no focus yet: the first tube
        {-1, Direction::UP, 0},    {99, Direction::LEFT, 0},  // a slot that is gone counts as none
        {0, Direction::RIGHT, 1},  {3, Direction::RIGHT, 4},  // the end of a row goes on to the next row
        {4, Direction::LEFT, 3},   {6, Direction::RIGHT, 0},  // the last tube wraps to the first
        {0, Direction::LEFT, 6},   {1, Direction::DOWN, 4},   // the nearest tube below; on a tie the left one
        {3, Direction::DOWN, 6},   {5, Direction::UP, 1},
        {6, Direction::UP, 2},    // x 200: 100 and 300 are as near, the left one wins
        {4, Direction::DOWN, 0},  // down from the bottom row wraps to the top row
        {2, Direction::UP, 5},    // up from the top row wraps to the bottom row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " direction " +
                     std::to_string(static_cast<int>(c.direction)));
        EXPECT_EQ(FocusNavigator::Move(TWO_ROWS, c.from, c.direction), c.to);
    }
}

TEST(FocusNavigator, OneRowStaysPutUpAndDownAndPlacesNeedNotComeInOrder) {
    // Slot order is not screen order here: the row reads 2, 0, 1 from the left.
    const std::vector<Vector2> row = {{0, 10}, {100, 10}, {-100, 10.5f}};
    EXPECT_EQ(FocusNavigator::Move(row, -1, Direction::RIGHT), 2);
    EXPECT_EQ(FocusNavigator::Move(row, 2, Direction::RIGHT), 0);
    EXPECT_EQ(FocusNavigator::Move(row, 1, Direction::RIGHT), 2);
    EXPECT_EQ(FocusNavigator::Move(row, 0, Direction::UP), 0);
    EXPECT_EQ(FocusNavigator::Move(row, 1, Direction::DOWN), 1);
    EXPECT_EQ(FocusNavigator::Move({}, -1, Direction::RIGHT), -1);
    EXPECT_EQ(FocusNavigator::Move({{5, 5}}, 0, Direction::LEFT), 0);
}

}  // namespace
