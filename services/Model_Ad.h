// The kinds of ads the game shows.
#pragma once

class Model_Ad {
public:
    // The values 1, 2 and 4 to 7 are reserved.
    enum class AdType { NONE = 0, REWARDED = 3 };
};
