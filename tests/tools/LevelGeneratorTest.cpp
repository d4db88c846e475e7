// The level generator's own logic: the pour rule, the exact search against a plain breadth-first
// search, the key that spots repeated levels, the pointing-hand player, the level rules, the map
// writer, and that one seed always gives the same levels.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <vector>

#include "framework/JsonMgr.h"
#include "tools/levelgen/ArrangementScale.h"
#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/ExactSolver.h"
#include "tools/levelgen/GuideHandPlayer.h"
#include "tools/levelgen/LevelCanonicalForm.h"
#include "tools/levelgen/LevelEvaluator.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/MapFileWriter.h"
#include "tools/levelgen/MapSetBuilder.h"
#include "tools/levelgen/RandomPlayout.h"

namespace {

using Layers = std::vector<std::vector<int>>;
using ColorType = Model_MapInfo::ColorType;

PourBoard Board(const std::vector<int>& capacities, const Layers& bottomFirst) {
    std::string error;
    std::optional<PourBoard> board = PourBoard::FromLayers(capacities, bottomFirst, &error);
    EXPECT_TRUE(board.has_value()) << error;
    return board.value_or(PourBoard());
}

// Fewest pours by plain breadth-first search over positions as they stand (no tube-order
// merging, no bound): -1 when nothing sorts the position.
int BreadthFirstFewestPours(const PourBoard& start) {
    auto key = [](const PourBoard& board) {
        std::vector<std::uint32_t> codes;
        for (int t = 0; t < board.TubeCount(); ++t) {
            codes.push_back(board.Code(t));
        }
        return codes;
    };
    std::map<std::vector<std::uint32_t>, int> depth{{key(start), 0}};
    std::queue<PourBoard> open;
    open.push(start);
    while (!open.empty()) {
        const PourBoard board = open.front();
        open.pop();
        const int d = depth[key(board)];
        if (board.IsSolved()) {
            return d;
        }
        for (const PourBoard::Pour& pour : board.LegalPours()) {
            PourBoard next = board;
            next.Apply(pour);
            if (depth.emplace(key(next), d + 1).second) {
                open.push(next);
            }
        }
    }
    return -1;
}

}  // namespace

TEST(PourRule, PoursTheTopRunOrAsMuchAsFits) {
    // Bottom first: tube 0 holds 2 under a run of three 1s; tube 1 has two free slots on a 1.
    PourBoard board = Board({5, 3, 4, 4}, {{2, 1, 1, 1}, {1}, {}, {2, 2, 2}});
    EXPECT_EQ(board.TopRun(0), 3);
    EXPECT_EQ(board.PourAmount(0, 1), 2);  // only two fit
    EXPECT_EQ(board.PourAmount(0, 2), 3);  // an empty tube takes the whole run
    EXPECT_EQ(board.PourAmount(0, 3), 0);  // different top colour
    EXPECT_EQ(board.PourAmount(0, 0), 0);
    EXPECT_EQ(board.PourAmount(2, 0), 0);  // nothing to pour
    board.Apply({0, 1, 2});
    EXPECT_EQ(board.LayerCount(0), 2);
    EXPECT_EQ(board.TopColor(0), 1);
    EXPECT_EQ(board.LayerCount(1), 3);
    EXPECT_FALSE(board.IsComplete(1));  // full, but one layer of 1 is still in tube 0
    EXPECT_EQ(board.PourAmount(1, 2), 3);

    // A complete tube can no longer be lifted, even towards an empty tube.
    const PourBoard complete = Board({3, 3}, {{1, 1, 1}, {}});
    EXPECT_TRUE(complete.IsComplete(0));
    EXPECT_EQ(complete.PourAmount(0, 1), 0);
}

TEST(PourRule, SolvedAndDeadEndFollowTheGame) {
    // A colour need not fill its tube: holding every layer of it is enough.
    EXPECT_TRUE(Board({4, 4, 4}, {{1, 1, 1}, {2, 2}, {}}).IsSolved());
    EXPECT_FALSE(Board({4, 4}, {{1, 1}, {1, 2}}).IsSolved());
    EXPECT_TRUE(Board({2, 2}, {{1, 2}, {2, 1}}).IsDeadEnd());
    EXPECT_FALSE(Board({2, 2, 1}, {{1, 2}, {2, 1}, {}}).IsDeadEnd());
}

