// The hint search and the shortening of its answer. The search runs on a packed mirror of the
// working stacks whose keys compare exactly as the string keys of GetMapString do, so it visits
// the same positions in the same order and gives the same answer, without building strings.
#include "puzzle/Model_NextStepSolver.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "engine/core/Log.h"

namespace {

// A stack's top run: the layers equal to its top layer, counted from the top.
int TopRunLength(const Model_NextStepSolver::ColorStack& stack) {
    int run = 0;
    for (auto it = stack.rbegin(); it != stack.rend() && *it == stack.back(); ++it) {
        ++run;
    }
    return run;
}

}  // namespace

Model_NextStepSolver::Model_NextStepSolver() {
    moveActionList.reserve(DFS_MAX_DEEP + 2);
}

bool Model_NextStepSolver::Solve(std::vector<ColorStack> containerStackList,
                                 std::vector<int> containerCapacityList,
                                 std::vector<int> contentColorTypeList) {
    SetContainerStateMap(std::move(containerStackList));
    SetContainerCapacityList(std::move(containerCapacityList));
    SetContentColorTypeList(std::move(contentColorTypeList));
    result.reset();
    ClearVisitedMapDict();
    moveActionList.clear();
    const bool solved = SolveWithDFS(0);
    if (solved && !moveActionList.empty()) {
        SimplifySolveResult(moveActionList);
        if (!moveActionList.empty()) {
            result = SolveResult{moveActionList.back().from, moveActionList.back().to};
        }
    }
    return solved;
}

void Model_NextStepSolver::ClearVisitedMapDict() {
    visitedMapDict.Reset(visitedMapDict.KeyWords());
    keyCaps.clear();
    keyColors.clear();
    keyTokenBits = 0;
}

// ---- The steps on the working stacks ----

std::string Model_NextStepSolver::GetMapString() const {
    std::string key;
    for (std::size_t tube = 0; tube < containerStateMap.size(); ++tube) {
        const ColorStack& stack = containerStateMap[tube];
        const int capacity = tube < containerCapacityList.size() ? containerCapacityList[tube] : 0;
        for (int free = capacity - static_cast<int>(stack.size()); free > 0; --free) {
            key += "0 ";
        }
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            key += std::to_string(static_cast<int>(*it));
            key += ' ';
        }
    }
    return key;
}

bool Model_NextStepSolver::IsStackColorSame(const ColorStack& stack) const {
    return std::all_of(stack.begin(), stack.end(),
                       [&stack](ColorType color) { return color == stack.back(); });
}

bool Model_NextStepSolver::IsContainerSortedFinish() const {
    for (const ColorStack& stack : containerStateMap) {
        if (stack.empty()) {
            continue;
        }
        if (!IsStackColorSame(stack) || static_cast<int>(stack.size()) < GetContentTotalCount(stack.back())) {
            return false;
        }
    }
    return true;
}

int Model_NextStepSolver::GetStackCapacity(const ColorStack& stack) const {
    if (containerStateMap.empty() || &stack < containerStateMap.data() ||
        &stack >= containerStateMap.data() + containerStateMap.size()) {
        return 0;
    }
    const auto tube = static_cast<std::size_t>(&stack - containerStateMap.data());
    return tube < containerCapacityList.size() ? containerCapacityList[tube] : 0;
}

int Model_NextStepSolver::GetContentTotalCount(ColorType color) const {
    const int code = static_cast<int>(color);
    if (code < 0 || code >= static_cast<int>(contentColorTypeList.size())) {
        return 0;
    }
    return contentColorTypeList[static_cast<std::size_t>(code)];
}

