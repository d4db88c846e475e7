// The audio device in use.
#include "engine/audio/AudioDevice.h"

#include <atomic>

#include "engine/audio/SdlAudioDevice.h"

namespace {

// Holds the shared device in one slot that starts empty. Current fills an empty slot, so the first
// use after Shutdown makes a new device with a new serial, and clips decoded by the old one no
// longer play.
std::shared_ptr<IAudioDevice>& InUse() {
    static std::shared_ptr<IAudioDevice> device;
    return device;
}

}  // namespace

IAudioDevice* AudioDevice::Current() {
    std::shared_ptr<IAudioDevice>& device = InUse();
    if (!device) {
        device = std::make_shared<SdlAudioDevice>();
    }
    return device.get();
}

void AudioDevice::SetCurrent(std::shared_ptr<IAudioDevice> device) {
    InUse() = std::move(device);
}

void AudioDevice::Shutdown() {
    InUse().reset();
}

std::uint64_t AudioDevice::NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
