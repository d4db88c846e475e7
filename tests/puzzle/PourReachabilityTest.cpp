// The complete pour search and the dead-end check built on it: split pours the hint search never
// makes, agreement with a plain brute force over the game's pours (hidden layers included), the
// position budget and refusals.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/DeadEndCheck.h"
#include "puzzle/Model_NextStepSolver.h"
#include "puzzle/PourReachability.h"

namespace {

using ColorType = Model_MapInfo::ColorType;
using ColorStack = PourReachability::ColorStack;
using Outcome = PourReachability::Outcome;

// A position as plain numbers: tubes bottom first, colour codes 1..12.
struct Position {
    std::vector<std::vector<int>> tubes;
    std::vector<int> capacities;
    std::vector<int> totals;  // by colour code
    std::vector<int> hidden;  // bottom layers hidden, per tube (empty: none)
};

std::vector<ColorStack> Stacks(const Position& p) {
    std::vector<ColorStack> stacks;
    for (const auto& tube : p.tubes) {
        ColorStack stack;
        for (int code : tube) {
            stack.push_back(static_cast<ColorType>(code));
        }
        stacks.push_back(stack);
    }
    return stacks;
}

std::string Describe(const Position& p) {
    std::string text;
    for (std::size_t t = 0; t < p.tubes.size(); ++t) {
        text += "[cap " + std::to_string(p.capacities[t]) + ":";
        for (int code : p.tubes[t]) {
            text += " " + std::to_string(code);
        }
        if (!p.hidden.empty()) {
            text += " h" + std::to_string(p.hidden[t]);
        }
        text += "] ";
    }
    return text;
}

// The game's rules written out plainly, with tubes in their own slots and no pruning: breadth
// first over every position the pours reach.
bool BruteForceSortable(const Position& start) {
    using State = std::pair<std::vector<std::vector<int>>, std::vector<int>>;
    const auto& caps = start.capacities;
    const auto total = [&start](int code) {
        return code < static_cast<int>(start.totals.size()) ? start.totals[static_cast<std::size_t>(code)]
                                                            : 0;
    };
    const auto oneColour = [](const std::vector<int>& tube) {
        for (int code : tube) {
            if (code != tube.back()) {
                return false;
            }
        }
        return true;
    };
    const auto sorted = [&](const std::vector<std::vector<int>>& tubes) {
        for (const auto& tube : tubes) {
            if (!tube.empty() && (!oneColour(tube) || static_cast<int>(tube.size()) != total(tube.back()))) {
                return false;
            }
        }
        return true;
    };
    State first{start.tubes, start.hidden.empty() ? std::vector<int>(start.tubes.size(), 0) : start.hidden};
    std::set<State> seen{first};
    std::deque<State> queue{first};
    while (!queue.empty()) {
        const State state = queue.front();
        queue.pop_front();
        if (sorted(state.first)) {
            return true;
        }
        const std::size_t n = state.first.size();
        for (std::size_t f = 0; f < n; ++f) {
            const auto& from = state.first[f];
            const int size = static_cast<int>(from.size());
            if (from.empty() || (oneColour(from) && size == total(from.back()) && size == caps[f])) {
                continue;  // a closed tube cannot be lifted
            }
            int run = 0;
            while (run < size - state.second[f] &&
                   from[static_cast<std::size_t>(size - 1 - run)] == from.back()) {
                ++run;
            }
            for (std::size_t t = 0; t < n; ++t) {
                const auto& to = state.first[t];
                const int room = caps[t] - static_cast<int>(to.size());
                if (t == f || room <= 0 || (!to.empty() && to.back() != from.back())) {
                    continue;
                }
                State next = state;
                for (int k = 0; k < std::min(run, room); ++k) {
                    next.first[t].push_back(next.first[f].back());
                    next.first[f].pop_back();
                }
                next.second[f] =
                    std::min(next.second[f], std::max(0, static_cast<int>(next.first[f].size()) - 1));
                if (seen.insert(next).second) {
                    queue.push_back(next);
                }
            }
        }
    }
    return false;
}

std::vector<int> Totals(std::initializer_list<std::pair<int, int>> counts) {
    std::vector<int> totals(14, 0);
    for (auto [code, count] : counts) {
        totals[static_cast<std::size_t>(code)] = count;
    }
    return totals;
}

// Four tubes of four, three colours: the two 2s on top of the third tube must go one each onto
// the first and the fourth tube, which have one free slot each. The hint search moves whole runs
// only, so it finds nothing here, although the level can be won.
Position SplitPourPosition() {
    return {{{1, 1, 2}, {3, 3, 1}, {1, 2, 2}, {3, 3, 2}}, {4, 4, 4, 4}, Totals({{1, 4}, {2, 4}, {3, 4}}), {}};
}

TEST(PourReachability, APositionWonOnlyBySplittingARunIsNoDeadEnd) {
    const Position p = SplitPourPosition();
    // What the warning used to go by: the hint search looked everywhere it looks and found nothing.
    Model_NextStepSolver hint;
    EXPECT_FALSE(hint.Solve(Stacks(p), p.capacities, p.totals));
    EXPECT_FALSE(hint.SearchBudgetExhausted());
    EXPECT_FALSE(hint.DepthLimitReached());
    EXPECT_GT(hint.PositionsEntered(), 0u);

    EXPECT_TRUE(BruteForceSortable(p));
    PourReachability search(100000);
    EXPECT_EQ(search.Search(Stacks(p), p.capacities, p.totals), Outcome::SORTABLE);
    DeadEndCheck check;
    EXPECT_EQ(check.Check(Stacks(p), p.capacities, p.totals), DeadEndCheck::Verdict::SOLVABLE);
    EXPECT_TRUE(check.LastRanCompleteSearch());
}

// Small random positions, some with hidden layers and mixed capacities, and a few by hand: the
// search must agree with the brute force on every one, and the table must hold both answers.
TEST(PourReachability, AgreesWithABruteForceOverTheGamesPours) {
    std::vector<Position> table = {
        SplitPourPosition(),
        {{{1, 2}, {2, 1}}, {2, 2}, Totals({{1, 2}, {2, 2}}), {}},         // no pour at all
        {{{1, 2}, {2, 1}, {}}, {2, 2, 1}, Totals({{1, 2}, {2, 2}}), {}},  // a spare too small
        {{{1, 2}, {2, 1}, {}}, {2, 2, 2}, Totals({{1, 2}, {2, 2}}), {}},  // a spare that helps
        {{{1, 1}, {}}, {2, 2}, Totals({{1, 2}}), {}},                     // already sorted
        {{{2, 1, 2}, {1, 1, 2}, {}}, {3, 3, 3}, Totals({{1, 3}, {2, 3}}), {}},
        {{{1, 2, 2}, {2, 1, 1}, {}}, {3, 3, 2}, Totals({{1, 3}, {2, 3}}), {0, 2, 0}},  // hidden below the top
        {{{1, 1}, {1}}, {2, 2}, Totals({{1, 3}}), {}},  // a colour over two tubes
    };
    std::mt19937 rng(11);
    const auto uniform = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    while (table.size() < 400) {
        Position p;
        const int colours = uniform(2, 3);
        const int tubes = colours + uniform(0, 1);
        std::vector<int> layers;
        p.totals.assign(14, 0);
        for (int c = 1; c <= colours; ++c) {
            p.totals[static_cast<std::size_t>(c)] = uniform(2, 3);
            layers.insert(layers.end(), static_cast<std::size_t>(p.totals[static_cast<std::size_t>(c)]), c);
        }
        for (int t = 0; t < tubes; ++t) {
            p.capacities.push_back(uniform(2, 4));
        }
        int room = 0;
        for (int cap : p.capacities) {
            room += cap;
        }
        if (room < static_cast<int>(layers.size())) {
            continue;
        }
        std::shuffle(layers.begin(), layers.end(), rng);
        p.tubes.assign(static_cast<std::size_t>(tubes), {});
        for (int code : layers) {
            int t = 0;
            do {
                t = uniform(0, tubes - 1);
            } while (static_cast<int>(p.tubes[static_cast<std::size_t>(t)].size()) >=
                     p.capacities[static_cast<std::size_t>(t)]);
            p.tubes[static_cast<std::size_t>(t)].push_back(code);
        }
        if (uniform(0, 2) == 0) {
            for (const auto& tube : p.tubes) {
                p.hidden.push_back(tube.empty() ? 0 : uniform(0, static_cast<int>(tube.size()) - 1));
            }
        }
        table.push_back(p);
    }
    int sortable = 0;
    int unsortable = 0;
    int withHidden = 0;
    PourReachability search(1000000);
    for (const Position& p : table) {
        const bool expected = BruteForceSortable(p);
        const Outcome outcome = search.Search(Stacks(p), p.capacities, p.totals, p.hidden);
        EXPECT_EQ(outcome, expected ? Outcome::SORTABLE : Outcome::UNSORTABLE) << Describe(p);
        (expected ? sortable : unsortable) += 1;
        withHidden += p.hidden.empty() ? 0 : 1;
    }
    EXPECT_GT(sortable, 20);
    EXPECT_GT(unsortable, 20);
    EXPECT_GT(withHidden, 50);
}

TEST(PourReachability, StopsAtItsBudgetAndGivesTheSameAnswerWithinIt) {
    // Two colours in two tubes of three and a spare of one: unwinnable, but only after looking
    // through several positions.
    const Position p{{{2, 1, 2}, {1, 1, 2}, {}}, {3, 3, 1}, Totals({{1, 3}, {2, 3}}), {}};
    ASSERT_FALSE(BruteForceSortable(p));
    PourReachability full(1000000);
    ASSERT_EQ(full.Search(Stacks(p), p.capacities, p.totals), Outcome::UNSORTABLE);
    const std::size_t needed = full.PositionsEntered();
    ASSERT_GE(needed, 3u);
    PourReachability exact(needed);
    EXPECT_EQ(exact.Search(Stacks(p), p.capacities, p.totals), Outcome::UNSORTABLE);
    PourReachability tight(needed - 1);
    EXPECT_EQ(tight.Search(Stacks(p), p.capacities, p.totals), Outcome::BUDGET_REACHED);
    EXPECT_EQ(tight.PositionsEntered(), needed - 1);
    PourReachability none(0);
    EXPECT_EQ(none.Search(Stacks(p), p.capacities, p.totals), Outcome::BUDGET_REACHED);

    // The dead-end check turns a search stopped by its budget into no answer.
    const Position split = SplitPourPosition();
    PourReachability splitFull(1000000);
    ASSERT_EQ(splitFull.Search(Stacks(split), split.capacities, split.totals), Outcome::SORTABLE);
    DeadEndCheck starved(1);
    EXPECT_EQ(starved.Check(Stacks(split), split.capacities, split.totals), DeadEndCheck::Verdict::UNKNOWN);
    DeadEndCheck roomy(splitFull.PositionsEntered());
    EXPECT_EQ(roomy.Check(Stacks(split), split.capacities, split.totals), DeadEndCheck::Verdict::SOLVABLE);
}

TEST(PourReachability, MalformedPositionsAreRefused) {
    const std::vector<int> totals = Totals({{1, 2}, {2, 2}});
    struct Case {
        const char* name;
        Position position;
    };
    const std::vector<Case> cases = {
        {"more stacks than capacities", {{{1, 1}, {2, 2}}, {2}, totals, {}}},
        {"a stack over its capacity", {{{1, 1, 1}, {2, 2}}, {2, 2}, totals, {}}},
        {"a negative capacity", {{{1, 1}, {}}, {2, -1}, totals, {}}},
        {"hidden counts for some stacks only", {{{1, 2}, {2, 1}}, {2, 2}, totals, {1}}},
        {"the top layer hidden", {{{1, 2}, {2, 1}}, {2, 2}, totals, {2, 0}}},
        {"a hidden layer in an empty tube", {{{1, 2}, {2, 1}, {}}, {2, 2, 2}, totals, {0, 0, 1}}},
        {"a colour without a total", {{{1, 3}, {3, 1}}, {2, 2}, totals, {}}},
        {"no totals at all", {{{1, 2}, {2, 1}}, {2, 2}, {}, {}}},
    };
    Log::SetStderrEnabled(false);  // the hint search warns about what it refuses
    PourReachability search(1000);
    DeadEndCheck check;
    for (const Case& c : cases) {
        const Position& p = c.position;
        EXPECT_EQ(search.Search(Stacks(p), p.capacities, p.totals, p.hidden), Outcome::REFUSED) << c.name;
        EXPECT_EQ(search.PositionsEntered(), 0u) << c.name;
        EXPECT_NE(check.Check(Stacks(p), p.capacities, p.totals, p.hidden), DeadEndCheck::Verdict::DEAD_END)
            << c.name;
    }
    Log::SetStderrEnabled(true);
}

}  // namespace
