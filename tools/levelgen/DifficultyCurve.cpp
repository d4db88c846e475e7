// The numbers behind the curve. Tall tubes hold more layers per colour, so a tall level gets
// fewer colours to stay near the layers of its neighbours; a hidden level gets one colour fewer
// because not seeing the layers is its own challenge.
#include "tools/levelgen/DifficultyCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "tools/levelgen/ArrangementScale.h"
#include "tools/levelgen/PourBoard.h"

namespace {

constexpr int MIN_COLORS = 3;

// Tall-tube capacities, taken in turn wherever the curve asks for tall tubes. Tubes of 7 and 8
// fit only five or six to a level, so a level that wants many colours takes 5 or 6 instead.
constexpr std::array<int, 6> TALL_CAPACITIES = {5, 6, 5, 7, 6, 8};
constexpr int MOST_COLORS_FOR_TALLEST = 8;

int TallCapacity(int turn, int colors) {
    const int capacity = TALL_CAPACITIES[turn % TALL_CAPACITIES.size()];
    return capacity >= 7 && colors > MOST_COLORS_FOR_TALLEST ? capacity - 2 : capacity;
}

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

int TallColors(int colors, int capacity) {
    return Round(colors * 4.0 / capacity);
}

}  // namespace

int DifficultyCurve::MaxColors(int capacity, int otherTubes) {
    int colors = 0;
    while (colors < PourBoard::MAX_COLOR && ArrangementScale::ForShape(colors + 1 + otherTubes, capacity) >=
                                                ArrangementScale::MIN_CONTAINER_SCALE) {
        ++colors;
    }
    return colors;
}

DifficultyCurve::LevelPlan DifficultyCurve::Fit(LevelPlan plan) {
    const int others = plan.emptyTubes + plan.spreadTubes;
    plan.colors = std::clamp(plan.colors, MIN_COLORS, std::max(MIN_COLORS, MaxColors(plan.capacity, others)));
    plan.pick = std::clamp(plan.pick, 0.0, 1.0);
    return plan;
}

std::vector<DifficultyCurve::LevelPlan> DifficultyCurve::GuideAfterFirst() {
    // Level 2 needs the empty tube, level 3 is a first real sort, level 4 hides the layers.
    // Each takes the easiest of many candidates: a guide level should forgive careless pours.
    LevelPlan useTheEmptyTube{2, 4, 1, 0, false, 0.0, 16};
    LevelPlan firstSort{3, 4, 2, 0, false, 0.0, 16};
    LevelPlan hiddenLayers{3, 4, 2, 0, true, 0.0, 16};
    return {useTheEmptyTube, firstSort, hiddenLayers};
}

double DifficultyCurve::ClassicBase(int level) {
    static constexpr std::array<std::pair<int, double>, 9> ANCHORS = {{{1, 3.0},
                                                                       {10, 4.5},
                                                                       {25, 5.5},
                                                                       {60, 7.0},
                                                                       {120, 8.0},
                                                                       {250, 9.5},
                                                                       {450, 10.5},
                                                                       {700, 11.0},
                                                                       {1000, 11.6}}};
    if (level <= ANCHORS.front().first) {
        return ANCHORS.front().second;
    }
    for (std::size_t i = 1; i < ANCHORS.size(); ++i) {
        if (level <= ANCHORS[i].first) {
            const auto [x0, y0] = ANCHORS[i - 1];
            const auto [x1, y1] = ANCHORS[i];
            return y0 + (y1 - y0) * (level - x0) / static_cast<double>(x1 - x0);
        }
    }
    return ANCHORS.back().second;
}

DifficultyCurve::LevelPlan DifficultyCurve::Classic(int level) {
    const int step = (level - 1) % STRETCH;
    const double rise = step / static_cast<double>(STRETCH - 1);
    const double progress = level / static_cast<double>(CLASSIC_LEVELS);
    LevelPlan plan;
    // Late levels choose among more candidates and lean to the harder ones: past the point where
    // every colour is in play, that is where the climb comes from.
    plan.candidates = 4 + Round(4.0 * progress);
    plan.pick = 0.8 * rise + 0.2 * progress;
    plan.colors = Round(ClassicBase(level) - 1.0 + 1.6 * rise);
    if (level >= 30 && level % 7 == 3) {
        plan.capacity = TallCapacity(level / 7, plan.colors);
        plan.colors = TallColors(plan.colors, plan.capacity);
    }
    plan.hidden = level >= FIRST_HIDDEN_CLASSIC_LEVEL && level % HIDDEN_EVERY == 0;
    if (plan.hidden) {
        plan.colors -= 1;
    }
    // Past the gentle start the free room varies: a third empty tube on some breathers, one
    // empty tube with free slots scattered instead, and later none at all.
    if (level >= 100 && step == 0) {
        plan.emptyTubes = 3;
    } else if (level >= 60 && step == 6) {
        plan.emptyTubes = 1;
        plan.spreadTubes = 1;
    } else if (level >= 300 && level % 20 == 13) {
        plan.emptyTubes = 0;
        plan.spreadTubes = 2;
    }
    return Fit(plan);
}

DifficultyCurve::LevelPlan DifficultyCurve::Challenge(int week, int level) {
    const double progress = (level - 1) / static_cast<double>(CHALLENGE_LEVELS - 1);
    const int step = (level - 1) % STRETCH;
    const double rise = step / static_cast<double>(STRETCH - 1);
    LevelPlan plan;
    plan.pick = 0.1 + 0.8 * progress + 0.2 * (rise - 0.5);
    plan.colors = Round(5.5 + 6.0 * progress - 0.5 + 1.0 * rise);
    if (level % 9 == 4) {
        plan.capacity = TallCapacity(level / 9 + week, plan.colors);
        plan.colors = TallColors(plan.colors, plan.capacity);
    }
    plan.hidden = level % HIDDEN_EVERY == 0;
    if (plan.hidden) {
        plan.colors -= 1;
    }
    if (progress > 0.5 && step == 6) {
        plan.emptyTubes = 1;
        plan.spreadTubes = 1;
    } else if (progress > 0.7 && step == 2) {
        plan.emptyTubes = 0;
        plan.spreadTubes = 2;
    }
    return Fit(plan);
}
