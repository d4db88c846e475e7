// The hint search written the plain way (string position keys, a map of strings, vectors as
// stacks), kept as the reference that the packed search in Model_NextStepSolver must match.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/Model_MapInfo.h"

// Searches depth first for pours that gather each colour in one tube, then shortens the list it
// found. Solve loads the position and clears what the last run left; Dfs tries pours through
// Transfer, undoes those that lead nowhere and records the successful ones on its way back. Moves
// therefore run from the last pour to the first, and the hint is taken from the end of the list.
// The accessors describe the latest Solve, and State is the solved position after a success.
class NextStepSolverOracle {
public:
    using ColorType = Model_MapInfo::ColorType;
    using Stack = std::vector<ColorType>;  // bottom first

    // A position at depth 100 is still tested for being solved; one at 101 is only noted as
    // visited and given up.
    static constexpr int DFS_MAX_DEEP = 100;

    struct Move {
        int deep = 0;
        int from = 0;
        int to = 0;
        int num = 0;
        ColorType color = ColorType::NULL_;
    };

    // `stacks` and `capacities` must run in parallel, and `colorTotals` is indexed by colour code.
    // A position that is already sorted returns true with no moves and no result.
    bool Solve(std::vector<Stack> stacks, std::vector<int> capacities, std::vector<int> colorTotals) {
        state = std::move(stacks);
        caps = std::move(capacities);
        totals = std::move(colorTotals);
        result.reset();
        visited.clear();
        moves.clear();
        const bool solved = Dfs(0);
        if (solved && !moves.empty()) {
            moves = Simplify(moves);
            if (!moves.empty()) {
                result = std::make_pair(moves.back().from, moves.back().to);
            }
        }
        return solved;
    }

    const std::vector<Move>& Moves() const { return moves; }
    const std::optional<std::pair<int, int>>& Result() const { return result; }
    const std::unordered_map<std::string, int>& Visited() const { return visited; }
    const std::vector<Stack>& State() const { return state; }

    // The shortening on its own, for lists made by hand. Deleted steps become empty entries and
    // are removed at the end.
    static std::vector<Move> Simplify(const std::vector<Move>& input) {
        // The input runs from the last pour to the first, so a higher index is an earlier pour.
        // Played 0 -> 1 and then 1 -> 2 with two layers each, the list is {1 -> 2, 0 -> 1}; at p =
        // 1 the second entry becomes 0 -> 2, and the first falls to zero layers and is dropped.
        std::vector<std::optional<Move>> list(input.begin(), input.end());
        int tubes = 0;
        for (const Move& move : input) {
            tubes = std::max({tubes, move.from + 1, move.to + 1});
        }
        // For each tube, the positions of the remaining entries that pour out of it, in rising
        // order. The last one is thus the next pour out of that tube in play. Deleted entries must
        // leave these lists, as the loop dereferences whatever it finds here.
        std::vector<std::vector<int>> logs(static_cast<std::size_t>(tubes));
        for (int p = 0; p < static_cast<int>(list.size()); ++p) {
            Move& a = *list[p];
            logs[a.from].push_back(p);
            if (logs[a.to].empty()) {
                continue;
            }
            const int q = logs[a.to].back();
            Move& b = *list[q];
            if (a.color != b.color) {
                continue;
            }
            // The later pour can't pass on more layers than it carries. The break ends the
            // shortening but keeps the changes made so far.
            if (b.num < a.num) {
                Log::Warning(std::to_string(p) + " Transfer Move Error");
                break;
            }
            // If the final tube is poured from between the two moves, sending the layers there
            // early would change what that pour takes, so the pair stays as it is.
            bool zPouredBetween = false;
            for (int e : logs[b.to]) {
                zPouredBetween = zPouredBetween || (q < e && e < p);
            }
            if (zPouredBetween) {
                continue;
            }
            b.num -= a.num;
            // The layers went out and came back, so the first trip is dropped: 0 -> 1 with one
            // layer, then 1 -> 0 with three, leaves 1 -> 0 with two.
            if (a.from == b.to) {
                std::vector<int>& logX = logs[a.from];
                logX.erase(std::find(logX.begin(), logX.end(), p));
                const bool bEmptied = b.num == 0;
                list[p].reset();
                if (bEmptied) {
                    Log::Warning(std::to_string(p) + " Transfer Move Error");
                }
            } else {
                a.to = b.to;
                if (b.num == 0) {
                    std::vector<int>& logY = logs[b.from];
                    logY.erase(std::find(logY.begin(), logY.end(), q));
                    list[q].reset();
                }
            }
        }
        std::vector<Move> kept;
        for (const std::optional<Move>& move : list) {
            if (move) {
                kept.push_back(*move);
            }
        }
        return kept;
    }

private:
    // Writes each tube from the top, with free slots as 0: capacity 4 holding codes 3 and 5,
    // bottom first, gives "0 0 5 3 ". The spaces keep 1 and 2 apart from 12, and the padding to
    // capacity makes tube borders unambiguous.
    std::string Key() const {
        std::string key;
        for (std::size_t t = 0; t < state.size(); ++t) {
            for (int free = caps[t] - static_cast<int>(state[t].size()); free > 0; --free) {
                key += "0 ";
            }
            for (auto it = state[t].rbegin(); it != state[t].rend(); ++it) {
                key += std::to_string(static_cast<int>(*it)) + " ";
            }
        }
        return key;
    }

