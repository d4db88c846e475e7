// The level rules' shared constants and records: the game modes, one recorded pour and the
// timings of a level's start and end.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"

class Controller_Container;

class Model_Sort : public Singleton<Model_Sort> {
public:
    // Stored and sent as its integer value.
    enum class GameMode : std::int32_t {
        GUIDE = 0,  // the guided first levels
        CLASSIC = 1,
        CHALLENGE = 2,
    };

    // One pour that undo can take back: `moveContentNum` layers went from start to end.
    struct SaveAction {
        Ref<Controller_Container> startContainer;
        Ref<Controller_Container> endContainer;
        int moveContentNum = 0;
    };

    // Tube k of a level starts fading in k times this after the level starts.
    static constexpr float CONTAINER_FADE_IN_INTERVAL_TIME = 0.2f;
    static constexpr Vector3 FIX_EFFECT_SCALE{1, 1, 1};
    // How long a solved level waits before it ends: with the confetti of a guided level, or not.
    static constexpr float LEVEL_END_DELAY_TIME = 0.5f;
    static constexpr float GUIDE_LEVEL_END_DELAY_TIME = 1.0f;

private:
    friend class Singleton<Model_Sort>;
    Model_Sort() = default;
};
