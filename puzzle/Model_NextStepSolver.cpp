// The hint search and the shortening of its answer. The search runs on a packed mirror of the
// working stacks whose keys compare exactly as the string keys of GetMapString do, so it visits
// the same positions in the same order and gives the same answer, without building strings.
#include "puzzle/Model_NextStepSolver.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"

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
    const bool solved = Search(deep);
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
    std::vector<ContainerPopDataLog> logs(static_cast<std::size_t>(tubes));
    std::vector<bool> deleted(static_cast<std::size_t>(count), false);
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
            deleted[static_cast<std::size_t>(p)] = true;
            if (b.num == 0) {
                Log::Warning(std::to_string(p) + " Transfer Move Error");
            }
        } else {
            a.to = z;
            if (b.num == 0) {
                deleted[static_cast<std::size_t>(q)] = true;
                logY.pop_back();
            }
        }
    }
    for (int p = count - 1; p >= 0; --p) {
        if (deleted[static_cast<std::size_t>(p)]) {
            list.erase(list.begin() + p);
        }
    }
}

// ---- The packed search ----

bool Model_NextStepSolver::PrepareSearch() {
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
    sortedTube.assign(tubes, 1);
    unsortedCount = 0;
    slotOffsets.resize(tubes);
    int slots = 0;
    for (int t = 0; t < tubeCount; ++t) {
        slotOffsets[static_cast<std::size_t>(t)] = slots;
        slots += caps[static_cast<std::size_t>(t)];
    }
    keyWords = std::max(1, (slots * tokenBits + 63) / 64);
    currentKey.assign(static_cast<std::size_t>(keyWords), 0);

    totalsByToken.resize(colorOfToken.size());
    for (std::size_t token = 0; token < colorOfToken.size(); ++token) {
        totalsByToken[token] = GetContentTotalCount(colorOfToken[token]);
    }
    for (int t = 0; t < tubeCount; ++t) {
        const ColorStack& stack = containerStateMap[static_cast<std::size_t>(t)];
        Token* tube = cells.data() + static_cast<std::size_t>(t) * static_cast<std::size_t>(stride);
        for (std::size_t layer = 0; layer < stack.size(); ++layer) {
            const ColorType color = stack[layer];
            Token token = 0;
            if (color != ColorType::NULL_) {
                const auto it = std::lower_bound(colorOfToken.begin() + 1, colorOfToken.end(), color);
                token = static_cast<Token>(it - colorOfToken.begin());
            }
            tube[layer] = token;
            SetKeyToken(t, static_cast<int>(layer), token);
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
    colorOfToken.clear();
    bool ordinary = true;
    for (const ColorStack& stack : containerStateMap) {
        for (ColorType color : stack) {
            const int code = static_cast<int>(color);
            ordinary = ordinary && code >= 0 && code < 16;
            if (code != 0) {
                colorOfToken.push_back(color);
            }
        }
    }
    if (ordinary) {
        colorOfToken.resize(16);
        for (int code = 0; code < 16; ++code) {
            colorOfToken[static_cast<std::size_t>(code)] = static_cast<ColorType>(code);
        }
    } else {
        std::sort(colorOfToken.begin(), colorOfToken.end());
        colorOfToken.erase(std::unique(colorOfToken.begin(), colorOfToken.end()), colorOfToken.end());
        colorOfToken.insert(colorOfToken.begin(), ColorType::NULL_);
    }
    const std::size_t kinds = colorOfToken.size();
    tokenBits = kinds <= 16 ? 4 : (kinds <= 256 ? 8 : 16);
}

bool Model_NextStepSolver::SameKeyLayout() const {
    return keyTokenBits == tokenBits && keyCaps == caps && keyColors == colorOfToken &&
           visitedMapDict.KeyWords() == keyWords;
}

// Slot order inside a tube is the string key's: free slots first, then the layers from the top,
// so layer `layer` (counted from the bottom) sits at slot capacity - 1 - layer.
void Model_NextStepSolver::SetKeyToken(int tube, int layer, Token token) {
    const auto t = static_cast<std::size_t>(tube);
    const int slot = slotOffsets[t] + caps[t] - 1 - layer;
    const int bit = slot * tokenBits;
    const int shift = bit & 63;
    const std::uint64_t mask = ((std::uint64_t{1} << tokenBits) - 1) << shift;
    std::uint64_t& word = currentKey[static_cast<std::size_t>(bit >> 6)];
    word = (word & ~mask) | (static_cast<std::uint64_t>(token) << shift);
}

void Model_NextStepSolver::RefreshTube(int tube) {
    const auto t = static_cast<std::size_t>(tube);
    const Token* layers = cells.data() + t * static_cast<std::size_t>(stride);
    const int size = sizes[t];
    int run = 0;
    bool sorted = true;
    if (size > 0) {
        const Token top = layers[size - 1];
        run = 1;
        while (run < size && layers[size - 1 - run] == top) {
            ++run;
        }
        sorted = run == size && size >= totalsByToken[top];
    }
    runs[t] = run;
    if (sorted != (sortedTube[t] != 0)) {
        unsortedCount += sorted ? -1 : 1;
        sortedTube[t] = sorted ? 1 : 0;
    }
}

// The same refusals, in the same order, as TryTransfer.
bool Model_NextStepSolver::TryPour(int from, int to, int& num) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    const int fromSize = sizes[f];
    const int toSize = sizes[t];
    const int capTo = caps[t];
    if (from == to || fromSize == 0 || toSize >= capTo) {
        return false;
    }
    const Token top = cells[f * static_cast<std::size_t>(stride) + static_cast<std::size_t>(fromSize - 1)];
    const int run = runs[f];
    if (toSize > 0) {
        if (cells[t * static_cast<std::size_t>(stride) + static_cast<std::size_t>(toSize - 1)] != top) {
            return false;
        }
    } else if (run == fromSize) {
        const int capFrom = caps[f];
        if (capTo != totalsByToken[top]) {
            return false;
        }
        if (!((capFrom > capTo && run == capTo) || (run < capTo && run == capFrom))) {
            return false;
        }
    }
    if (capTo - toSize < run) {
        return false;
    }
    Pour(from, to, run);
    num = run;
    return true;
}

// Moves one layer at a time, as StackTransfer does, keeping the key, runs and sorted flags.
void Model_NextStepSolver::Pour(int from, int to, int num) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    Token* source = cells.data() + f * static_cast<std::size_t>(stride);
    Token* receiver = cells.data() + t * static_cast<std::size_t>(stride);
    const int fromSize = sizes[f];
    const int toSize = sizes[t];
    for (int k = 0; k < num; ++k) {
        const Token token = source[fromSize - 1 - k];
        receiver[toSize + k] = token;
        SetKeyToken(to, toSize + k, token);
        SetKeyToken(from, fromSize - 1 - k, 0);
    }
    sizes[f] = fromSize - num;
    sizes[t] = toSize + num;
    RefreshTube(from);
    RefreshTube(to);
}

