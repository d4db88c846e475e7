// What each shipped level should be: its size, tubes and kind, and how hard a pick among its
// candidates it takes. Classic levels climb in stretches of ten that start with a breather and
// end with the stretch's hardest level; each challenge week climbs from easy to hard.
#pragma once

#include <vector>

class DifficultyCurve {
public:
    struct LevelPlan {
        int colors = 3;
        int capacity = 4;  // every tube of the level, and the layers of each colour
        int emptyTubes = 2;
        // Tubes beyond one per colour that share the layers: the level then holds this many
        // tubes' worth of free slots scattered over its filled tubes.
        int spreadTubes = 0;
        bool hidden = false;  // only the top layer of each tube shows at the start
        // Where among its candidates, ordered from easiest to hardest, the level is taken.
        double pick = 0.5;
        int candidates = 4;
    };

    static constexpr int CLASSIC_LEVELS = 1000;
    static constexpr int CHALLENGE_WEEKS = 4;
    static constexpr int CHALLENGE_LEVELS = 100;
    static constexpr int STRETCH = 10;
    // Levels with hidden layers start at this classic level and come back every fifth level.
    static constexpr int FIRST_HIDDEN_CLASSIC_LEVEL = 20;
    static constexpr int HIDDEN_EVERY = 5;

    // The guide levels after the first one (which is drawn by hand), in order.
    static std::vector<LevelPlan> GuideAfterFirst();
    // `level` counts from 1.
    static LevelPlan Classic(int level);
    // `week` counts from 1, `level` from 1.
    static LevelPlan Challenge(int week, int level);

    // The most colours that fit the play area at `capacity` with `otherTubes` tubes besides
    // one per colour.
    static int MaxColors(int capacity, int otherTubes);

private:
    // Base colour count of the classic curve at a level, between its anchor points.
    static double ClassicBase(int level);
    // Keeps a plan inside the play area and the palette.
    static LevelPlan Fit(LevelPlan plan);
};