TEST(PourRule, MapsReadTopSlotFirstAndRefuseBrokenTubes) {
    Model_MapInfo::MapData map;
    map.mapList = {{4, {ColorType::NULL_, ColorType::NULL_, ColorType::TYPE_3, ColorType::TYPE_5}}, {2, {}}};
    const std::optional<PourBoard> board = PourBoard::FromMap(map);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->LayerCount(0), 2);
    EXPECT_EQ(board->Layer(0, 0), 5);
    EXPECT_EQ(board->TopColor(0), 3);
    EXPECT_EQ(board->ToMap(Model_MapInfo::LevelType::NORMAL).mapList[0].map, map.mapList[0].map);

    const std::vector<Model_MapInfo::ContainerMap> broken = {
        {9, {ColorType::TYPE_1}},                                             // capacity above 8
        {0, {}},                                                              // capacity 0
        {2, {ColorType::TYPE_1, ColorType::TYPE_1, ColorType::TYPE_1}},       // more slots than capacity
        {3, {ColorType::TYPE_1, ColorType::NULL_, ColorType::TYPE_2}},        // layer above a free slot
        {3, {ColorType::NULL_, ColorType::TYPE_UNKNOWN, ColorType::TYPE_2}},  // code 13
        {2, {ColorType::NULL_, static_cast<ColorType>(-4)}},                  // negative code
    };
    for (const Model_MapInfo::ContainerMap& tube : broken) {
        Model_MapInfo::MapData level;
        level.mapList = {tube};
        std::string error;
        EXPECT_FALSE(PourBoard::FromMap(level, &error).has_value()) << tube.capacity;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExactSolver, FindsTheFewestPoursOnSmallPositions) {
    // One tube [1, 2, 1, 2] (top first) and two empty tubes, two layers of each colour.
    const PourBoard twoColours = Board({4, 4, 4}, {{2, 1, 2, 1}, {}, {}});
    const ExactSolver::Result result = ExactSolver().Solve(twoColours);
    ASSERT_EQ(result.outcome, ExactSolver::Outcome::SOLVED);
    EXPECT_EQ(result.pours.size(), 4u);
    EXPECT_TRUE(LevelEvaluator::Replays(twoColours, result.pours));
    EXPECT_EQ(ExactSolver::LowerBound(twoColours), 3);

    EXPECT_EQ(ExactSolver().Solve(Board({2, 2}, {{1, 2}, {2, 1}})).outcome, ExactSolver::Outcome::UNSOLVABLE);
    const ExactSolver::Result sorted = ExactSolver().Solve(Board({3, 3}, {{1, 1, 1}, {}}));
    EXPECT_EQ(sorted.outcome, ExactSolver::Outcome::SOLVED);
    EXPECT_TRUE(sorted.pours.empty());
    // A tiny budget gives up instead of guessing.
    const PourBoard big =
        Board({4, 4, 4, 4, 4, 4}, {{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 4, 1, 3}, {3, 1, 4, 2}, {}, {}});
    EXPECT_EQ(ExactSolver(5).Solve(big).outcome, ExactSolver::Outcome::GAVE_UP);
}

TEST(ExactSolver, AgreesWithBreadthFirstSearchOnRandomPositions) {
    // Mixed capacities, scattered free slots, an empty tube or none: some of these cannot be
    // sorted, and the answer must match the plain search either way.
    LevelRng rng(7);
    int unsolvable = 0;
    for (int round = 0; round < 40; ++round) {
        const int colors = 2 + rng.Below(2);
        std::vector<int> layers;
        for (int c = 1; c <= colors; ++c) {
            layers.insert(layers.end(), 3, c);
        }
        rng.Shuffle(layers);
        std::vector<int> capacities;
        Layers tubes;
        std::size_t next = 0;
        while (next < layers.size()) {
            const int capacity = 3 + rng.Below(2);
            const std::size_t take = std::min<std::size_t>(layers.size() - next, 1 + rng.Below(capacity));
            capacities.push_back(capacity);
            tubes.emplace_back(layers.begin() + next, layers.begin() + next + take);
            next += take;
        }
        if (round % 2 == 0) {
            capacities.push_back(3);
            tubes.emplace_back();
        }
        const PourBoard board = Board(capacities, tubes);
        const int expected = BreadthFirstFewestPours(board);
        const ExactSolver::Result result = ExactSolver().Solve(board);
        if (expected < 0) {
            ++unsolvable;
            EXPECT_EQ(result.outcome, ExactSolver::Outcome::UNSOLVABLE) << "round " << round;
        } else {
            ASSERT_EQ(result.outcome, ExactSolver::Outcome::SOLVED) << "round " << round;
            EXPECT_EQ(static_cast<int>(result.pours.size()), expected) << "round " << round;
            EXPECT_TRUE(LevelEvaluator::Replays(board, result.pours)) << "round " << round;
            EXPECT_LE(ExactSolver::LowerBound(board), expected) << "round " << round;
        }
    }
    EXPECT_GT(unsolvable, 0);
    EXPECT_LT(unsolvable, 40);
}

