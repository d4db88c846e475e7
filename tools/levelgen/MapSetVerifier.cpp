// Per-level checks run on worker threads; the repeat check and the guide hand run after, in order.
#include "tools/levelgen/MapSetVerifier.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "framework/JsonMgr.h"
#include "puzzle/Model_MapInfo.h"
#include "puzzle/Model_NextStepSolver.h"
#include "tools/levelgen/ExactSolver.h"
#include "tools/levelgen/GuideHandPlayer.h"
#include "tools/levelgen/HintCheck.h"
#include "tools/levelgen/LevelCanonicalForm.h"
#include "tools/levelgen/LevelEvaluator.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/PourBoard.h"

// Parses the map file once, then lets several threads check its levels against the rules, the
// exact search and the hint search. The threads share the parsed maps, which none of them changes,
// an atomic index that hands out levels, and the report. Problems are collected as text and do not
// stop the run, except that an unreadable or empty file returns at once. The repeat check compares
// levels with one another, so it waits until all workers are joined.
bool MapSetVerifier::ReadText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

MapSetVerifier::Report MapSetVerifier::Verify(const std::filesystem::path& file, bool guideSet,
                                              std::size_t expectedLevels, int threads) {
    Report report;
    const std::string name = file.filename().string();
    std::string text;
    if (!ReadText(file, text)) {
        report.problems.push_back(name + ": cannot be read");
        return report;
    }
    const auto maps = JsonMgr::ParseJson<Model_MapInfo::Maps>(text, name);
    report.levels = maps.datas.size();
    if (maps.datas.empty()) {
        report.problems.push_back(name + ": holds no levels");
        return report;
    }
    // A wrong count is noted, but the levels that are there still get checked.
    if (expectedLevels != 0 && maps.datas.size() != expectedLevels) {
        report.problems.push_back(name + ": holds " + std::to_string(maps.datas.size()) + " levels, not " +
                                  std::to_string(expectedLevels));
    }

    std::mutex mutex;
    // Several workers call this at once, so the lock guards the push into the shared list. Indexes
    // count from 0 and are printed from 1.
    auto complain = [&](std::size_t index, const std::string& problem) {
        std::lock_guard lock(mutex);
        report.problems.push_back(name + " level " + std::to_string(index + 1) + ": " + problem);
    };
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        // One hint solver per worker, reused for its levels and never shared between threads.
        auto hintSolver = std::make_unique<Model_NextStepSolver>();
        // Taking the next index is atomic, so no level is checked twice and a slow level holds up
        // only its own thread.
        for (std::size_t index = next++; index < maps.datas.size(); index = next++) {
            const Model_MapInfo::MapData& level = maps.datas[index];
            const std::vector<std::string> broken = LevelRules::Problems(level);
            for (const std::string& problem : broken) {
                complain(index, problem);
            }
            if (!broken.empty()) {
                continue;
            }
            // Dereferenced without a test, so LevelRules::Problems has to report every map that
            // FromMap refuses.
            const PourBoard board = *PourBoard::FromMap(level);
            ExactSolver solver(LevelEvaluator::SOLVER_BUDGET);
            const ExactSolver::Result solved = solver.Solve(board);
            // Running out of budget does not prove a level unsolvable, but it leaves the level
            // unproven, so it is a problem too.
            if (solved.outcome != ExactSolver::Outcome::SOLVED) {
                complain(index, solved.outcome == ExactSolver::Outcome::UNSOLVABLE
                                    ? "cannot be sorted without the extra tube"
                                    : "the exact search ran out of budget");
            } else if (!LevelEvaluator::Replays(board, solved.pours)) {
                complain(index, "the exact search's solution does not replay");
            }
            // Runs whatever the exact search found, so one level can report both.
            if (!HintCheck::FirstHint(board, *hintSolver).answered) {
                complain(index, "the hint search finds no first hint");
            }
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works as well: 4 threads means three started here,
    // and 1 starts none.
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }

    std::unordered_map<std::string, std::size_t> firstWithKey;
    for (std::size_t index = 0; index < maps.datas.size(); ++index) {
        const std::optional<PourBoard> board = PourBoard::FromMap(maps.datas[index]);
        if (!board) {
            continue;
        }
        const std::optional<std::string> key = LevelCanonicalForm::Compute(*board);
        if (!key) {
            complain(index, "too symmetric to tell from the other levels");
            continue;
        }
        // emplace keeps the first index for a key, so if levels 3, 7 and 9 are alike, both 7 and 9
        // are reported as repeating level 3.
        const auto [it, inserted] = firstWithKey.emplace(*key, index);
        if (!inserted) {
            complain(index, "repeats level " + std::to_string(it->second + 1));
        }
    }
    if (guideSet) {
        const std::optional<PourBoard> first = PourBoard::FromMap(maps.datas[0]);
        if (first && !GuideHandPlayer::Play(*first).solved) {
            complain(0, "following the pointing hand does not win it");
        }
    }
    // The workers finish in any order; the report should not.
    std::sort(report.problems.begin(), report.problems.end());
    // The problems are sorted as text, so level 10 is listed before level 2.
    return report;
}