bool Model_NextStepSolver::TryTransfer(ColorStack& fromStack, ColorStack& toStack, ColorType& transferType,
                                       int& transferNum) {
    transferType = ColorType::NULL_;
    transferNum = 0;
    const int capTo = GetStackCapacity(toStack);
    if (&fromStack == &toStack || fromStack.empty() || static_cast<int>(toStack.size()) >= capTo) {
        return false;
    }
    if (!toStack.empty()) {
        if (toStack.back() != fromStack.back()) {
            return false;
        }
    } else if (IsStackColorSame(fromStack)) {
        // A single-coloured tube only moves into an empty tube that fits its colour exactly:
        // all of it from a bigger tube, or a full smaller tube into a bigger one.
        const int k = static_cast<int>(fromStack.size());
        const int capFrom = GetStackCapacity(fromStack);
        if (capTo != GetContentTotalCount(fromStack.back())) {
            return false;
        }
        if (!((capFrom > capTo && k == capTo) || (k < capTo && k == capFrom))) {
            return false;
        }
    }
    const int run = TopRunLength(fromStack);
    // Whole runs only: the search never splits a run, although a player's pour may.
    if (capTo - static_cast<int>(toStack.size()) < run) {
        return false;
    }
    StackTransfer(fromStack, toStack, run);
    transferNum = run;
    transferType = toStack.back();
    return true;
}

void Model_NextStepSolver::StackTransfer(ColorStack& fromStack, ColorStack& toStack, int transferNum) {
    for (int i = 0; i < transferNum && !fromStack.empty(); ++i) {
        toStack.push_back(fromStack.back());
        fromStack.pop_back();
    }
}

bool Model_NextStepSolver::SolveWithDFS(int deep) {
    if (!PrepareSearch()) {
        return false;
    }
    // Entering the start position is the one step that Search leaves to its caller.
    const bool solved = visitedMapDict.Insert(currentKey.data(), deep) && Search(deep);
    if (visitedMapDict.Exhausted() && visitedMapDict.Count() < visitedMapDict.EntryBudget()) {
        Log::Warning("Hint solver: gave up after " + std::to_string(visitedMapDict.Count()) +
                     " positions, the most that fit in " + std::to_string(visitedMapDict.ByteBudget() >> 20) +
                     " MB; no hint");
    }
    WriteBackStacks();
    peakMemoryBytes = std::max(peakMemoryBytes, MemoryBytes());
    return solved;
}

// Walks the pours from the last back to the first. When a pour A (X -> Y) is followed, as the
// next pour out of Y, by a pour B (Y -> Z) of the same colour, and Z was not poured from in
// between, A's layers only passed through Y: B shrinks by A's layers and A goes straight to Z
// (or vanishes when Z is X).
void Model_NextStepSolver::SimplifySolveResult(std::vector<MoveAction>& list) {
    const int count = static_cast<int>(list.size());
    int tubes = static_cast<int>(containerStateMap.size());
    for (const MoveAction& action : list) {
        if (action.from < 0 || action.to < 0) {
            Log::Warning("Hint solver: a pour names a negative tube; the pours are left as they are");
            return;
        }
        tubes = std::max({tubes, action.from + 1, action.to + 1});
    }
    // The logs and marks are members so that their memory serves every request.
    if (popDataLogs.size() < static_cast<std::size_t>(tubes)) {
        popDataLogs.resize(static_cast<std::size_t>(tubes));
    }
    for (ContainerPopDataLog& log : popDataLogs) {
        log.indexesOfMoveAction.clear();
    }
    std::vector<ContainerPopDataLog>& logs = popDataLogs;
    std::vector<std::uint8_t>& deleted = deletedMoves;
    deleted.assign(static_cast<std::size_t>(count), 0);
    for (int p = 0; p < count; ++p) {
        MoveAction& a = list[static_cast<std::size_t>(p)];
        const int x = a.from;
        const int y = a.to;
        logs[static_cast<std::size_t>(x)].indexesOfMoveAction.push_back(p);
        std::vector<int>& logY = logs[static_cast<std::size_t>(y)].indexesOfMoveAction;
        if (logY.empty()) {
            continue;
        }
        const int q = logY.back();
        MoveAction& b = list[static_cast<std::size_t>(q)];
        if (a.color != b.color) {
            continue;
        }
        if (b.num < a.num) {
            Log::Warning(std::to_string(p) + " Transfer Move Error");
            break;
        }
        const int z = b.to;
        const std::vector<int>& logZ = logs[static_cast<std::size_t>(z)].indexesOfMoveAction;
        if (std::any_of(logZ.begin(), logZ.end(), [q, p](int e) { return q < e && e < p; })) {
            continue;
        }
        b.num -= a.num;
        if (x == z) {
            logs[static_cast<std::size_t>(x)].indexesOfMoveAction.pop_back();
            deleted[static_cast<std::size_t>(p)] = 1;
            if (b.num == 0) {
                Log::Warning(std::to_string(p) + " Transfer Move Error");
            }
        } else {
            a.to = z;
            if (b.num == 0) {
                deleted[static_cast<std::size_t>(q)] = 1;
                logY.pop_back();
            }
        }
    }
    for (int p = count - 1; p >= 0; --p) {
        if (deleted[static_cast<std::size_t>(p)] != 0) {
            list.erase(list.begin() + p);
        }
    }
}

