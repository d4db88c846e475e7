// The complete pour search: depth first over canonical positions, within a position budget.
// What must hold: every pour the game allows from a position leads to a position that is entered
// or equal to one that is (up to swapping tubes of the same capacity), so that a search that runs
// out of positions has shown that no sequence of pours sorts the start.
#include "puzzle/PourReachability.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The game counts a colour's total only for the level's colour codes (see
// Controller_Container::GetDataState); any other code is never sorted.
int GameTotalOf(int code, const std::vector<int>& colorTotals) {
    // The size check also turns away a code just past the end of a short list. The 0 returned for
    // an unknown code makes Prepare refuse the whole position.
    if (code < 1 || code > Model_MapInfo::VALID_TYPE_NUM || code >= static_cast<int>(colorTotals.size())) {
        return 0;
    }
    return colorTotals[static_cast<std::size_t>(code)];
}

// Hidden counts and colour tokens each take one byte of a position. Token 0 marks a free slot,
// which leaves 1 to 255 for colours.
constexpr int MAX_BYTE_VALUE = 255;

}  // namespace

// Prepare validates the input and builds the start; the loop then pops a position, builds a child
// for each useful pour, and pushes the children not entered before. Each position is tested for
// being sorted when it is entered, so nothing pending is ever sorted. With no tubes at all the
// start counts as sorted, and a budget of 0 gives BUDGET_REACHED even for a sorted start.
PourReachability::Outcome PourReachability::Search(const std::vector<ColorStack>& stacks,
                                                   const std::vector<int>& capacities,
                                                   const std::vector<int>& colorTotals,
                                                   const std::vector<int>& hiddenCounts) {
    // Cleared before Prepare can refuse, so that PositionsEntered() reads 0 after a refusal.
    visited.clear();
    pending.clear();
    budgetReached = false;
    if (!Prepare(stacks, capacities, colorTotals, hiddenCounts)) {
        return Outcome::REFUSED;
    }
    // Prepare leaves the start, canonical, as the only pending position.
    std::string start = std::move(pending.back());
    pending.clear();
    if (!Enter(start)) {
        return Outcome::BUDGET_REACHED;
    }
    if (IsSortedPosition(start)) {
        return Outcome::SORTABLE;
    }
    pending.push_back(std::move(start));

    const int count = static_cast<int>(caps.size());
    std::string child;
    while (!pending.empty()) {
        // Moved out of `pending` because the pushes below may reallocate it while this position is
        // still being read.
        const std::string position = std::move(pending.back());
        pending.pop_back();
        // `tubes` describes `position` for the whole expansion. Children are edited as strings
        // only, so `from` and `to` stay valid through both loops.
        ReadTubes(position);
        for (int f = 0; f < count; ++f) {
            const Tube& from = tubes[static_cast<std::size_t>(f)];
            const auto fOffset = static_cast<std::size_t>(offsets[static_cast<std::size_t>(f)]);
            const auto fLength = static_cast<std::size_t>(caps[static_cast<std::size_t>(f)] + 1);
            // A closed tube cannot be lifted. A tube equal to the one before it (same capacity)
            // gives the same positions as that one.
            if (from.size == 0 || (from.sorted && from.size == caps[static_cast<std::size_t>(f)])) {
                continue;
            }
            // Canonical order puts equal tubes side by side, so looking one back is enough. The
            // comparison includes the hidden byte: tubes with the same layers but different hidden
            // counts are both tried.
            if (f > 0 && groupEnd[static_cast<std::size_t>(f - 1)] == groupEnd[static_cast<std::size_t>(f)] &&
                std::memcmp(position.data() + offsets[static_cast<std::size_t>(f - 1)],
                            position.data() + fOffset, fLength) == 0) {
                continue;
            }
            for (int t = 0; t < count; ++t) {
                const Tube& to = tubes[static_cast<std::size_t>(t)];
                const int capTo = caps[static_cast<std::size_t>(t)];
                const int room = capTo - to.size;
                if (t == f || room <= 0 || (to.size > 0 && to.top != from.top)) {
                    continue;
                }
                if (to.size == 0) {
                    // Empty tubes of one capacity are alike, and sort first among them: only the
                    // first is tried. Moving a whole tube into an empty one of its own capacity
                    // only swaps the two.
                    const bool sameGroupAsPrevious = t > 0 && groupEnd[static_cast<std::size_t>(t - 1)] ==
                                                                  groupEnd[static_cast<std::size_t>(t)];
                    if (sameGroupAsPrevious && tubes[static_cast<std::size_t>(t - 1)].size == 0) {
                        continue;
                    }
                    // A run as long as the tube means one colour with nothing hidden.
                    if (from.run == from.size && capTo == caps[static_cast<std::size_t>(f)]) {
                        continue;
                    }
                }
                // At least 1, since the top layer is never hidden and `room` is positive. A run of
                // 3 into room for 2 moves 2 and leaves 1 behind.
                const int num = std::min(from.run, room);
                child = position;
                const auto tOffset = static_cast<std::size_t>(offsets[static_cast<std::size_t>(t)]);
                for (int k = 0; k < num; ++k) {
                    // Vacated slots must go back to 0, because sizes are read up to the first 0
                    // and positions are compared byte by byte. Moving 2 from a tube of 4 clears
                    // layers 3 and 2; a receiver of size 1 fills layers 1 and 2.
                    child[fOffset + 1 + static_cast<std::size_t>(from.size - 1 - k)] = 0;
                    child[tOffset + 1 + static_cast<std::size_t>(to.size + k)] = static_cast<char>(from.top);
                }
                // Taking layers off shows the new top layer, as the game's pour does.
                const int left = from.size - num;
                const int hidden = static_cast<unsigned char>(position[fOffset]);
                // With 3 layers, 2 of them hidden, pouring the top one leaves 2 and lowers the
                // hidden count to 1. An emptied tube gets 0, as Canonicalize and the empty-tube
                // test expect. The receiver's count stays, since layers are only added above it.
                child[fOffset] = static_cast<char>(std::min(hidden, std::max(0, left - 1)));
                // Must come before Enter, which recognises a position only by its exact string.
                Canonicalize(child);
                if (!Enter(child)) {
                    // Enter returns false for a repeat as well; only the flag tells that harmless
                    // case from a spent budget.
                    if (budgetReached) {
                        return Outcome::BUDGET_REACHED;
                    }
                    continue;
                }
                if (IsSortedPosition(child)) {
                    return Outcome::SORTABLE;
                }
                pending.push_back(child);
            }
        }
    }
    return Outcome::UNSORTABLE;
}

