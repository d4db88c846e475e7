// Where the engine finds its audio device: made on first use as SDL_mixer's, or put in place by a
// test or a headless run. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/IAudioDevice.h"

class AudioDevice {
public:
    // Never null.
    static IAudioDevice* Current();
    // Replaces the device in use; null brings back SDL_mixer's on next use.
    static void SetCurrent(std::shared_ptr<IAudioDevice> device);
    // Closes the device in use (the engine calls it before SDL shuts down).
    static void Shutdown();

    // A number no other device of the run has, which marks the clips it decodes.
    static std::uint64_t NextSerial();
};