// ---- The packed search ----

bool Model_NextStepSolver::PrepareSearch() {
    depthLimitReached = false;
    const auto tubes = containerStateMap.size();
    if (tubes != containerCapacityList.size()) {
        Log::Warning("Hint solver: " + std::to_string(tubes) + " tubes but " +
                     std::to_string(containerCapacityList.size()) + " capacities; no hint");
        return false;
    }
    if (tubes > static_cast<std::size_t>(MAX_CONTAINER_NUM)) {
        Log::Warning("Hint solver: " + std::to_string(tubes) + " tubes is more than " +
                     std::to_string(MAX_CONTAINER_NUM) + "; no hint");
        return false;
    }
    for (std::size_t t = 0; t < tubes; ++t) {
        const int capacity = containerCapacityList[t];
        if (capacity < 0 || capacity > MAX_CONTAINER_CAPACITY ||
            containerStateMap[t].size() > static_cast<std::size_t>(capacity)) {
            Log::Warning("Hint solver: tube " + std::to_string(t) + " holds " +
                         std::to_string(containerStateMap[t].size()) + " layers with capacity " +
                         std::to_string(capacity) + "; no hint");
            return false;
        }
    }

    tubeCount = static_cast<int>(tubes);
    BuildTokens();
    caps.assign(containerCapacityList.begin(), containerCapacityList.end());
    stride = std::max(1, caps.empty() ? 1 : *std::max_element(caps.begin(), caps.end()));
    cells.assign(static_cast<std::size_t>(tubeCount) * static_cast<std::size_t>(stride), 0);
    sizes.assign(tubes, 0);
    runs.assign(tubes, 0);
    tops.assign(tubes, 0);
    receiverOf.assign(tubes, NOT_RECEIVING);
    receiverMask.assign(colorOfToken.size(), 0);
    emptyMask = 0;
    nonEmptyMask = 0;
    sortedTube.assign(tubes, 1);
    unsortedCount = 0;
    bottomSlots.resize(tubes);
    int slots = 0;
    for (int t = 0; t < tubeCount; ++t) {
        slots += caps[static_cast<std::size_t>(t)];
        bottomSlots[static_cast<std::size_t>(t)] = slots - 1;
    }
    keyWords = std::max(1, (slots * tokenBits + 63) / 64);
    currentKey.assign(static_cast<std::size_t>(keyWords), 0);
    const std::size_t kinds = colorOfToken.size();

    totalsByToken.resize(kinds);
    for (std::size_t token = 0; token < kinds; ++token) {
        totalsByToken[token] = GetContentTotalCount(colorOfToken[token]);
    }
    for (int t = 0; t < tubeCount; ++t) {
        const ColorStack& stack = containerStateMap[static_cast<std::size_t>(t)];
        Token* tube = cells.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(stride);
        for (std::size_t layer = 0; layer < stack.size(); ++layer) {
            const Token token = TokenOf(stack[layer]);
            tube[layer] = token;
            ToggleToken(bottomSlots[static_cast<std::size_t>(t)] - static_cast<int>(layer), token);
        }
        sizes[static_cast<std::size_t>(t)] = static_cast<int>(stack.size());
        RefreshTube(t);
    }

    if (visitedMapDict.Count() == 0 || !SameKeyLayout()) {
        if (visitedMapDict.Count() != 0 || visitedMapDict.KeyWords() != keyWords) {
            visitedMapDict.Reset(keyWords);
        }
        keyCaps = caps;
        keyColors = colorOfToken;
        keyTokenBits = tokenBits;
    }
    return true;
}

