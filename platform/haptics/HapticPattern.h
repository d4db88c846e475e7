// What each preset means on a rumble motor: a strength and how long it lasts. A tick is the
// lightest and shortest; the success pattern is long and moderate, so that it reads as a
// reward rather than a blow.
#pragma once

#include <cstdint>

#include "platform/haptics/IHapticsService.h"

struct HapticPattern {
    // 0 to 1.
    float strength = 0;
    std::uint32_t milliseconds = 0;

    static HapticPattern Of(HapticPreset preset);
    static const char* Name(HapticPreset preset);
};
