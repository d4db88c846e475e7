// The desktop game's haptics: a rumble on the first haptic device SDL finds (a gamepad or
// joystick that can rumble), opened on first use. Without one, presets do nothing.
#pragma once

#include <SDL.h>

#include "platform/haptics/IHapticsService.h"

class LocalHapticsService final : public IHapticsService {
public:
    LocalHapticsService() = default;
    ~LocalHapticsService() override;
    LocalHapticsService(const LocalHapticsService&) = delete;
    LocalHapticsService& operator=(const LocalHapticsService&) = delete;

    void Play(HapticPreset preset) override;
    bool HasDevice();

private:
    void OpenOnce();

    bool tried = false;
    bool subsystemStarted = false;
    SDL_Haptic* haptic = nullptr;
};
