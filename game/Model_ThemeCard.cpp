// The look of each lock state of a theme card.
#include "game/Model_ThemeCard.h"

// The table is built on the first call and shared afterwards. It depends on the lock state alone:
// isTrying plays no part, so a lent theme that is not owned gets the dim picture here.
const std::map<Model_ThemeCard::LockState, Model_ThemeCard::ViewConfig>& Model_ThemeCard::LockStateViewConfigDict() {
    static const std::map<LockState, ViewConfig> dict = {
        {LockState::UNLOCKED, {CARD_STATE_SPRITE_DICT.at(true), UnlockButtonType::NULL_, TipType::OWEND}},
        {LockState::TO_UNLOCK_COIN, {CARD_STATE_SPRITE_DICT.at(false), UnlockButtonType::COIN, TipType::PRICE}},
        {LockState::TO_UNLOCK_AD, {CARD_STATE_SPRITE_DICT.at(false), UnlockButtonType::AD, TipType::PRICE}},
        {LockState::LOCKED, {CARD_STATE_SPRITE_DICT.at(false), UnlockButtonType::NULL_, TipType::UNLOCK_LEVEL}},
    };
    return dict;
}
