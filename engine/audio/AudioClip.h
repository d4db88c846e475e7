// A sound asset: samples decoded by the audio device in use, found by asset name like every other
// asset. A clip made by a device that could not open carries no samples and plays nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class AudioClip {
public:
    // `samples` belong to the device numbered `deviceSerial`; only that device can play them.
    AudioClip(std::string name, float length, std::shared_ptr<void> samples, std::uint64_t deviceSerial)
        : name(std::move(name)), length(length), samples(std::move(samples)), deviceSerial(deviceSerial) {}

    const std::string& Name() const { return name; }
    // Seconds; 0 for a clip without samples.
    float Length() const { return length; }
    const std::shared_ptr<void>& Samples() const { return samples; }
    std::uint64_t DeviceSerial() const { return deviceSerial; }

    // The build makes WAV and OGG files; some asset keys still name them ".mp3".
    static bool AcceptsExtension(std::string_view extension);
    // Decoded by the current audio device; absent (logged by the package) when it does not decode.
    static std::shared_ptr<AudioClip> LoadAsset(const std::filesystem::path& file);

private:
    std::string name;
    float length = 0;
    std::shared_ptr<void> samples;
    std::uint64_t deviceSerial = 0;
};
