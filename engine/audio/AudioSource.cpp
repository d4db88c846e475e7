// The emitter's own voice on the device in use.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

// Follows one voice by its id, with 0 for none, and passes the work to the current device. Volume
// and play position are read when a sound starts, so changing them leaves a playing voice as it
// was.
void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetPlayPosition(float seconds) {
    playPosition = std::max(0.0f, seconds);
}

void AudioSource::Play() {
    // Comes before the checks, so Play without a clip still ends the earlier voice.
    Stop();
    if (clip == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    voice = AudioDevice::Current()->Play(*clip, playPosition, loop, volume);
}

void AudioSource::Stop() {
    if (voice != 0) {
        AudioDevice::Current()->Stop(voice);
        voice = 0;
    }
}

bool AudioSource::IsPlaying() const {
    return voice != 0 && AudioDevice::Current()->IsPlaying(voice);
}

void AudioSource::PlayOneShot(const AudioClip& once) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The returned id is dropped, so Stop and the hooks cannot reach this sound.
    AudioDevice::Current()->Play(once, 0, false, volume);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}
