// The level rules' shared constants and records, starting with the game modes.
#pragma once

#include <cstdint>

#include "framework/Singleton.h"

class Model_Sort : public Singleton<Model_Sort> {
public:
    // Stored and sent as its integer value.
    enum class GameMode : std::int32_t {
        GUIDE = 0,  // the guided first levels
        CLASSIC = 1,
        CHALLENGE = 2,
    };

private:
    friend class Singleton<Model_Sort>;
    Model_Sort() = default;
};
