// Colours shared across screens: the transparent white that images fade in from and the
// half-transparent white of dimmed elements.
#pragma once

#include "engine/math/Color.h"

class CustomColor {
public:
    static constexpr Color COLOR_WHITE_TRANSPARENT{1, 1, 1, 0};
    static constexpr Color COLOR_WHITE_HALF_TRANSPARENT{1, 1, 1, 0.5f};
};
