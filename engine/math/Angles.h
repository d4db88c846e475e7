// Degrees and radians. Angles are stated in degrees throughout (rotations, cone angles, tilts); the
// standard trigonometric functions take radians. Pi itself is std::numbers::pi_v<float>.
#pragma once

#include <numbers>

constexpr float DegreesToRadians(float degrees) {
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}

constexpr float RadiansToDegrees(float radians) {
    return radians * (180.0f / std::numbers::pi_v<float>);
}
