// The hint solver: the working position, the depth-first search for pours that sort it, and the
// shortening of the pours found. NextStepSolverMgr turns a request into Solve and an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "puzzle/Model_MapInfo.h"
#include "puzzle/PositionKeyTable.h"

class Model_NextStepSolver : public Singleton<Model_NextStepSolver> {
public:
    using ColorType = Model_MapInfo::ColorType;
    // One tube's layers, bottom first: back() is the top layer.
    using ColorStack = std::vector<ColorType>;

    // The deepest search level that is still expanded.
    static constexpr int DFS_MAX_DEEP = 100;
    // Positions beyond these sizes are refused (no solution, with a warning): shipped levels stay
    // far below them. The search keeps sets of tubes in 64-bit masks.
    static constexpr int MAX_CONTAINER_NUM = 64;
    static constexpr int MAX_CONTAINER_CAPACITY = 64;

    // One pour of a solution; `deep` is the search depth it was made at (0 for the first pour).
    struct MoveAction {
        int deep = 0;
        int from = 0;
        int to = 0;
        int num = 0;
        ColorType color = ColorType::NULL_;

        MoveAction(int deep, int from, int to, int num, ColorType color)
            : deep(deep), from(from), to(to), num(num), color(color) {}
        bool operator==(const MoveAction&) const = default;
    };

    // For one tube while shortening: the list positions of the pours out of it, in visiting order.
    struct ContainerPopDataLog {
        std::vector<int> indexesOfMoveAction;
    };

    // A hint: slot indices of the tubes, in the level's tube order.
    struct SolveResult {
        int fromIndex = 0;
        int toIndex = 0;
        bool operator==(const SolveResult&) const = default;
        // How the message trace shows a hint.
        std::string TraceText() const { return std::to_string(fromIndex) + " -> " + std::to_string(toIndex); }
    };

    // Public so that tools can run solvers side by side; the game uses Instance().
    Model_NextStepSolver();

    // One hint request without the message bus, the whole of it:
    //  - the three lists become the working state (stacks bottom first, top layer last; one
    //    capacity per stack; colour totals indexed by colour code, as the level arrangement's
    //    colour list); `Result()` becomes none; the visited positions and the pours are cleared;
    //  - the search runs from depth 0 (true colours: the caller passes hidden layers as they are);
    //  - when solved with at least one pour, the pours are shortened and `Result()` is the first
    //    pour of the shortened list.
    // Returns whether the position is solved within the limits. Solved with `Result()` none means
    // it was already sorted. `MoveActionList()` then holds the shortened pours, last pour first
    // (its back() is the first pour to make); `PositionsEntered()` counts the positions searched.
    // A malformed position (counts of stacks and capacities differ, a stack over its capacity,
    // sizes beyond the limits above) is refused with a warning: returns false. So is a search
    // that outgrows its memory budget (see SetSearchByteBudget), which real levels never reach.
    bool Solve(std::vector<ColorStack> containerStackList, std::vector<int> containerCapacityList,
               std::vector<int> contentColorTypeList);

    // Working state. The search changes the stacks in place and restores them as it backs out;
    // after a solved search they hold the sorted position it reached.
    const std::vector<ColorStack>& ContainerStateMap() const { return containerStateMap; }
    std::vector<ColorStack>& ContainerStateMap() { return containerStateMap; }
    void SetContainerStateMap(std::vector<ColorStack> value) { containerStateMap = std::move(value); }
    const std::vector<int>& ContainerCapacityList() const { return containerCapacityList; }
    void SetContainerCapacityList(std::vector<int> value) { containerCapacityList = std::move(value); }
    const std::vector<int>& ContentColorTypeList() const { return contentColorTypeList; }
    void SetContentColorTypeList(std::vector<int> value) { contentColorTypeList = std::move(value); }
    // Every position entered since the last clear, with the depth it was first entered at. The
    // keys are packed forms of GetMapString: look one up with FirstDepthOf.
    const PositionKeyTable& VisitedMapDict() const { return visitedMapDict; }
    void ClearVisitedMapDict();
    const std::vector<MoveAction>& MoveActionList() const { return moveActionList; }
    std::vector<MoveAction>& MoveActionList() { return moveActionList; }
    void SetMoveActionList(std::vector<MoveAction> value) { moveActionList = std::move(value); }
    const std::optional<SolveResult>& Result() const { return result; }
    void SetResult(std::optional<SolveResult> value) { result = value; }

