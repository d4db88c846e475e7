// What plays sound: it decodes clips and mixes voices on a fixed set of channels. The game's
// device is SDL_mixer's; tests and headless runs use one that only records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class IAudioDevice {
public:
    // One playing of a clip. 0 is no voice: nothing was started.
    using VoiceId = std::uint64_t;

    virtual ~IAudioDevice() = default;

    // False when the device could not open: everything still works, silently.
    virtual bool IsOpen() const = 0;
    // Absent when the file does not decode; a closed device gives a clip without samples.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) = 0;
    // What plays in place of an asset that has no file. The real device has nothing (a missing
    // sound is silence); a recording device stands in a named clip so that what a run plays does
    // not depend on which sound files the build has made.
    virtual std::shared_ptr<AudioClip> StandInClip(const std::string& name) = 0;
    // Starts `clip` on a free channel `startSeconds` into it, looping until stopped when `loop`
    // is set; overlaps whatever else plays. 0 when no channel is free, the clip has no samples
    // of this device, or the device is closed.
    virtual VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) = 0;
    // Stopping a voice that has ended (or never was) does nothing.
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};
