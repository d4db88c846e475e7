// Clips are decoded by whichever device is in use when they load.
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"

bool AudioClip::AcceptsExtension(std::string_view extension) {
    return extension == ".wav" || extension == ".ogg" || extension == ".mp3";
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::filesystem::path& file) {
    return AudioDevice::Current()->LoadClip(file);
}