// Token 0 is colour code 0; the other codes present get 1, 2, ... in ascending order, except
// that a position of ordinary codes (0-15) uses the codes themselves.
void Model_NextStepSolver::BuildTokens() {
    bool ordinary = true;
    for (const ColorStack& stack : containerStateMap) {
        for (ColorType color : stack) {
            const int code = static_cast<int>(color);
            ordinary = ordinary && code >= 0 && code < 16;
        }
    }
    colorOfToken.clear();
    ordinaryTokens = ordinary;
    if (ordinary) {
        for (int code = 0; code < 16; ++code) {
            colorOfToken.push_back(static_cast<ColorType>(code));
        }
    } else {
        for (const ColorStack& stack : containerStateMap) {
            for (ColorType color : stack) {
                if (color != ColorType::NULL_) {
                    colorOfToken.push_back(color);
                }
            }
        }
        std::sort(colorOfToken.begin(), colorOfToken.end());
        colorOfToken.erase(std::unique(colorOfToken.begin(), colorOfToken.end()), colorOfToken.end());
        colorOfToken.insert(colorOfToken.begin(), ColorType::NULL_);
    }
    const std::size_t kinds = colorOfToken.size();
    tokenBits = kinds <= 16 ? 4 : (kinds <= 256 ? 8 : 16);
}

Model_NextStepSolver::Token Model_NextStepSolver::TokenOf(ColorType color) const {
    if (ordinaryTokens) {
        return static_cast<Token>(color);
    }
    if (color == ColorType::NULL_) {
        return 0;
    }
    const auto it = std::lower_bound(colorOfToken.begin() + 1, colorOfToken.end(), color);
    return static_cast<Token>(it - colorOfToken.begin());
}

bool Model_NextStepSolver::SameKeyLayout() const {
    return keyTokenBits == tokenBits && keyCaps == caps && keyColors == colorOfToken &&
           visitedMapDict.KeyWords() == keyWords;
}

// Flips a token in or out of a key slot: a free slot holds token 0, so the same call puts a layer
// into a free slot and takes it out again.
void Model_NextStepSolver::ToggleToken(int slot, Token token) {
    const int bit = slot * tokenBits;
    currentKey[static_cast<std::size_t>(bit >> 6)] ^= static_cast<std::uint64_t>(token) << (bit & 63);
}

// The key of the position after moving the top `num` layers of `from` onto `to`, one at a time
// as StackTransfer does. Calling it again with the same sizes undoes it, and the move back
// (`to` onto `from`, after the move) flips the same slots. Slot order inside a tube is the
// string key's: free slots first, then the layers from the top, so layer b (from the bottom)
// sits b slots before the tube's last slot.
inline void Model_NextStepSolver::ToggleMoveInKey(int from, int to, int num) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    const Token* source = cells.data() + f * static_cast<std::size_t>(stride);
    const int fromSize = sizes[f];
    const int fromTopSlot = bottomSlots[f] - (fromSize - 1);
    const int toFreeSlot = bottomSlots[t] - sizes[t];
    const int bits = tokenBits;
    std::uint64_t* key = currentKey.data();
    for (int k = 0; k < num; ++k) {
        const auto token = static_cast<std::uint64_t>(source[fromSize - 1 - k]);
        const int out = (fromTopSlot + k) * bits;
        const int in = (toFreeSlot - k) * bits;
        key[out >> 6] ^= token << (out & 63);
        key[in >> 6] ^= token << (in & 63);
    }
}