TEST(LevelCanonicalForm, SameUpToTubeOrderAndColourRenaming) {
    const PourBoard level = Board({4, 4, 4, 4, 4}, {{1, 2, 3, 1}, {2, 2, 3, 1}, {3, 1, 2, 3}, {}, {}});
    // Tubes reordered, colours 1->7, 2->3, 3->12.
    const PourBoard renamed = Board({4, 4, 4, 4, 4}, {{}, {12, 7, 3, 12}, {7, 3, 12, 7}, {}, {3, 3, 12, 7}});
    // One layer pair swapped: same colour counts, different level.
    const PourBoard changed = Board({4, 4, 4, 4, 4}, {{2, 1, 3, 1}, {2, 2, 3, 1}, {3, 1, 2, 3}, {}, {}});
    // Same tubes, one of them a size larger.
    const PourBoard taller = Board({4, 4, 4, 4, 5}, {{1, 2, 3, 1}, {2, 2, 3, 1}, {3, 1, 2, 3}, {}, {}});
    const auto key = LevelCanonicalForm::Compute(level);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(LevelCanonicalForm::Compute(renamed), key);
    EXPECT_NE(LevelCanonicalForm::Compute(changed), key);
    EXPECT_NE(LevelCanonicalForm::Compute(taller), key);
}

TEST(LevelCanonicalForm, LookAlikeTubesStayWithinBudget) {
    // Six tubes that all look alike until the colours are named.
    const PourBoard pairs =
        Board({4, 4, 4, 4, 4, 4},
              {{1, 2, 1, 2}, {3, 4, 3, 4}, {5, 6, 5, 6}, {7, 8, 7, 8}, {9, 10, 9, 10}, {11, 12, 11, 12}});
    const PourBoard shuffled =
        Board({4, 4, 4, 4, 4, 4},
              {{8, 5, 8, 5}, {2, 1, 2, 1}, {10, 9, 10, 9}, {3, 4, 3, 4}, {12, 6, 12, 6}, {11, 7, 11, 7}});
    EXPECT_EQ(LevelCanonicalForm::Compute(pairs), LevelCanonicalForm::Compute(shuffled));
    // Twelve one-layer tubes of different colours.
    std::vector<int> capacities(12, 1);
    Layers singles;
    for (int c = 1; c <= 12; ++c) {
        singles.push_back({c});
    }
    EXPECT_TRUE(LevelCanonicalForm::Compute(Board(capacities, singles)).has_value());
}

TEST(GuideHandPlayer, FollowingTheHandWinsOnlyWhereItLeads) {
    // Lift the left tube, pour its two 1s onto the right tube: both are sorted.
    const GuideHandPlayer::Outcome onePour = GuideHandPlayer::Play(Board({4, 4}, {{2, 2, 1, 1}, {1, 1}}));
    EXPECT_TRUE(onePour.solved);
    EXPECT_EQ(onePour.pours, 1);
    EXPECT_EQ(onePour.taps, 2);
    // The hand keeps switching between the first two tubes, whose tops differ, and never uses
    // the empty third tube.
    EXPECT_FALSE(GuideHandPlayer::Play(Board({4, 4, 4}, {{1, 1, 2, 2}, {2, 2, 1, 1}, {}})).solved);
    // After a pour the hand stays on the receiver; lifting it pours on into the first tube.
    const GuideHandPlayer::Outcome twoPours = GuideHandPlayer::Play(Board({4, 4}, {{1, 1}, {2, 1}}));
    EXPECT_TRUE(twoPours.solved);
    EXPECT_EQ(twoPours.pours, 2);
}