// Checks the input, then sets up the layout (`caps`, `offsets`, `groupEnd`), the totals by token
// and the start string that the other methods rely on. On false these may be half updated, and
// Search stops there.
bool PourReachability::Prepare(const std::vector<ColorStack>& stacks, const std::vector<int>& capacities,
                               const std::vector<int>& colorTotals, const std::vector<int>& hiddenCounts) {
    const std::size_t count = stacks.size();
    if (capacities.size() != count || (!hiddenCounts.empty() && hiddenCounts.size() != count)) {
        return false;
    }
    std::vector<int> codes;
    for (std::size_t t = 0; t < count; ++t) {
        const int size = static_cast<int>(stacks[t].size());
        const int hidden = hiddenCounts.empty() ? 0 : hiddenCounts[t];
        // The hidden limit keeps the top layer in view: a stack of 4 may hide 0 to 3, an empty one
        // only 0.
        if (capacities[t] < 0 || capacities[t] > MAX_BYTE_VALUE || size > capacities[t] || hidden < 0 ||
            hidden > std::max(0, size - 1)) {
            return false;
        }
        for (ColorType color : stacks[t]) {
            codes.push_back(static_cast<int>(color));
        }
    }
    // A colour's token is its place in this sorted list plus 1, so codes 3 and 7 become tokens 1
    // and 2. The binary search below needs the order.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (static_cast<int>(codes.size()) > MAX_BYTE_VALUE) {
        return false;
    }
    totals.assign(codes.size() + 1, 0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        totals[i + 1] = GameTotalOf(codes[i], colorTotals);
        if (totals[i + 1] <= 0) {
            return false;
        }
    }

    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&capacities](std::size_t a, std::size_t b) { return capacities[a] < capacities[b]; });
    caps.resize(count);
    offsets.resize(count);
    groupEnd.resize(count);
    int length = 0;
    // Each tube takes its capacity plus one byte: capacities 4, 4, 5 give offsets 0, 5, 10 and a
    // length of 16.
    for (std::size_t i = 0; i < count; ++i) {
        caps[i] = capacities[order[i]];
        offsets[i] = length;
        length += caps[i] + 1;
    }
    // Runs backwards so that the next tube's value is ready to copy. Capacities 4, 4, 5 give 2, 2,
    // 3.
    for (std::size_t i = count; i-- > 0;) {
        groupEnd[i] = i + 1 < count && caps[i + 1] == caps[i] ? groupEnd[i + 1] : static_cast<int>(i + 1);
    }
    std::string start(static_cast<std::size_t>(length), '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const ColorStack& stack = stacks[order[i]];
        const auto offset = static_cast<std::size_t>(offsets[i]);
        start[offset] = static_cast<char>(hiddenCounts.empty() ? 0 : hiddenCounts[order[i]]);
        for (std::size_t layer = 0; layer < stack.size(); ++layer) {
            const auto token = std::lower_bound(codes.begin(), codes.end(), static_cast<int>(stack[layer])) -
                               codes.begin() + 1;
            start[offset + 1 + layer] = static_cast<char>(token);
        }
    }
    tubes.assign(count, Tube{});
    Canonicalize(start);
    pending.push_back(std::move(start));
    return true;
}

