// Tube by tube, the smallest next encoding under the renaming so far; ties branch, and a branch
// that falls behind the best key found is dropped.
#include "tools/levelgen/LevelCanonicalForm.h"

#include <array>

struct LevelCanonicalForm::Search {
    struct Tube {
        int capacity;
        std::vector<int> topFirst;  // layers from the top down
    };

    std::vector<Tube> tubes;
    // The tube's colours occur in no other tube.
    std::vector<bool> isolated;
    std::vector<bool> used;
    std::string best;
    bool haveBest = false;
    std::size_t steps = 0;
    bool overBudget = false;

    // Appends the tube's block: capacity, then every slot from the top, 0 for a free slot,
    // colours renamed; unseen colours take the next names in the order they appear.
    static void Encode(const Tube& tube, std::array<int, PourBoard::MAX_COLOR + 1>& names, int& nextName,
                       std::string& out) {
        out.push_back(static_cast<char>(tube.capacity));
        for (std::size_t k = tube.topFirst.size(); k < static_cast<std::size_t>(tube.capacity); ++k) {
            out.push_back(0);
        }
        for (int color : tube.topFirst) {
            if (names[color] == 0) {
                names[color] = nextName++;
            }
            out.push_back(static_cast<char>(names[color]));
        }
    }

    // Two tubes whose choice cannot change the rest of the key: identical tubes, or two tubes
    // that give the same block and whose colours occur nowhere else.
    bool TwinOfAny(std::size_t t, const std::vector<std::size_t>& ties) const {
        for (std::size_t u : ties) {
            const bool identical =
                tubes[u].capacity == tubes[t].capacity && tubes[u].topFirst == tubes[t].topFirst;
            if (identical || (isolated[u] && isolated[t])) {
                return true;
            }
        }
        return false;
    }

    void Extend(std::string& prefix, const std::array<int, PourBoard::MAX_COLOR + 1>& names, int nextName,
                std::size_t placed) {
        if (overBudget) {
            return;
        }
        if (placed == tubes.size()) {
            if (!haveBest || prefix < best) {
                best = prefix;
                haveBest = true;
            }
            return;
        }
        // The smallest block any remaining tube gives next, and which tubes give it.
        std::string smallest;
        std::vector<std::size_t> ties;
        for (std::size_t t = 0; t < tubes.size(); ++t) {
            if (used[t]) {
                continue;
            }
            if (++steps > MAX_STEPS) {
                overBudget = true;
                return;
            }
            std::array<int, PourBoard::MAX_COLOR + 1> trial = names;
            int trialNext = nextName;
            std::string block;
            Encode(tubes[t], trial, trialNext, block);
            if (ties.empty() || block < smallest) {
                smallest = block;
                ties.assign(1, t);
            } else if (block == smallest && !TwinOfAny(t, ties)) {
                ties.push_back(t);
            }
        }
        const std::size_t base = prefix.size();
        prefix += smallest;
        // Blocks of one capacity have one length, so a prefix already above the best key's
        // prefix of the same length can only end above it.
        if (haveBest && prefix.compare(0, prefix.size(), best, 0, prefix.size()) > 0) {
            prefix.resize(base);
            return;
        }
        for (std::size_t t : ties) {
            std::array<int, PourBoard::MAX_COLOR + 1> next = names;
            int nextNext = nextName;
            std::string block;
            Encode(tubes[t], next, nextNext, block);
            used[t] = true;
            Extend(prefix, next, nextNext, placed + 1);
            used[t] = false;
        }
        prefix.resize(base);
    }
};

std::optional<std::string> LevelCanonicalForm::Compute(const PourBoard& board) {
    Search search;
    for (int t = 0; t < board.TubeCount(); ++t) {
        Search::Tube tube{board.Capacity(t), {}};
        for (int k = board.LayerCount(t) - 1; k >= 0; --k) {
            tube.topFirst.push_back(board.Layer(t, k));
        }
        search.tubes.push_back(std::move(tube));
    }
    search.used.assign(search.tubes.size(), false);
    std::array<int, PourBoard::MAX_COLOR + 1> tubesWithColor{};
    for (const Search::Tube& tube : search.tubes) {
        std::array<bool, PourBoard::MAX_COLOR + 1> has{};
        for (int color : tube.topFirst) {
            has[color] = true;
        }
        for (int c = 1; c <= PourBoard::MAX_COLOR; ++c) {
            tubesWithColor[c] += has[c] ? 1 : 0;
        }
    }
    for (const Search::Tube& tube : search.tubes) {
        bool alone = true;
        for (int color : tube.topFirst) {
            alone = alone && tubesWithColor[color] == 1;
        }
        search.isolated.push_back(alone);
    }
    std::string prefix;
    std::array<int, PourBoard::MAX_COLOR + 1> names{};
    search.Extend(prefix, names, 1, 0);
    if (search.overBudget) {
        return std::nullopt;
    }
    return search.best;
}
