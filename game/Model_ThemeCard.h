// A theme card's model, starting with what a theme needs before it can be bought. It lives in
// game/ because the progression tables of the player data name it, and game/ cannot include
// the collections.
#pragma once

#include "framework/Singleton.h"
#include "puzzle/Model_Sort.h"

class Model_ThemeCard : public Singleton<Model_ThemeCard> {
public:
    // The theme can be bought once the player's progress in `gameMode` reaches `level`.
    struct UnlockCondition {
        Model_Sort::GameMode gameMode = Model_Sort::GameMode::GUIDE;
        int level = 0;

        bool operator==(const UnlockCondition&) const = default;
    };

private:
    friend class Singleton<Model_ThemeCard>;
    Model_ThemeCard() = default;
};