TEST(LevelRules, NamesEveryBrokenRule) {
    struct Case {
        const char* what;
        std::vector<int> capacities;
        Layers layers;
        const char* problem;  // part of the expected text; nullptr for a level that keeps the rules
    };
    const std::vector<Case> cases = {
        {"fine", {4, 4, 4}, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}}, nullptr},
        {"whole colour",
         {4, 4, 4, 4},
         {{1, 1, 1, 1}, {2, 3, 2, 3}, {3, 2, 3, 2}, {}},
         "every layer of colour 1"},
        {"sorted", {4, 4}, {{}, {}}, "starts sorted"},
        {"colour too big", {2, 2, 2}, {{1, 1}, {2, 1}, {2}}, "more layers than any tube holds"},
        {"too many tubes", std::vector<int>(18, 4), Layers(18), "below 0.70"},
    };
    for (const Case& c : cases) {
        Model_MapInfo::MapData map = Board(c.capacities, c.layers).ToMap(Model_MapInfo::LevelType::NORMAL);
        if (std::string(c.what) == "too many tubes") {
            map.mapList[0] = {4,
                              {ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_1, ColorType::TYPE_2}};
            map.mapList[1] = {4,
                              {ColorType::TYPE_2, ColorType::TYPE_1, ColorType::TYPE_2, ColorType::TYPE_1}};
        }
        const std::vector<std::string> problems = LevelRules::Problems(map);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        bool found = false;
        for (const std::string& problem : problems) {
            found = found || problem.find(c.problem) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.what;
    }
    Model_MapInfo::MapData unknownType =
        Board({4, 4, 4}, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}}).ToMap(static_cast<Model_MapInfo::LevelType>(7));
    EXPECT_FALSE(LevelRules::Problems(unknownType).empty());
}

TEST(ArrangementScale, MatchesThePlayScreen) {
    // Five tubes of four are arranged for six: at most 7 a row.
    EXPECT_FLOAT_EQ(ArrangementScale::ForShape(5, 4), 700.0f / 853.0f);
    // Twelve tubes of four are arranged for thirteen: three rows of at most 6.
    EXPECT_FLOAT_EQ(ArrangementScale::ForShape(12, 4), 1000.0f / 1379.0f);
    // Tubes of 8 stand in one row.
    EXPECT_FLOAT_EQ(ArrangementScale::ForShape(6, 8), 700.0f / (7 * 122.0f - 1.0f));
    EXPECT_FLOAT_EQ(ArrangementScale::ForShape(2, 4), 700.0f / 853.0f);
    // The largest levels the minimum scale admits.
    const std::vector<std::pair<int, int>> largest = {{4, 17}, {5, 11}, {6, 11}, {7, 6}, {8, 7}};
    for (const auto& [capacity, tubes] : largest) {
        EXPECT_GE(ArrangementScale::ForShape(tubes, capacity), ArrangementScale::MIN_CONTAINER_SCALE)
            << capacity;
        EXPECT_LT(ArrangementScale::ForShape(tubes + 1, capacity), ArrangementScale::MIN_CONTAINER_SCALE)
            << capacity;
    }
}

TEST(RandomPlayout, CountsStuckAndSortedGames) {
    LevelRng rng(3);
    EXPECT_EQ(RandomPlayout::Play(Board({2, 2}, {{1, 2}, {2, 1}}), rng, 10, 50).stuck, 10);
    // Every pour here sorts the level or is the pointless swap into the empty tube.
    const RandomPlayout::Summary easy =
        RandomPlayout::Play(Board({4, 4, 4}, {{2, 2, 1, 1}, {1, 1}, {}}), rng, 20, 50);
    EXPECT_EQ(easy.solved, 20);
    EXPECT_DOUBLE_EQ(easy.StuckShare(), 0.0);
}