    int Total(ColorType color) const {
        const int code = static_cast<int>(color);
        return code >= 0 && code < static_cast<int>(totals.size()) ? totals[code] : 0;
    }

    static bool SameColor(const Stack& stack) {
        for (ColorType color : stack) {
            if (color != stack.back()) {
                return false;
            }
        }
        return true;
    }

    // One colour per tube is not enough: a colour with a total of 4 split over two tubes of 2 is
    // unsorted. Tubes need not be full.
    bool Sorted() const {
        for (const Stack& stack : state) {
            if (!stack.empty() &&
                (!SameColor(stack) || static_cast<int>(stack.size()) < Total(stack.back()))) {
                return false;
            }
        }
        return true;
    }

    // Also undoes a pour when called with the tubes swapped; the layers share one colour, so their
    // reversal doesn't matter.
    static void PourLayers(Stack& from, Stack& to, int num) {
        for (int i = 0; i < num; ++i) {
            to.push_back(from.back());
            from.pop_back();
        }
    }

    bool Transfer(int i, int j, ColorType& type, int& num) {
        type = ColorType::NULL_;
        num = 0;
        Stack& from = state[i];
        Stack& to = state[j];
        if (i == j || from.empty() || static_cast<int>(to.size()) == caps[j]) {
            return false;
        }
        if (!to.empty() && to.back() != from.back()) {
            return false;
        }
        // Moving a one-colour tube into an empty one usually gains nothing, so it needs a target
        // whose capacity is the colour's total. Allowed are four layers leaving a tube of 6 for
        // one of 4, or a full tube of 2 moving into one of 4 when the total is 4.
        if (to.empty() && SameColor(from)) {
            const int k = static_cast<int>(from.size());
            if (caps[j] != Total(from.back())) {
                return false;
            }
            const bool intoExactFit = caps[i] > caps[j] && k == caps[j];
            const bool fullIntoBigger = k < caps[j] && k == caps[i];
            if (!intoExactFit && !fullIntoBigger) {
                return false;
            }
        }
        int run = 0;
        for (auto it = from.rbegin(); it != from.rend() && *it == from.back(); ++it) {
            ++run;
        }
        // The top run moves whole or not at all: three layers don't go where two slots are free.
        if (caps[j] - static_cast<int>(to.size()) < run) {
            return false;
        }
        PourLayers(from, to, run);
        num = run;
        type = to.back();
        return true;
    }

    bool Dfs(int deep) {
        const std::string key = Key();
        if (visited.count(key) != 0) {
            return false;
        }
        // Noted before the search goes deeper, so a pour sequence that leads back here ends at
        // once. A later, shorter way to the same position is not searched again.
        visited[key] = deep;
        if (deep > DFS_MAX_DEEP) {
            return false;
        }
        if (Sorted()) {
            return true;
        }
        const int n = static_cast<int>(state.size());
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                ColorType type;
                int num;
                if (Transfer(i, j, type, num)) {
                    if (Dfs(deep + 1)) {
                        moves.push_back(Move{deep, i, j, num, type});
                        return true;
                    }
                    // Puts the layers back so that the next pair starts from the same position.
                    PourLayers(state[j], state[i], num);
                }
            }
        }
        return false;
    }

    std::vector<Stack> state;
    std::vector<int> caps;
    std::vector<int> totals;
    std::unordered_map<std::string, int> visited;
    std::vector<Move> moves;
    std::optional<std::pair<int, int>> result;
};
