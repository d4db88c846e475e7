// A device that mixes nothing and remembers what started, from where, looping or not, and what was
// stopped. Tests and headless runs use it. A voice plays until it is stopped or `FinishAll` ends
// every one that does not loop (there is no clock here). A run that never takes its records (a
// long unattended one) must not grow without end: the records keep the latest MAX_RECORDS, and
// beyond MAX_ONE_SHOTS one-shots at once the oldest has ended (a real one would long have).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.h"

class RecordingAudioDevice final : public IAudioDevice {
public:
    struct Played {
        std::string clip;
        float startSeconds = 0;
        bool loop = false;
        VoiceId voice = 0;
    };

    // With `standInForMissing`, an asset without a file still gets a clip (headless runs, so
    // that a script hears the same whether or not the build has made the sound files).
    explicit RecordingAudioDevice(bool standInForMissing = false);

    static constexpr std::size_t MAX_RECORDS = 4096;
    static constexpr std::size_t MAX_ONE_SHOTS = 64;

    bool IsOpen() const override { return true; }
    // Reads nothing: the clip is named after the file, up to its first dot.
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) override;
    std::shared_ptr<AudioClip> StandInClip(const std::string& name) override;
    VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return playing.count(voice) != 0; }

    // Every start since the last `TakePlayed`, in order.
    const std::vector<Played>& PlayedSoFar() const { return played; }
    std::vector<Played> TakePlayed();
    const std::vector<VoiceId>& Stopped() const { return stopped; }
    std::size_t PlayingCount() const { return playing.size(); }
    // The voices that do not loop come to their end.
    void FinishAll();

private:
    bool standInForMissing = false;
    std::uint64_t serial = 0;
    VoiceId nextVoice = 1;
    std::vector<Played> played;
    std::vector<VoiceId> stopped;
    std::set<VoiceId> playing;
    std::set<VoiceId> looping;
    // The one-shots still playing, oldest first.
    std::deque<VoiceId> oneShots;
};
