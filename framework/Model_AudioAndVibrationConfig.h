// The game's sounds by type with the asset keys of their clips, the haptic presets, and the
// in-memory copies of the sound and vibration switches.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "framework/Singleton.h"

class Model_AudioAndVibrationConfig : public Singleton<Model_AudioAndVibrationConfig> {
public:
    // Values 6 to 8 are not used.
    enum class AudioType {
        BGM_MAIN = 0,
        SFX_BUTTON_CLICK = 1,
        SFX_COIN_COLLECT = 2,
        SFX_EFFECT_CONTAINER = 3,
        SFX_LIQUID_POUR = 4,
        SFX_LEVEL_WIN = 5,
        SFX_REMINDER = 9,
    };
    // The haptic presets the game plays; how each feels is the haptics service's business.
    enum class VibrationType { SELECTION, SUCCESS, LIGHT_IMPACT, MEDIUM_IMPACT, HEAVY_IMPACT };

    // The clip of each type that has one (BGM_MAIN has none: the game has no music).
    static const std::map<AudioType, std::string>& AudioClipPathDict();
    static const char* AudioTypeName(AudioType audioType);
    static const char* VibrationTypeName(VibrationType vibrationType);
    // The type whose clip has that asset name.
    static std::optional<AudioType> AudioTypeOfClip(const std::string& clipName);

    // Loads every clip of the table through the resource manager; does nothing once loaded. A
    // clip without a file is left out (the package logs it), unless the audio device stands in a
    // clip for it.
    void LoadAudioClip();
    // Absent for a type without a clip.
    std::shared_ptr<AudioClip> GetAudioClip(AudioType audioType) const;
    // Forgets the clips, so that the next LoadAudioClip loads them again. Tests only: in the game
    // clips load once and stay loaded.
    void UnloadAudioClip() { audioClipDict.reset(); }

    // Sound is on (the opposite of the stored AudioDisable). Main thread only, like the switch.
    bool AudioState() const { return audioState; }
    void SetAudioState(bool value) { audioState = value; }
    // Vibration is on (the opposite of the stored ShakeDisable).
    bool VibrationState() const { return vibrationState; }
    void SetVibrationState(bool value) { vibrationState = value; }

private:
    std::optional<std::map<AudioType, std::shared_ptr<AudioClip>>> audioClipDict;
    bool audioState = true;
    bool vibrationState = true;
};
