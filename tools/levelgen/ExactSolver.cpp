// A* over canonical positions with a bucket queue; ties go to the deepest position first.
#include "tools/levelgen/ExactSolver.h"

#include <algorithm>
#include <numeric>

namespace {

// Doubles as the start node's parent, which ends the walk in Reconstruct, and as "no goal yet" in
// Solve.
constexpr std::uint32_t NO_PARENT = 0xFFFFFFFFu;

// Stable order of slots by capacity: the search keeps equal capacities side by side.
std::vector<int> CapacityOrder(const PourBoard& board) {
    // Entry i is the start slot that moves to sorted slot i: capacities 5, 4, 5 give 1, 0, 2.
    // Reset, Solve and Reconstruct each compute this order and must get the same one, or codes
    // would land in tubes of another capacity.
    std::vector<int> order(board.TubeCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&board](int a, int b) { return board.Capacity(a) < board.Capacity(b); });
    return order;
}

}  // namespace

int ExactSolver::LowerBound(const PourBoard& board) {
    std::array<int, PourBoard::MAX_COLOR + 1> runs{};
    std::array<bool, PourBoard::MAX_COLOR + 1> atBottom{};
    for (int t = 0; t < board.TubeCount(); ++t) {
        const int count = board.LayerCount(t);
        if (count == 0) {
            continue;
        }
        atBottom[board.Layer(t, 0)] = true;
        for (int k = 0; k < count; ++k) {
            // A run starts at the bottom layer or wherever the colour changes, so a tube holding
            // 1, 1, 2, 1 from the bottom adds two runs of colour 1 and one of colour 2.
            if (k == 0 || board.Layer(t, k) != board.Layer(t, k - 1)) {
                ++runs[board.Layer(t, k)];
            }
        }
    }
    int bound = 0;
    for (int c = 1; c <= PourBoard::MAX_COLOR; ++c) {
        if (runs[c] > 0) {
            // Three runs with one at a bottom need at least 2 pours; three runs with none at a
            // bottom need 3. Colours that are absent add nothing.
            bound += runs[c] - 1 + (atBottom[c] ? 0 : 1);
        }
    }
    return bound;
}

// Drops all that an earlier search stored, so one solver can take many boards. It must run before
// the other methods, which read tubeCount and shape. The table size has to stay a power of two
// because FindSlot masks with size - 1.
void ExactSolver::Reset(const PourBoard& start) {
    const std::vector<int> order = CapacityOrder(start);
    shape = PourBoard();
    shape.tubeCount = start.tubeCount;
    shape.totals = start.totals;
    for (int t = 0; t < start.tubeCount; ++t) {
        shape.capacity[t] = start.capacity[order[t]];
    }
    tubeCount = start.tubeCount;
    arena.clear();
    nodes.clear();
    table.assign(1024, 0);
}

// Relies on Reset having put equal capacities side by side. Only codes within a group move:
// capacities 4, 4, 5 with codes 9, 3, 7 become 3, 9, 7.
void ExactSolver::Canonicalize(PourBoard& board) const {
    int begin = 0;
    while (begin < tubeCount) {
        int end = begin + 1;
        while (end < tubeCount && board.capacity[end] == board.capacity[begin]) {
            ++end;
        }
        // Insertion sort: the groups are short and a pour disturbs at most two entries.
        for (int i = begin + 1; i < end; ++i) {
            const std::uint32_t code = board.tubes[i];
            int j = i - 1;
            while (j >= begin && board.tubes[j] > code) {
                board.tubes[j + 1] = board.tubes[j];
                --j;
            }
            board.tubes[j + 1] = code;
        }
        begin = end;
    }
}

// The result depends on slot order, so boards must be canonicalized first. Two positions sharing a
// hash do no harm, since FindSlot compares the codes themselves.
std::uint64_t ExactSolver::Hash(const std::uint32_t* codes) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (int t = 0; t < tubeCount; ++t) {
        hash ^= codes[t];
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    return hash;
}

