// The trophy area of the trophy-get popup: a trophy with a turning glow and the mode's star
// behind it. Its template, the length of its animations, its colours and its star pictures.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "collections/trophy/Model_Trophy.h"
#include "engine/math/Color.h"
#include "framework/Singleton.h"

class Sprite;

class Model_TrophyArea : public Singleton<Model_TrophyArea> {
public:
    static inline const std::string PATH = "GUI/Prefab/Component/TrophyArea";
    static inline const std::string NAME = "TrophyArea";
    static constexpr float TROPHY_ANIM_TIME = 0.5f;
    static constexpr float GLOW_TURN_TIME = 10.0f;
    static constexpr Color TROPHY_DISABLE_COLOR{1, 1, 1, 0};
    static constexpr Color TROPHY_READY_COLOR{1, 1, 1, 0.5f};
    static constexpr Color TROPHY_COLLECTED_COLOR{1, 1, 1, 1};
    static inline const std::map<Model_Trophy::Type, std::string> TROPHY_STAR_SPRITE_PATH_DICT = {
        {Model_Trophy::Type::CHALLENGE, "GUI/Sprite/Card/GameModeStar1.png"},
        {Model_Trophy::Type::CLASSIC, "GUI/Sprite/Card/GameModeStar2.png"},
    };

    // The star picture of a kind, loaded on first use (absent when it cannot load).
    std::shared_ptr<Sprite> GetTrophyStarSprite(Model_Trophy::Type type);

private:
    std::map<Model_Trophy::Type, std::shared_ptr<Sprite>> trophyStarSpriteDict;
};
