// A sound emitter on a scene object: one clip it plays (and stops) as its own voice, and one-shots
// that overlap freely on whatever channels are free. Disabling or destroying it stops its voice,
// so a sound never outlives its object; one-shots are left to end by themselves.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/Component.h"

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // Changing the clip does not stop what plays; the next Play uses the new one.
    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    // 0 to 1.
    float Volume() const { return volume; }
    void SetVolume(float value);
    // Seconds into the clip where the next Play starts.
    float PlayPosition() const { return playPosition; }
    void SetPlayPosition(float seconds);

    // Plays the clip from the play position, first stopping its own voice if that still plays.
    // Nothing without a clip, or when it is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays `once` from its start over whatever else sounds; Stop does not end it.
    void PlayOneShot(const AudioClip& once);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float playPosition = 0;
    IAudioDevice::VoiceId voice = 0;
};