// Linear probing that ends at a match or a free slot. It would loop forever on a full table, which
// Store prevents by growing it in time.
std::size_t ExactSolver::FindSlot(const std::uint32_t* codes, std::uint64_t hash) const {
    const std::size_t mask = table.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (table[slot] != 0) {
        const std::uint32_t* stored = arena.data() + static_cast<std::size_t>(table[slot] - 1) * tubeCount;
        if (std::equal(codes, codes + tubeCount, stored)) {
            return slot;
        }
        slot = (slot + 1) & mask;
    }
    return slot;
}

void ExactSolver::GrowTable() {
    std::vector<std::uint32_t> old = std::move(table);
    table.assign(old.size() * 2, 0);
    for (std::uint32_t entry : old) {
        if (entry != 0) {
            const std::uint32_t* codes = arena.data() + static_cast<std::size_t>(entry - 1) * tubeCount;
            // Slots depend on the table size, so each entry is placed anew; the hash is not stored
            // and is worked out again from the arena.
            table[FindSlot(codes, Hash(codes))] = entry;
        }
    }
}

// `slot` must come from FindSlot for these same codes with no Store in between, since growing the
// table moves the slots. The returned index stays valid, as nodes are never removed during a
// search.
std::uint32_t ExactSolver::Store(const PourBoard& board, std::uint32_t parent, int g, std::size_t slot) {
    const auto index = static_cast<std::uint32_t>(nodes.size());
    arena.insert(arena.end(), board.tubes.begin(), board.tubes.begin() + tubeCount);
    nodes.push_back(
        {parent, static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(LowerBound(board)), false});
    table[slot] = index + 1;
    // Keeps the table at most half full: with 1024 slots, the 513th position doubles it.
    if (nodes.size() * 2 > table.size()) {
        GrowTable();
    }
    return index;
}

void ExactSolver::LoadBoard(std::uint32_t node, PourBoard& board) const {
    board = shape;
    const std::uint32_t* codes = arena.data() + static_cast<std::size_t>(node) * tubeCount;
    std::copy(codes, codes + tubeCount, board.tubes.begin());
}