    // Search steps.
    // The position key: per tube in slot order, "0 " per free slot, then each layer's colour code
    // and a blank, top layer first.
    std::string GetMapString() const;
    bool IsStackColorSame(const ColorStack& stack) const;
    bool IsContainerSortedFinish() const;
    // The capacity of the tube `stack` is (found by identity in the working state); 0 for a
    // stack that is not one of them.
    int GetStackCapacity(const ColorStack& stack) const;
    // The level's total of `color`; 0 for a code the totals do not cover.
    int GetContentTotalCount(ColorType color) const;
    // Applies the pour on success; `transferType` is then the receiver's new top colour.
    bool TryTransfer(ColorStack& fromStack, ColorStack& toStack, ColorType& transferType, int& transferNum);
    void StackTransfer(ColorStack& fromStack, ColorStack& toStack, int transferNum);
    bool SolveWithDFS(int deep);
    // Shortens `list` (last pour first) in place; see the .cpp for the rules.
    void SimplifySolveResult(std::vector<MoveAction>& list);

    // The search stops, without a solution, when its visited positions would need more memory
    // than `bytes` (PositionKeyTable::DEFAULT_BYTE_BUDGET unless set): a position from a shipped
    // level needs a few thousand positions at most, while a broken or contrived one can reach
    // many millions. SearchBudgetExhausted() tells whether the last search stopped so.
    void SetSearchByteBudget(std::size_t bytes) { visitedMapDict.SetByteBudget(bytes); }
    // The search also stops, without a solution and without a warning, once it has entered
    // `positions` positions (no limit unless set): a bound that gives the same answer on every
    // machine, for checks that must not hold up play.
    void SetSearchPositionBudget(std::size_t positions) { visitedMapDict.SetEntryBudget(positions); }
    bool SearchBudgetExhausted() const { return visitedMapDict.Exhausted(); }
    // Whether the last search reached a position deeper than DFS_MAX_DEEP: it then did not look
    // beyond it, so a search without a solution has not shown that none exists.
    bool DepthLimitReached() const { return depthLimitReached; }

    // The depth a position (given as its GetMapString form) was first entered at, if it was.
    std::optional<int> FirstDepthOf(std::string_view mapString) const;
    // Positions entered since the last clear of the visited positions.
    std::size_t PositionsEntered() const { return visitedMapDict.Count(); }
    // Bytes held by the search's own structures now, and the most held at once so far.
    std::size_t MemoryBytes() const;
    std::size_t PeakMemoryBytes() const;

private:
    using Token = std::uint16_t;

    bool PrepareSearch();
    void BuildTokens();
    Token TokenOf(ColorType color) const;
    bool SameKeyLayout() const;
    void ToggleToken(int slot, Token token);
    void ToggleMoveInKey(int from, int to, int num);
    void RefreshTube(int tube);
    void SetTubeState(int tube, int size, int run);
    void MoveLayers(int from, int to, int num);
    bool Search(int deep);
    void WriteBackStacks();

    std::vector<ColorStack> containerStateMap;
    std::vector<int> containerCapacityList;
    std::vector<int> contentColorTypeList;
    PositionKeyTable visitedMapDict;
    std::vector<MoveAction> moveActionList;
    std::optional<SolveResult> result;

    // The search's mirror of the working state. Layer values become small tokens (token 0 is
    // colour code 0, which a free slot shares, exactly as in the string key); a position's key is
    // the token of every slot in string-key order, `tokenBits` bits each, packed into words. A
    // layer's slot never moves while it sits in a tube, so a pour rewrites only its own layers.
    int tubeCount = 0;
    int stride = 0;
    int tokenBits = 4;
    bool ordinaryTokens = true;  // tokens are the colour codes themselves
    int keyWords = 1;
    int unsortedCount = 0;
    std::vector<Token> cells;  // tube t's layers at [t * stride, t * stride + size), bottom first
    std::vector<int> sizes;
    std::vector<int> caps;
    std::vector<int> runs;    // length of the top run of one colour
    std::vector<Token> tops;  // top layer; meaningful only while the tube holds layers
    // Tubes with room, as bit masks by slot: empty ones, and by the token of their top layer.
    // `receiverOf` says which mask holds a tube (a token, or one of the two values below).
    static constexpr int NOT_RECEIVING = -1;
    static constexpr int EMPTY_RECEIVER = -2;
    std::vector<int> receiverOf;
    std::vector<std::uint64_t> receiverMask;
    std::uint64_t emptyMask = 0;
    std::uint64_t nonEmptyMask = 0;  // the tubes that can be poured from
    std::vector<std::uint8_t> sortedTube;
    std::vector<int> bottomSlots;  // key slot of each tube's bottom layer (its last slot)
    std::vector<int> totalsByToken;
    std::vector<ColorType> colorOfToken;
    std::vector<std::uint64_t> currentKey;
    // The layout the visited keys were packed with; a different one starts a new visited map.
    std::vector<int> keyCaps;
    std::vector<ColorType> keyColors;
    int keyTokenBits = 0;
    std::size_t peakMemoryBytes = 0;
    bool depthLimitReached = false;
    std::vector<ContainerPopDataLog> popDataLogs;
    std::vector<std::uint8_t> deletedMoves;
};
