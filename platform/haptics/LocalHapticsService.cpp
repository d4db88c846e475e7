// Rumble through SDL's haptic API.
#include "platform/haptics/LocalHapticsService.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/haptics/HapticPattern.h"

// Opens a rumble device on the first question or preset and plays every later preset on that same
// device. Teardown runs in reverse: the device is closed before the subsystem that owns it.
LocalHapticsService::~LocalHapticsService() {
    // SDL may already have shut down with the engine; then the device went with it.
    if (haptic != nullptr && SDL_WasInit(SDL_INIT_HAPTIC) != 0) {
        SDL_HapticClose(haptic);
    }
    if (subsystemStarted && SDL_WasInit(SDL_INIT_HAPTIC) != 0) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK);
    }
}

void LocalHapticsService::OpenOnce() {
    if (tried) {
        return;
    }
    // Set before the attempt, so a failure counts too: later presets return quickly instead of
    // scanning the devices again.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK) != 0) {
        return;
    }
    subsystemStarted = true;
    for (int i = 0; i < SDL_NumHaptics() && haptic == nullptr; ++i) {
        SDL_Haptic* candidate = SDL_HapticOpen(i);
        // Rumble must be initialised before it can be played, so a device is kept only once both
        // calls succeed; others are closed.
        if (candidate != nullptr && SDL_HapticRumbleSupported(candidate) == SDL_TRUE &&
            SDL_HapticRumbleInit(candidate) == 0) {
            haptic = candidate;
            Log::Info(std::string("Haptics on ") +
                      (SDL_HapticName(i) != nullptr ? SDL_HapticName(i) : "a device"));
        } else if (candidate != nullptr) {
            SDL_HapticClose(candidate);
        }
    }
}

bool LocalHapticsService::HasDevice() {
    OpenOnce();
    return haptic != nullptr;
}

void LocalHapticsService::Play(HapticPreset preset) {
    if (!HasDevice()) {
        return;
    }
    const HapticPattern pattern = HapticPattern::Of(preset);
    SDL_HapticRumblePlay(haptic, pattern.strength, pattern.milliseconds);
}
