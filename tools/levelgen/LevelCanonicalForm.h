// A key that two levels share exactly when they hold the same tubes up to the order of the
// tubes and a renaming of the colours: the smallest encoding over every tube order, colours
// numbered by first appearance.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/PourBoard.h"

class LevelCanonicalForm {
public:
    // Levels with many look-alike tubes make the search branch; past this many tube encodings it
    // stops rather than run on, and the level cannot be keyed.
    static constexpr std::size_t MAX_STEPS = 200000;

    // The key of a level, or nothing when the search ran past MAX_STEPS.
    static std::optional<std::string> Compute(const PourBoard& board);

private:
    struct Search;
};
