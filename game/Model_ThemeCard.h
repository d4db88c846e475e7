// A theme card's model: what a theme needs before it can be bought, the card's lock states and
// the look each state gives the card. It lives in game/ because the progression tables of the
// player data name it, and game/ cannot include the collections.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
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

    enum class CardType { CONTENT = 0 };
    // UNLOCKED: owned. TO_UNLOCK_COIN: the condition is met and the coins reach the price.
    // TO_UNLOCK_AD: the condition is met but the coins fall short. LOCKED: the condition is not met.
    enum class LockState { UNLOCKED = 0, TO_UNLOCK_COIN = 1, TO_UNLOCK_AD = 2, LOCKED = 3 };
    enum class UnlockButtonType { NULL_ = 0, COIN = 1, AD = 2 };
    enum class TipType { OWEND = 0, PRICE = 1, UNLOCK_LEVEL = 2 };

    struct State {
        LockState lockState = LockState::LOCKED;
        // This card is the theme lent on the current level.
        bool isTrying = false;
        // This card is highlighted as the theme in use.
        bool isChosen = false;
        // Set only for LOCKED: what the player must reach.
        std::optional<UnlockCondition> unlockCondition;

        bool operator==(const State&) const = default;
    };

    struct ViewConfig {
        // The key of the card's background picture (one of CARD_STATE_SPRITE_DICT).
        std::string backgroundSprite;
        UnlockButtonType unlockButtonType = UnlockButtonType::NULL_;
        TipType tipType = TipType::OWEND;
    };

    static inline const std::string NAME = "ThemeCard";
    static inline const std::string PATH = "GUI/Prefab/Component/ThemeCard";
    // Card width and height in panel units.
    static constexpr Vector2 RECT_SIZE{200, 260};
    // true: the bright picture of an owned or lent theme; false: the dim one.
    static inline const std::map<bool, std::string> CARD_STATE_SPRITE_DICT = {
        {true, "GUI/Sprite/Card/ThemeCardEnable.png"},
        {false, "GUI/Sprite/Card/ThemeCardDisable.png"},
    };

    // The look of each lock state; the AD button is shown but cannot be pressed.
    static const std::map<LockState, ViewConfig>& LockStateViewConfigDict();

private:
    friend class Singleton<Model_ThemeCard>;
    Model_ThemeCard() = default;
};
