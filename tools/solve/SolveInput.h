// The positions pourlume-solve reads: a level's start from a level map file, or a position given
// as a JSON object. Anything a shipped level could not hold is refused with a line for the user.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "puzzle/Model_NextStepSolver.h"

class SolveInput {
public:
    static constexpr int MAX_CAPACITY = 8;
    static constexpr int MAX_TUBES = Model_NextStepSolver::MAX_CONTAINER_NUM;
    // The game reads no data file larger than this; neither does the tool.
    static constexpr std::size_t MAX_INPUT_BYTES = TextAsset::MAX_BYTES;

    // All of `in` when it holds at most MAX_INPUT_BYTES; otherwise (or on a read error) nullopt
    // with `error` set, having read no more than one buffer past the cap.
    static std::optional<std::string> ReadAtMostCap(std::istream& in, const std::string& what,
                                                    std::string& error);

    struct Position {
        std::vector<Model_NextStepSolver::ColorStack> stacks;  // bottom first
        std::vector<int> capacities;
        std::vector<int> colorTotals;  // indexed by colour code 0-13
    };

    // Level `level` (from 1) of the map file at `path`. Hidden layers of a peek level count with
    // their true colours, as the game hands them to the solver.
    static std::optional<Position> FromMapFile(const std::string& path, int level, std::string& error);

    // {"capacities":[4,4,4],"tubes":[[1,2,1,2],[],[]],"colorTotals":{"1":2,"2":2}}: layers top
    // first, colour codes 1-12; without "colorTotals" the totals are counted from the layers.
    static std::optional<Position> FromJson(std::string_view text, std::string& error);

private:
    // Checks one tube (capacity, layer count, codes), adds it bottom first; false sets `error`.
    static bool AddTube(Position& position, int capacity, const std::vector<int>& layersTopFirst,
                        std::string& error);
};
