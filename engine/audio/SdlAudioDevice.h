// SDL_mixer's device: clips decoded to the device's format, played on a fixed set of channels.
// When the device cannot open, the game runs silent: one line in the log, and every clip and
// voice is a no-op from then on.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/IAudioDevice.h"

class SdlAudioDevice final : public IAudioDevice {
public:
    // Enough for a few pours at once under the taps, wins and coin sounds.
    static constexpr int CHANNEL_COUNT = 16;
    static constexpr int FREQUENCY = 44100;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool IsOpen() const override { return open; }
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
    std::shared_ptr<AudioClip> StandInClip(const std::string&) override { return nullptr; }
    VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    // What a channel plays: the voice, and what must outlive it while the mixer reads it (the
    // clip's samples and, when it starts part-way, the chunk that views them from there). A
    // channel's entry is replaced only when SDL_mixer has picked that channel as free again.
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<void> samples;
        std::unique_ptr<Mix_Chunk> view;
    };

    int ChannelOf(VoiceId voice) const;
    int BytesPerSecond() const;

    bool subsystemStarted = false;
    bool open = false;
    std::uint64_t serial = 0;
    int frequency = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    VoiceId nextVoice = 1;
    std::array<Channel, CHANNEL_COUNT> channels;
};
