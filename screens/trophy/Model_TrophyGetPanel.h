// The trophy-get popup's constants and the hand-over record the main screen fills before it asks
// for the popup: the kind and list of the trophies collected, where they fly to (the trophy-room
// button) and what to do when the popup is done.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "collections/trophy/Model_Trophy.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"

class Model_TrophyGetPanel : public Singleton<Model_TrophyGetPanel> {
public:
    static inline const std::string CONFETTI_EFFECT_PATH = "GUI/Prefab/Effect/SuccessConfetti_Add";
    static inline const std::string CONFETTI_EFFECT_NAME = "SuccessConfetti_Add";
    static inline const std::string CLASSIC_STAR_EFFECT_PATH = "GUI/Prefab/Effect/ClassicTrophyStar";
    static inline const std::string CLASSIC_STAR_EFFECT_NAME = "ClassicTrophyStar";
    static inline const std::string CHALLENGE_STAR_EFFECT_PATH = "GUI/Prefab/Effect/ChallengeTrophyStar";
    static inline const std::string CHALLENGE_STAR_EFFECT_NAME = "ChallengeTrophyStar";
    static constexpr float TROPHY_AREA_SIZE = 2.0f;
    static constexpr Vector3 CONFETTI_EFFECT_LOCAL_POSITION_OFFSET{1, 1, 1};
    static constexpr Vector3 STAR_EFFECT_LOCAL_POSITION_OFFSET{0, 110, 0};
    static constexpr float TROPHY_AREA_VERTICAL_CENTER = 110;
    static constexpr float TROPHY_AREA_VERTICAL_OFFSET = 300;

    // Trophy area `index` of `count`, stacked upwards around the centre in collection order.
    static Vector3 GetTrophyAreaLocalPosition(int index, int count);

    Model_Trophy::Type TrophyType = Model_Trophy::Type::CHALLENGE;
    std::vector<Model_Trophy::TrophyInfo> TrophyInfoList;
    // World position of the trophy-room button.
    Vector3 TrophyTargetPosition{0, 0, 0};
    // Run by the popup when its animation ends; may be empty.
    std::function<void()> OnCollectFinished;
};
