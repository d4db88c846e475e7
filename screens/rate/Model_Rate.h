// The rating popup's state for the run (the stars chosen) and its pictures; whether the player
// has rated and the countdown to the next prompt are player data.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "framework/Singleton.h"

class Model_Rate : public Singleton<Model_Rate> {
public:
    static constexpr int STAR_COUNT = 5;
    // Only a full score takes the player to the store.
    static constexpr int STORE_SCORE = 5;
    static inline const std::string STAR_ON_ICON_PATH = "GUI/Sprite/Icon/StarOnIcon.png";
    static inline const std::string STAR_OFF_ICON_PATH = "GUI/Sprite/Icon/StarOffIcon.png";
    // The store app the phone should open the game's page in.
    static inline const std::string MARKET_PACKAGE = "com.android.vending";

    using SpriteDict = std::map<bool, std::shared_ptr<Sprite>>;

    // The stars chosen, 1 to 5; 0 until a star is tapped.
    int Score() const { return score; }
    void SetScore(int value) { score = value; }
    // Star on (true) or off -> picture, from the asset cache on first use. Main thread only.
    const SpriteDict& StarSpriteDict();

private:
    friend class Singleton<Model_Rate>;
    Model_Rate() = default;

    int score = 0;
    SpriteDict starSpriteDict;
};