bool Model_NextStepSolver::Search(int deep) {
    if (!visitedMapDict.Insert(currentKey.data(), deep)) {
        return false;
    }
    if (deep > DFS_MAX_DEEP) {
        return false;
    }
    if (unsortedCount == 0) {
        return true;
    }
    for (int from = 0; from < tubeCount; ++from) {
        if (sizes[static_cast<std::size_t>(from)] == 0) {
            continue;
        }
        for (int to = 0; to < tubeCount; ++to) {
            int num = 0;
            if (!TryPour(from, to, num)) {
                continue;
            }
            const auto t = static_cast<std::size_t>(to);
            const ColorType moved = colorOfToken[cells[t * static_cast<std::size_t>(stride) +
                                                       static_cast<std::size_t>(sizes[t] - 1)]];
            if (Search(deep + 1)) {
                moveActionList.emplace_back(deep, from, to, num, moved);
                return true;
            }
            Pour(to, from, num);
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
           (sizes.capacity() + caps.capacity() + runs.capacity() + slotOffsets.capacity() +
            totalsByToken.capacity() + keyCaps.capacity()) *
               sizeof(int) +
           (colorOfToken.capacity() + keyColors.capacity()) * sizeof(ColorType) +
           moveActionList.capacity() * sizeof(MoveAction);
}

std::size_t Model_NextStepSolver::PeakMemoryBytes() const {
    return std::max(peakMemoryBytes,
                    visitedMapDict.PeakMemoryBytes() + (MemoryBytes() - visitedMapDict.MemoryBytes()));
}