TEST(MapFileWriter, OneLevelPerLineInTheGameFormat) {
    Model_MapInfo::MapData first =
        Board({4, 4}, {{2, 2, 1, 1}, {1, 1}}).ToMap(Model_MapInfo::LevelType::NORMAL);
    Model_MapInfo::MapData second =
        Board({3, 3, 3}, {{1, 2, 1}, {2, 1, 2}, {}}).ToMap(Model_MapInfo::LevelType::PEEK_SHOW);
    const std::string text = MapFileWriter::MapsText({first, second});
    EXPECT_EQ(text,
              "{\"datas\":[\n"
              "{\"type\":0,\"para\":0,\"mapList\":[{\"capacity\":4,\"map\":[1,1,2,2]},{\"capacity\":4,"
              "\"map\":[0,0,1,1]}]},\n"
              "{\"type\":1,\"para\":0,\"mapList\":[{\"capacity\":3,\"map\":[1,2,1]},{\"capacity\":3,\"map\":["
              "2,1,2]},"
              "{\"capacity\":3,\"map\":[0,0,0]}]}\n"
              "]}\n");
    const auto read = JsonMgr::ParseJson<Model_MapInfo::Maps>(text, "test");
    ASSERT_EQ(read.datas.size(), 2u);
    EXPECT_EQ(read.datas[1].type, Model_MapInfo::LevelType::PEEK_SHOW);
    EXPECT_EQ(read.datas[1].mapList[1].map, second.mapList[1].map);
}

TEST(LevelGenerator, DealsKeepThePlanAndNeverAWholeColourTube) {
    LevelRng rng(11);
    DifficultyCurve::LevelPlan plan;
    plan.colors = 6;
    plan.capacity = 5;
    plan.emptyTubes = 1;
    plan.spreadTubes = 1;
    for (int round = 0; round < 50; ++round) {
        const std::optional<PourBoard> board = LevelGenerator::Deal(plan, rng);
        ASSERT_TRUE(board.has_value());
        ASSERT_EQ(board->TubeCount(), 8);
        EXPECT_EQ(board->ColorCount(), 6);
        int empty = 0;
        int layers = 0;
        for (int t = 0; t < board->TubeCount(); ++t) {
            EXPECT_FALSE(board->HoldsWholeColor(t));
            empty += board->LayerCount(t) == 0 ? 1 : 0;
            layers += board->LayerCount(t);
        }
        EXPECT_EQ(empty, 1);
        EXPECT_EQ(layers, 30);
    }
    // One-layer tubes always hold a whole colour: such a plan cannot be dealt.
    plan.capacity = 1;
    plan.spreadTubes = 0;
    EXPECT_FALSE(LevelGenerator::Deal(plan, rng).has_value());
}

TEST(LevelGenerator, OneSeedGivesTheSameSetOnAnyNumberOfThreads) {
    MapSetBuilder::Request request;
    request.name = "test";
    request.setId = 2;
    for (int level = 1; level <= 12; ++level) {
        request.plans.push_back(DifficultyCurve::Classic(level));
    }
    auto texts = [&request](std::uint64_t seed, int threads) {
        const auto levels = MapSetBuilder::Build(request, seed, threads);
        std::vector<Model_MapInfo::MapData> maps;
        for (const LevelGenerator::Level& level : levels.value()) {
            maps.push_back(level.map);
        }
        return MapFileWriter::MapsText(maps);
    };
    const std::string once = texts(5, 1);
    EXPECT_EQ(texts(5, 3), once);
    EXPECT_NE(texts(6, 1), once);
}

TEST(DifficultyCurve, GentleStartThenVariety) {
    for (int level = 1; level <= 10; ++level) {
        const DifficultyCurve::LevelPlan plan = DifficultyCurve::Classic(level);
        EXPECT_EQ(plan.capacity, 4) << level;
        EXPECT_EQ(plan.emptyTubes, 2) << level;
        EXPECT_EQ(plan.spreadTubes, 0) << level;
        EXPECT_LE(plan.colors, 5) << level;
        EXPECT_FALSE(plan.hidden) << level;
    }
    int hidden = 0;
    int tall = 0;
    for (int level = 1; level <= DifficultyCurve::CLASSIC_LEVELS; ++level) {
        const DifficultyCurve::LevelPlan plan = DifficultyCurve::Classic(level);
        hidden += plan.hidden ? 1 : 0;
        tall += plan.capacity > 4 ? 1 : 0;
        EXPECT_GE(ArrangementScale::ForShape(plan.colors + plan.spreadTubes + plan.emptyTubes, plan.capacity),
                  ArrangementScale::MIN_CONTAINER_SCALE)
            << level;
    }
    EXPECT_GT(hidden, 150);
    EXPECT_GT(tall, 100);
}