inline void Model_NextStepSolver::SetTubeState(int tube, int size, int run) {
    const auto t = static_cast<std::size_t>(tube);
    const Token top =
        size > 0 ? cells[t * static_cast<std::size_t>(stride) + static_cast<std::size_t>(size - 1)] : 0;
    sizes[t] = size;
    runs[t] = run;
    tops[t] = top;
    const std::uint64_t tubeBit = std::uint64_t{1} << tube;
    nonEmptyMask = size > 0 ? (nonEmptyMask | tubeBit) : (nonEmptyMask & ~tubeBit);
    const int member = size >= caps[t] ? NOT_RECEIVING : (size == 0 ? EMPTY_RECEIVER : top);
    if (member != receiverOf[t]) {
        const std::uint64_t bit = std::uint64_t{1} << tube;
        if (receiverOf[t] == EMPTY_RECEIVER) {
            emptyMask &= ~bit;
        } else if (receiverOf[t] >= 0) {
            receiverMask[static_cast<std::size_t>(receiverOf[t])] &= ~bit;
        }
        if (member == EMPTY_RECEIVER) {
            emptyMask |= bit;
        } else if (member >= 0) {
            receiverMask[static_cast<std::size_t>(member)] |= bit;
        }
        receiverOf[t] = member;
    }
    const bool sorted = size == 0 || (run == size && size >= totalsByToken[top]);
    if (sorted != (sortedTube[t] != 0)) {
        unsortedCount += sorted ? -1 : 1;
        sortedTube[t] = sorted ? 1 : 0;
    }
}

void Model_NextStepSolver::RefreshTube(int tube) {
    const Token* layers = cells.data() + static_cast<std::size_t>(tube) * static_cast<std::size_t>(stride);
    const int size = sizes[static_cast<std::size_t>(tube)];
    int run = 0;
    if (size > 0) {
        run = 1;
        while (run < size && layers[size - 1 - run] == layers[size - 1]) {
            ++run;
        }
    }
    SetTubeState(tube, size, run);
}

// Moves `num` layers of one colour (a whole run, or the same layers back) one at a time, as
// StackTransfer does, keeping runs, masks and sorted flags; the key is ToggleMoveInKey's part.
inline void Model_NextStepSolver::MoveLayers(int from, int to, int num) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    Token* source = cells.data() + f * static_cast<std::size_t>(stride);
    Token* receiver = cells.data() + t * static_cast<std::size_t>(stride);
    const int fromSize = sizes[f];
    const int toSize = sizes[t];
    const Token moved = source[fromSize - 1];
    for (int k = 0; k < num; ++k) {
        receiver[toSize + k] = source[fromSize - 1 - k];
    }
    const int toRun = toSize > 0 && tops[t] == moved ? runs[t] + num : num;
    if (runs[f] > num) {
        SetTubeState(from, fromSize - num, runs[f] - num);
    } else {
        sizes[f] = fromSize - num;
        RefreshTube(from);
    }
    SetTubeState(to, toSize + num, toRun);
}