void PourReachability::ReadTubes(const std::string& position) {
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        Tube& tube = tubes[t];
        // Read as unsigned, since tokens above 127 would be negative where char is signed.
        const auto* layers = reinterpret_cast<const unsigned char*>(position.data() + offsets[t] + 1);
        const int hidden = static_cast<unsigned char>(position[static_cast<std::size_t>(offsets[t])]);
        int size = 0;
        // The capacity bound matters for a full tube, which has no 0 of its own: the next byte
        // belongs to the following tube.
        while (size < caps[t] && layers[size] != 0) {
            ++size;
        }
        tube.size = size;
        tube.top = size > 0 ? layers[size - 1] : 0;
        int same = 0;
        while (same < size && layers[size - 1 - same] == tube.top) {
            ++same;
        }
        tube.oneColor = same == size;
        // With 4 layers, 2 hidden and the top 3 alike, only 2 can be poured.
        tube.run = std::min(same, size - hidden);
        tube.sorted = size == 0 || (tube.oneColor && size == totals[tube.top]);
    }
}

// Sorts the segments within each group of equal capacity. They have equal length, so offsets stay
// true, and each hidden byte travels with its layers.
void PourReachability::Canonicalize(std::string& position) const {
    const std::size_t count = caps.size();
    std::size_t begin = 0;
    while (begin < count) {
        const auto end = static_cast<std::size_t>(groupEnd[begin]);
        if (end - begin > 1) {
            const auto length = static_cast<std::size_t>(caps[begin] + 1);
            std::vector<std::string> segments;
            segments.reserve(end - begin);
            for (std::size_t t = begin; t < end; ++t) {
                segments.push_back(position.substr(static_cast<std::size_t>(offsets[t]), length));
            }
            std::sort(segments.begin(), segments.end());
            for (std::size_t t = begin; t < end; ++t) {
                position.replace(static_cast<std::size_t>(offsets[t]), length, segments[t - begin]);
            }
        }
        begin = end;
    }
}

// Scans the string itself rather than `tubes`, which still describes the parent while a child is
// tested. A colour with total 4 split 2 and 2 over two tubes is not sorted.
bool PourReachability::IsSortedPosition(const std::string& position) const {
    for (std::size_t t = 0; t < caps.size(); ++t) {
        const auto* layers = reinterpret_cast<const unsigned char*>(position.data() + offsets[t] + 1);
        int size = 0;
        while (size < caps[t] && layers[size] != 0) {
            if (layers[size] != layers[0]) {
                return false;
            }
            ++size;
        }
        if (size > 0 && size != totals[layers[0]]) {
            return false;
        }
    }
    return true;
}

// The lookup comes before the budget test, so meeting a known position never ends the search, even
// with the budget full.
bool PourReachability::Enter(const std::string& position) {
    if (visited.count(position) != 0) {
        return false;
    }
    if (visited.size() >= budget) {
        budgetReached = true;
        return false;
    }
    visited.insert(position);
    return true;
}
