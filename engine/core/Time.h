// The only frame clock. A real run measures each frame; a headless run advances a fixed step
// so that tests and scripts are exact and run as fast as the machine allows.
#pragma once

#include <cstdint>

class Time {
public:
    static constexpr double FIXED_STEP = 1.0 / 60.0;

    static float deltaTime() { return static_cast<float>(delta); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta); }
    static double time() { return scaledTime; }
    static double unscaledTime() { return realTime; }
    static std::int64_t frameCount() { return frames; }
    static float timeScale() { return scale; }
    static void SetTimeScale(float value) { scale = value < 0 ? 0 : value; }

    // Called by the loop at the start of each frame with the measured (or fixed) frame length.
    static void BeginFrame(double unscaledSeconds) {
        unscaledDelta = unscaledSeconds < 0 ? 0 : unscaledSeconds;
        delta = unscaledDelta * scale;
        realTime += unscaledDelta;
        scaledTime += delta;
        ++frames;
    }
    static void Reset() {
        delta = unscaledDelta = scaledTime = realTime = 0;
        frames = 0;
        scale = 1;
    }

private:
    static inline double delta = 0;
    static inline double unscaledDelta = 0;
    static inline double scaledTime = 0;
    static inline double realTime = 0;
    static inline std::int64_t frames = 0;
    static inline float scale = 1;
};