// The position has just been entered at `deep`. TryTransfer's refusals run on the packed arrays:
// the receivers worth trying are the tubes with room that show the source's top colour or are
// empty, taken from bit masks in ascending slot order, which is the order of the plain loop over
// all receivers. A child position already visited is refused on its key alone, before any layer
// moves. Every pour tried is undone before the next, so the masks and the values read for a
// source stay valid through the loop.
bool Model_NextStepSolver::Search(int deep) {
    if (deep > DFS_MAX_DEEP) {
        depthLimitReached = true;
        return false;
    }
    if (unsortedCount == 0) {
        return true;
    }
    for (std::uint64_t sources = nonEmptyMask; sources != 0; sources &= sources - 1) {
        const int from = std::countr_zero(sources);
        const Token top = tops[static_cast<std::size_t>(from)];
        std::uint64_t receivers = (receiverMask[top] | emptyMask) & ~(std::uint64_t{1} << from);
        if (receivers == 0) {
            continue;
        }
        const int fromSize = sizes[static_cast<std::size_t>(from)];
        const int run = runs[static_cast<std::size_t>(from)];
        const int capFrom = caps[static_cast<std::size_t>(from)];
        const bool singleColor = run == fromSize;
        const int total = totalsByToken[top];
        while (receivers != 0) {
            const int to = std::countr_zero(receivers);
            receivers &= receivers - 1;
            const int toSize = sizes[static_cast<std::size_t>(to)];
            const int capTo = caps[static_cast<std::size_t>(to)];
            if (toSize == 0 && singleColor &&
                (capTo != total || !((capFrom > capTo && run == capTo) || (run < capTo && run == capFrom)))) {
                continue;
            }
            if (capTo - toSize < run) {
                continue;
            }
            ToggleMoveInKey(from, to, run);
            if (!visitedMapDict.Insert(currentKey.data(), deep + 1)) {
                ToggleMoveInKey(from, to, run);
                if (visitedMapDict.Exhausted()) {
                    return false;
                }
                continue;
            }
            MoveLayers(from, to, run);
            if (Search(deep + 1)) {
                moveActionList.emplace_back(deep, from, to, run, colorOfToken[top]);
                return true;
            }
            ToggleMoveInKey(to, from, run);
            MoveLayers(to, from, run);
            if (visitedMapDict.Exhausted()) {
                return false;
            }
        }
    }
    return false;
}

void Model_NextStepSolver::WriteBackStacks() {
    for (int t = 0; t < tubeCount; ++t) {
        ColorStack& stack = containerStateMap[static_cast<std::size_t>(t)];
        const Token* layers = cells.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(stride);
        stack.resize(static_cast<std::size_t>(sizes[static_cast<std::size_t>(t)]));
        for (std::size_t layer = 0; layer < stack.size(); ++layer) {
            stack[layer] = colorOfToken[layers[layer]];
        }
    }
}

std::optional<int> Model_NextStepSolver::FirstDepthOf(std::string_view mapString) const {
    if (visitedMapDict.Count() == 0) {
        return std::nullopt;
    }
    int slots = 0;
    for (int capacity : keyCaps) {
        slots += capacity;
    }
    std::vector<std::uint64_t> key(static_cast<std::size_t>(visitedMapDict.KeyWords()), 0);
    int slot = 0;
    const char* cursor = mapString.data();
    const char* end = mapString.data() + mapString.size();
    while (cursor < end) {
        int code = 0;
        const auto [next, error] = std::from_chars(cursor, end, code);
        if (error != std::errc() || next >= end || *next != ' ' || slot >= slots) {
            return std::nullopt;
        }
        cursor = next + 1;
        Token token = 0;
        if (code != 0) {
            const auto color = static_cast<ColorType>(code);
            const auto it = std::lower_bound(keyColors.begin() + 1, keyColors.end(), color);
            if (it == keyColors.end() || *it != color) {
                return std::nullopt;
            }
            token = static_cast<Token>(it - keyColors.begin());
        }
        const int bit = slot * keyTokenBits;
        key[static_cast<std::size_t>(bit >> 6)] |= static_cast<std::uint64_t>(token) << (bit & 63);
        ++slot;
    }
    if (slot != slots) {
        return std::nullopt;
    }
    return visitedMapDict.Find(key.data());
}

std::size_t Model_NextStepSolver::MemoryBytes() const {
    return visitedMapDict.MemoryBytes() + cells.capacity() * sizeof(Token) +
           currentKey.capacity() * sizeof(std::uint64_t) +
           (sizes.capacity() + caps.capacity() + runs.capacity() + tops.capacity() / 2 +
            receiverOf.capacity() + receiverMask.capacity() * 2 + bottomSlots.capacity() +
            totalsByToken.capacity() + keyCaps.capacity()) *
               sizeof(int) +
           (colorOfToken.capacity() + keyColors.capacity()) * sizeof(ColorType) +
           moveActionList.capacity() * sizeof(MoveAction);
}

std::size_t Model_NextStepSolver::PeakMemoryBytes() const {
    return std::max(peakMemoryBytes,
                    visitedMapDict.PeakMemoryBytes() + (MemoryBytes() - visitedMapDict.MemoryBytes()));
}
