// Finds the fewest pours that sort a position, or proves that none sorts it, with an A* search
// over positions taken up to the order of tubes of equal capacity. Its pours are the game's own
// (PourBoard), so a found solution is one a player can tap out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/levelgen/PourBoard.h"

class ExactSolver {
public:
    enum class Outcome {
        SOLVED,      // `pours` is a shortest solution
        UNSOLVABLE,  // every reachable position was searched
        GAVE_UP,     // the position budget ran out first: nothing is known
    };

    struct Result {
        Outcome outcome = Outcome::GAVE_UP;
        std::vector<PourBoard::Pour> pours;  // in the start position's slot order
        std::size_t positionsStored = 0;
    };

    explicit ExactSolver(std::size_t maxPositions = 400000) : maxPositions(maxPositions) {}

    Result Solve(const PourBoard& start);

    // A lower bound on the pours still needed: every colour must end as one run, a pour joins at
    // most two runs, and a colour that sits at the bottom of no tube needs one pour into an empty
    // tube, which joins nothing. A pour lowers it by at most one, so the search stays exact.
    static int LowerBound(const PourBoard& board);

private:
    struct Node {
        std::uint32_t parent;
        std::uint8_t g;
        std::uint8_t h;
        bool closed;
    };

    void Reset(const PourBoard& start);
    // Sorts the tubes of each capacity group so that positions differing only in tube order meet.
    void Canonicalize(PourBoard& board) const;
    std::uint64_t Hash(const std::uint32_t* codes) const;
    // Index of the stored position equal to `codes`, or the slot where it belongs.
    std::size_t FindSlot(const std::uint32_t* codes, std::uint64_t hash) const;
    void GrowTable();
    std::uint32_t Store(const PourBoard& board, std::uint32_t parent, int g, std::size_t slot);
    void LoadBoard(std::uint32_t node, PourBoard& board) const;
    std::vector<PourBoard::Pour> Reconstruct(const PourBoard& start, std::uint32_t goal) const;

    std::size_t maxPositions;
    int tubeCount = 0;
    std::vector<std::uint32_t> arena;  // tubeCount codes per stored position
    std::vector<Node> nodes;
    std::vector<std::uint32_t> table;  // open addressing, node index + 1, 0 = free
    PourBoard shape;                   // capacities and totals shared by every position
};
