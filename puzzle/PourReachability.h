// A complete search over the pours a player can make: whether any sequence of them sorts a
// position. The dead-end warning leans on it, because only a search that leaves out no pour of
// the game can prove that a level cannot be won any more.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "puzzle/Model_MapInfo.h"

class PourReachability {
public:
    using ColorType = Model_MapInfo::ColorType;
    // One tube's layers, bottom first: back() is the top layer.
    using ColorStack = std::vector<ColorType>;

    enum class Outcome {
        SORTABLE,        // some sequence of pours sorts it (or it is sorted)
        UNSORTABLE,      // every position the pours reach was entered, and none is sorted
        BUDGET_REACHED,  // it stopped at its position budget before either was shown
        REFUSED,         // a malformed position: nothing was searched
    };

    // At most `positionBudget` positions are entered (the start counts): a count, not a time, so
    // that the same position gets the same answer on every machine.
    explicit PourReachability(std::size_t positionBudget) : budget(positionBudget) {}

    // Stacks bottom first with true colours; one capacity per stack; colour totals by colour
    // code, as the level arrangement's colour list; per stack, how many of its bottom layers are
    // still hidden (none when the list is empty). The pours are the game's: from any tube that
    // is not closed (full of all of its colour) onto any other that has room and is empty or
    // shows the same top, moving the top run, as far as it is in view, or as much of it as fits.
    // Sorted is the game's too: every tube empty or holding exactly its colour's total.
    // Refused: counts of stacks, capacities and hidden counts that differ, a stack over its
    // capacity, a hidden count that covers the top layer, a colour without a total, more than
    // 255 colours.
    Outcome Search(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                   const std::vector<int>& colorTotals, const std::vector<int>& hiddenCounts = {});

    // Positions entered by the last search (0 when it was refused).
    std::size_t PositionsEntered() const { return visited.size(); }
    std::size_t PositionBudget() const { return budget; }

private:
    struct Tube {
        int size = 0;
        int run = 0;  // the layers a pour takes at most: the top run down to the first hidden layer
        unsigned char top = 0;
        bool oneColor = false;
        bool sorted = false;  // empty or exactly its colour's total
    };

    bool Prepare(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                 const std::vector<int>& colorTotals, const std::vector<int>& hiddenCounts);
    void ReadTubes(const std::string& position);
    void Canonicalize(std::string& position) const;
    bool IsSortedPosition(const std::string& position) const;
    // Enters `position`; false when it was entered before or the budget is spent.
    bool Enter(const std::string& position);

    std::size_t budget;
    bool budgetReached = false;
    // A position is one string: per tube (tubes in order of capacity), one byte for its hidden
    // layers, then `capacity` bytes of colour tokens bottom first, 0 for a free slot. Tubes of
    // the same capacity are interchangeable, so each run of them is kept sorted: positions that
    // differ only in which tube holds what are entered once.
    std::vector<int> caps;      // by tube, in capacity order
    std::vector<int> offsets;   // where each tube starts in a position
    std::vector<int> groupEnd;  // one past the last tube with the same capacity
    std::vector<int> totals;    // by token
    std::vector<Tube> tubes;    // the tubes of the position being expanded
    std::unordered_set<std::string> visited;
    std::vector<std::string> pending;  // entered, not yet expanded; the back is expanded first
};
