// A card of the trophy room: its template, the trophy's scale inside it, its size, and the
// record of one card (kind, trophy, collection time).
#pragma once

#include <string>

#include "collections/trophy/Model_Trophy.h"
#include "engine/math/Vector2.h"
#include "framework/CustomDateTime.h"

class Model_TrophyCard {
public:
    static inline const std::string NAME = "TrophyCard";
    static inline const std::string PATH = "GUI/Prefab/Component/TrophyCard";
    static constexpr float TROPHY_SIZE = 0.83f;
    static constexpr Vector2 RECT_SIZE{200, 286};

    struct Info {
        Model_Trophy::Type Type = Model_Trophy::Type::CHALLENGE;
        Model_Trophy::TrophyInfo TrophyInfo;
        CustomDateTime::DateTime CollectedTime{};
    };
};
