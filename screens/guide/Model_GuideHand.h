// The guide hand's template and its two pictures, taken from the asset cache on first use.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/Singleton.h"

class Sprite;

class Model_GuideHand : public Singleton<Model_GuideHand> {
public:
    enum class PressState { NORMAL = 0, PRESS = 1 };

    static inline const std::string NAME = "GuideHand";
    static inline const std::string PATH = "GUI/Prefab/Component/GuideHand";
    static inline const std::map<PressState, std::string> SPRITE_PATH_DICT = {
        {PressState::NORMAL, "GUI/Sprite/Icon/GuideHandNormalIcon.png"},
        {PressState::PRESS, "GUI/Sprite/Icon/GuideHandPressedIcon.png"},
    };

    // The picture of a press state; empty when the asset is missing.
    std::shared_ptr<Sprite> GuideHandSprite(PressState state);

private:
    std::map<PressState, std::shared_ptr<Sprite>> GuideHandSpriteDict;
};
