// Hint solver speed and memory: per-request times (median, worst) and peak memory of the search's
// structures, split into positions with and without a solution, and the speed against the plain
// string-keyed search on the same positions, and the early dead-end warning's check (the same
// search, then the complete pour search, each within its position budget) on every position of
// a set.
//
// Two sets: "shipped" is every shipped level's start plus 10,000 positions reached by seeded
// random play from those starts (generated starts stand in while no map files exist);
// "generated" is 10,000 positions reached by random play from generated level-like starts,
// which include tubes of mixed capacities and search much harder than the shipped levels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/DeadEndCheck.h"
#include "puzzle/Model_NextStepSolver.h"
#include "testkit/puzzle/NextStepSolverOracle.h"
#include "testkit/puzzle/SolverTestPositions.h"

namespace {

constexpr int RANDOM_PLAY_POSITIONS = 10000;
// Each position is solved this many times; its time is the fastest, to keep other work on the
// machine out of the figures.
constexpr int TIMING_RUNS = 3;

std::vector<SolverTestPosition> BuildShippedSet() {
    std::vector<SolverTestPosition> starts =
        SolverTestPositions::ShippedStarts(POURLUME_DEFAULT_DATA_DIR "/Data/LevelMap");
    std::mt19937 rng(7);
    if (starts.empty()) {
        for (int i = 0; i < 1000; ++i) {
            starts.push_back(SolverTestPositions::RandomStart(rng));
        }
    }
    std::vector<SolverTestPosition> set = starts;
    for (int i = 0; i < RANDOM_PLAY_POSITIONS; ++i) {
        const auto& start = starts[std::uniform_int_distribution<std::size_t>(0, starts.size() - 1)(rng)];
        set.push_back(
            SolverTestPositions::RandomPlay(start, std::uniform_int_distribution<int>(1, 40)(rng), rng));
    }
    return set;
}

const std::vector<SolverTestPosition>& PositionSet(int which) {
    static const std::vector<SolverTestPosition> shipped = BuildShippedSet();
    static const std::vector<SolverTestPosition> generated =
        SolverTestPositions::RandomPlayPositions(1, RANDOM_PLAY_POSITIONS);
    return which == 0 ? shipped : generated;
}

const char* SetName(int which) {
    return which == 0 ? "shipped" : "generated";
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// One request as the game makes it: fresh copies of the position go into the solver.
template <class Solver>
double TimedSolve(Solver& solver, const SolverTestPosition& position, bool& solved) {
    SolverTestPosition copy = position;
    const auto start = std::chrono::steady_clock::now();
    solved = solver.Solve(std::move(copy.stacks), std::move(copy.capacities), std::move(copy.colorTotals));
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// What the packed search makes of each position of a set: solvable or not, and whether it gave
// up at its memory budget (such positions are left out of the comparison with the string search,
// which has no budget and would run for minutes).
struct Classified {
    std::vector<bool> solvable;
    std::vector<bool> gaveUp;
};

const Classified& Classify(int which) {
    static std::map<int, Classified> cache;
    auto [it, fresh] = cache.try_emplace(which);
    if (fresh) {
        const auto& positions = PositionSet(which);
        Model_NextStepSolver solver;
        for (const SolverTestPosition& position : positions) {
            it->second.solvable.push_back(
                solver.Solve(position.stacks, position.capacities, position.colorTotals));
            it->second.gaveUp.push_back(solver.SearchBudgetExhausted());
        }
    }
    return it->second;
}

// Per-request times of the packed search, with a separate solver for each kind of answer so that
// each kind's peak memory is its own.
void BM_HintSolver(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    const int which = static_cast<int>(state.range(0));
    const auto& positions = PositionSet(which);
    const Classified& classified = Classify(which);
    for (auto _ : state) {
        Model_NextStepSolver withSolution;
        Model_NextStepSolver withoutSolution;
        std::vector<double> best(positions.size(), 1e300);
        for (int run = 0; run < TIMING_RUNS; ++run) {
            for (std::size_t i = 0; i < positions.size(); ++i) {
                bool solved = false;
                Model_NextStepSolver& solver = classified.solvable[i] ? withSolution : withoutSolution;
                best[i] = std::min(best[i], TimedSolve(solver, positions[i], solved));
            }
        }
        std::vector<double> yes;
        std::vector<double> no;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            (classified.solvable[i] ? yes : no).push_back(best[i]);
        }
        state.counters["solvable"] = static_cast<double>(yes.size());
        state.counters["solvable_median_ms"] = Percentile(yes, 0.5);
        state.counters["solvable_p99_ms"] = Percentile(yes, 0.99);
        state.counters["solvable_worst_ms"] = Percentile(yes, 1.0);
        state.counters["solvable_over_16ms"] =
            static_cast<double>(std::count_if(yes.begin(), yes.end(), [](double ms) { return ms > 16.0; }));
        state.counters["solvable_peak_MB"] = static_cast<double>(withSolution.PeakMemoryBytes()) / 1e6;
        state.counters["unsolvable"] = static_cast<double>(no.size());
        state.counters["unsolvable_gave_up"] =
            static_cast<double>(std::count(classified.gaveUp.begin(), classified.gaveUp.end(), true));
        state.counters["unsolvable_median_ms"] = Percentile(no, 0.5);
        state.counters["unsolvable_worst_ms"] = Percentile(no, 1.0);
        state.counters["unsolvable_peak_MB"] = static_cast<double>(withoutSolution.PeakMemoryBytes()) / 1e6;
    }
    state.SetLabel(SetName(which));
}
BENCHMARK(BM_HintSolver)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both searches over the whole set in one run (but the positions where the packed search gave up);
// they must agree on every position.
void BM_HintSolverVersusStringKeys(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    const int which = static_cast<int>(state.range(0));
    const auto& positions = PositionSet(which);
    const Classified& classified = Classify(which);
    for (auto _ : state) {
        Model_NextStepSolver solver;
        NextStepSolverOracle oracle;
        double packedMs = 0;
        double stringMs = 0;
        std::size_t compared = 0;
        std::size_t disagreements = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (classified.gaveUp[i]) {
                continue;
            }
            bool solved = false;
            bool oracleSolved = false;
            packedMs += TimedSolve(solver, positions[i], solved);
            stringMs += TimedSolve(oracle, positions[i], oracleSolved);
            const bool same = solved == oracleSolved &&
                              solver.PositionsEntered() == oracle.Visited().size() &&
                              solver.MoveActionList().size() == oracle.Moves().size() &&
                              std::equal(solver.MoveActionList().begin(), solver.MoveActionList().end(),
                                         oracle.Moves().begin(), [](const auto& a, const auto& b) {
                                             return a.deep == b.deep && a.from == b.from && a.to == b.to &&
                                                    a.num == b.num && a.color == b.color;
                                         });
            disagreements += same ? 0 : 1;
            ++compared;
        }
        state.counters["compared"] = static_cast<double>(compared);
        state.counters["packed_total_ms"] = packedMs;
        state.counters["string_total_ms"] = stringMs;
        state.counters["speed_ratio"] = stringMs / packedMs;
        state.counters["disagreements"] = static_cast<double>(disagreements);
        if (disagreements != 0) {
            state.SkipWithError("the searches disagree");
        }
    }
    state.SetLabel(SetName(which));
}
BENCHMARK(BM_HintSolverVersusStringKeys)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The dead-end warning's check after a pour, as the game runs it: per position, its time, how
// many positions it entered, and how often its budget cut it short (those positions get no
// warning). The complete pour search runs where the hint search finds nothing; its share is
// counted apart: how often it ran, its time and the positions it entered on those positions, and
// how many of them it found a way out of that the hint search had missed.
void BM_DeadEndCheck(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    const int which = static_cast<int>(state.range(0));
    const auto& positions = PositionSet(which);
    for (auto _ : state) {
        std::vector<double> best(positions.size(), 1e300);
        std::vector<double> entered(positions.size(), 0);
        std::vector<double> completeBest;
        std::vector<double> completeEntered;
        std::size_t deadEnds = 0, unknown = 0, completeRuns = 0, rescued = 0;
        for (int run = 0; run < TIMING_RUNS; ++run) {
            deadEnds = unknown = completeRuns = rescued = 0;
            std::size_t complete = 0;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                // A fresh check per position, so that no answer comes from the kept one.
                DeadEndCheck check;
                const auto start = std::chrono::steady_clock::now();
                const DeadEndCheck::Verdict verdict =
                    check.Check(positions[i].stacks, positions[i].capacities, positions[i].colorTotals);
                const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
                best[i] = std::min(best[i], ms);
                entered[i] = static_cast<double>(
                    check.LastPositionsEntered() +
                    (check.LastRanCompleteSearch() ? check.LastHintPositionsEntered() : 0));
                deadEnds += verdict == DeadEndCheck::Verdict::DEAD_END ? 1 : 0;
                unknown += verdict == DeadEndCheck::Verdict::UNKNOWN ? 1 : 0;
                if (check.LastRanCompleteSearch()) {
                    ++completeRuns;
                    rescued += verdict == DeadEndCheck::Verdict::SOLVABLE ? 1 : 0;
                    if (run == 0) {
                        completeBest.push_back(ms);
                        completeEntered.push_back(static_cast<double>(check.LastPositionsEntered()));
                    } else {
                        completeBest[complete] = std::min(completeBest[complete], ms);
                    }
                    ++complete;
                }
            }
        }
        state.counters["positions"] = static_cast<double>(positions.size());
        state.counters["dead_ends"] = static_cast<double>(deadEnds);
        state.counters["over_budget"] = static_cast<double>(unknown);
        state.counters["median_ms"] = Percentile(best, 0.5);
        state.counters["p99_ms"] = Percentile(best, 0.99);
        state.counters["worst_ms"] = Percentile(best, 1.0);
        state.counters["median_entered"] = Percentile(entered, 0.5);
        state.counters["worst_entered"] = Percentile(entered, 1.0);
        state.counters["complete_runs"] = static_cast<double>(completeRuns);
        state.counters["complete_found_way"] = static_cast<double>(rescued);
        state.counters["complete_median_ms"] = Percentile(completeBest, 0.5);
        state.counters["complete_worst_ms"] = Percentile(completeBest, 1.0);
        state.counters["complete_median_entered"] = Percentile(completeEntered, 0.5);
        state.counters["complete_worst_entered"] = Percentile(completeEntered, 1.0);
    }
    state.SetLabel(SetName(which));
}
BENCHMARK(BM_DeadEndCheck)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
