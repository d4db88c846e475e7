// The phone's haptics as the game uses them: a handful of named presets, played and forgotten.
// How a preset feels is the platform's business.
#pragma once

enum class HapticPreset { SELECTION, SUCCESS, LIGHT_IMPACT, MEDIUM_IMPACT, HEAVY_IMPACT };

class IHapticsService {
public:
    virtual ~IHapticsService() = default;

    virtual void Play(HapticPreset preset) = 0;
};