ExactSolver::Result ExactSolver::Solve(const PourBoard& start) {
    Result result;
    Reset(start);
    const std::vector<int> order = CapacityOrder(start);
    PourBoard board = shape;
    for (int t = 0; t < tubeCount; ++t) {
        board.tubes[t] = start.tubes[order[t]];
    }
    Canonicalize(board);
    const std::uint64_t startHash = Hash(board.tubes.data());
    // The start becomes node 0, which the bucket setup below counts on.
    Store(board, NO_PARENT, 0, FindSlot(board.tubes.data(), startHash));
    if (board.IsSolved()) {
        result.outcome = Outcome::SOLVED;
        result.positionsStored = 1;
        return result;
    }

    // Bucket queue by f = g + h; within a bucket the newest entry comes first.
    std::vector<std::vector<std::uint32_t>> buckets(256);
    buckets[nodes[0].h].push_back(0);
    std::uint32_t goal = NO_PARENT;
    PourBoard child;
    for (std::size_t f = nodes[0].h; f < buckets.size() && goal == NO_PARENT; ++f) {
        while (!buckets[f].empty() && goal == NO_PARENT) {
            const std::uint32_t current = buckets[f].back();
            buckets[f].pop_back();
            Node& node = nodes[current];
            // A position reached again by a shorter way is pushed a second time and its old entry
            // stays behind. With h 3, a drop in g from 6 to 5 adds it to bucket 8, and the
            // leftover in bucket 9 is skipped here.
            if (node.closed || node.g + node.h != static_cast<int>(f)) {
                continue;
            }
            node.closed = true;
            // Copied out now because Store may reallocate `nodes`, after which the reference
            // `node` is no longer valid.
            const int g = node.g + 1;
            LoadBoard(current, board);
            for (int from = 0; from < tubeCount && goal == NO_PARENT; ++from) {
                bool emptyTried[PourBoard::MAX_CAPACITY + 1] = {};
                for (int to = 0; to < tubeCount; ++to) {
                    const int num = board.PourAmount(from, to);
                    if (num == 0 || board.IsPointless(from, to)) {
                        continue;
                    }
                    // Empty tubes of one capacity are interchangeable: one stands for all.
                    if (board.tubes[to] == 0) {
                        if (emptyTried[board.capacity[to]]) {
                            continue;
                        }
                        emptyTried[board.capacity[to]] = true;
                    }
                    child = board;
                    child.Apply({from, to, num});
                    Canonicalize(child);
                    const std::uint64_t hash = Hash(child.tubes.data());
                    const std::size_t slot = FindSlot(child.tubes.data(), hash);
                    std::uint32_t index;
                    if (table[slot] != 0) {
                        index = table[slot] - 1;
                        Node& seen = nodes[index];
                        // A closed position already has its smallest g, because the bound falls by
                        // at most one per pour; it never needs reopening.
                        if (seen.closed || seen.g <= g) {
                            continue;
                        }
                        seen.g = static_cast<std::uint8_t>(g);
                        seen.parent = current;
                    } else {
                        // Only new positions count against the budget. The depth limit keeps g
                        // within its one-byte field.
                        if (nodes.size() >= maxPositions || g > 250) {
                            result.outcome = Outcome::GAVE_UP;
                            result.positionsStored = nodes.size();
                            return result;
                        }
                        index = Store(child, current, g, slot);
                    }
                    if (nodes[index].h == 0) {
                        // h is 0 only on a sorted position, and every open position has f >= g.
                        goal = index;
                        // Leaves the innermost loop only; the goal checks in the three outer loops
                        // end the rest.
                        break;
                    }
                    // Never below the current f: from g 3 and h 4, a child has g 4 and h at least
                    // 3, so no bucket already passed gets new entries.
                    const std::size_t childF = static_cast<std::size_t>(g) + nodes[index].h;
                    if (childF >= buckets.size()) {
                        buckets.resize(childF + 1);
                    }
                    buckets[childF].push_back(index);
                }
            }
        }
    }
    result.positionsStored = nodes.size();
    // The buckets ran dry without a goal; running out of budget has already returned above.
    if (goal == NO_PARENT) {
        result.outcome = Outcome::UNSOLVABLE;
        return result;
    }
    result.outcome = Outcome::SOLVED;
    result.pours = Reconstruct(start, goal);
    return result;
}

// Nodes keep their parent but not the pour, since canonical sorting shuffles the slots. The pours
// are therefore found again by trial.
std::vector<PourBoard::Pour> ExactSolver::Reconstruct(const PourBoard& start, std::uint32_t goal) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t node = goal; node != NO_PARENT; node = nodes[node].parent) {
        chain.push_back(node);
    }
    std::reverse(chain.begin(), chain.end());

    // Replays the chain on the start position in its own slot order: at each step the pour
    // whose canonical result is the next stored position.
    const std::vector<int> order = CapacityOrder(start);
    std::vector<PourBoard::Pour> pours;
    PourBoard real = start;
    PourBoard probe;
    // Starts at 1 because chain[0] is the start itself: four positions give three pours.
    for (std::size_t step = 1; step < chain.size(); ++step) {
        const std::uint32_t* want = arena.data() + static_cast<std::size_t>(chain[step]) * tubeCount;
        for (const PourBoard::Pour& pour : real.LegalPours()) {
            PourBoard next = real;
            next.Apply(pour);
            probe = shape;
            for (int t = 0; t < tubeCount; ++t) {
                // `real` stays in the caller's slot order, while the copy to compare goes through
                // the same capacity order and sorting as the stored codes.
                probe.tubes[t] = next.tubes[order[t]];
            }
            Canonicalize(probe);
            // Several pours may lead to this position up to tube order; the first one found
            // serves, as the rest of the chain can be followed from it.
            if (std::equal(want, want + tubeCount, probe.tubes.begin())) {
                pours.push_back(pour);
                real = next;
                break;
            }
        }
    }
    return pours;
}
