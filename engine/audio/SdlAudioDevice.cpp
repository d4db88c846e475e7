// Opening SDL_mixer and keeping track of which voice each channel plays.
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

// Opens the mixer once and then maps voice ids to mixer channels. LoadClip decodes into chunks
// marked with this device's serial; Play accepts only those, lets SDL_mixer pick a channel and
// writes the voice into that channel's entry. Stop and IsPlaying find the channel again through
// ChannelOf. If opening fails, open stays false and loading and playing take their silent paths.
SdlAudioDevice::SdlAudioDevice() : serial(AudioDevice::NextSerial()) {
    subsystemStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystemStarted && Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        open = true;
        Mix_AllocateChannels(CHANNEL_COUNT);
        // The device may open with other values than those asked for, and the byte arithmetic
        // below must use the real ones.
        Mix_QuerySpec(&frequency, &format, &outputChannels);
        return;
    }
    // The message is built before the subsystem is shut down, while SDL's error text still belongs
    // to the failed call.
    Log::Warning(std::string("No sound: the audio device does not open (") + SDL_GetError() + ")");
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open) {
        // Halting comes first because the channel entries, which hold the samples and views being
        // mixed, are destroyed after this body.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioDevice::BytesPerSecond() const {
    return frequency * outputChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file) {
    const std::string name = file.filename().string().substr(0, file.filename().string().find('.'));
    if (!open) {
        return std::make_shared<AudioClip>(name, 0.0f, nullptr, serial);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        Log::Error("Cannot decode the sound " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    // At 44100 Hz, 16-bit stereo, a second is 176400 bytes, so 88200 bytes last 0.5 s. The lower
    // bound of 1 avoids dividing by zero.
    const float length = static_cast<float>(chunk->alen) / static_cast<float>(std::max(1, BytesPerSecond()));
    return std::make_shared<AudioClip>(name, length, std::shared_ptr<void>(chunk, Mix_FreeChunk), serial);
}

IAudioDevice::VoiceId SdlAudioDevice::Play(const AudioClip& clip, float startSeconds, bool loop,
                                           float volume) {
    if (!open || clip.Samples() == nullptr || clip.DeviceSerial() != serial) {
        return 0;
    }
    // The samples are an untyped pointer; the serial check above is what makes this cast valid, as
    // another device stores something else there.
    auto* chunk = static_cast<Mix_Chunk*>(clip.Samples().get());
    std::unique_ptr<Mix_Chunk> view;
    if (startSeconds > 0) {
        // A chunk always plays from its first byte, so a later start plays a view of the samples
        // from there, cut on a whole sample frame.
        const int frameBytes = outputChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
        const long long wanted =
            static_cast<long long>(std::floor(startSeconds * static_cast<float>(frequency)));
        // With 4-byte frames at 44100 Hz, 0.5 s is frame 22050 and offset 88200. The product is
        // taken in 64 bits and capped at the chunk's length before it is narrowed.
        const Uint32 offset = static_cast<Uint32>(std::min<long long>(wanted * frameBytes, chunk->alen));
        if (offset >= chunk->alen) {
            return 0;
        }
        // The view borrows the clip's bytes and owns none, so the clip's samples must be kept
        // beside it in the channel entry.
        view = std::make_unique<Mix_Chunk>(
            Mix_Chunk{0, chunk->abuf + offset, chunk->alen - offset, chunk->volume});
    }
    Mix_Chunk* toPlay = view ? view.get() : chunk;
    const int channel = Mix_PlayChannel(-1, toPlay, loop ? -1 : 0);
    // Negative means no channel was free; the upper bound protects the index into channels.
    if (channel < 0 || channel >= CHANNEL_COUNT) {
        return 0;
    }
    // Volume belongs to the channel and would otherwise carry over from its previous voice. 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const VoiceId voice = nextVoice++;
    // Replacing the entry releases the previous voice's samples and view, which the mixer has
    // finished with once it hands the channel out again.
    channels[static_cast<std::size_t>(channel)] = Channel{voice, clip.Samples(), std::move(view)};
    return voice;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == 0) {
        return -1;
    }
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        if (channels[static_cast<std::size_t>(i)].voice == voice) {
            return i;
        }
    }
    return -1;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    // An entry keeps its voice id after the sound ends, so a match alone does not mean it still
    // plays.
    if (channel >= 0 && Mix_Playing(channel) != 0) {
        Mix_HaltChannel(channel);
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}
