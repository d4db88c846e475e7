// The sound table and the clips loaded from it.
#include "framework/Model_AudioAndVibrationConfig.h"

#include <set>

#include "engine/audio/AudioDevice.h"
#include "framework/ResMgr.h"

using AudioType = Model_AudioAndVibrationConfig::AudioType;
using VibrationType = Model_AudioAndVibrationConfig::VibrationType;

// Ties sound types to clip assets and loads the clips once into a dictionary that GetAudioClip
// reads. The path table drives both the loading and the way back from a clip's name to its type.
// LoadAudioClip has to run first: before it GetAudioClip returns null, just as it does for a type
// whose clip could not be had. Clips are shared, so one already handed out survives
// UnloadAudioClip.
const std::map<AudioType, std::string>& Model_AudioAndVibrationConfig::AudioClipPathDict() {
    static const std::map<AudioType, std::string> paths = {
        {AudioType::SFX_BUTTON_CLICK, "Audio/SFX_ButtonClick.wav"},
        {AudioType::SFX_COIN_COLLECT, "Audio/SFX_CoinCollect.mp3"},
        {AudioType::SFX_EFFECT_CONTAINER, "Audio/SFX_EffectContainer.mp3"},
        {AudioType::SFX_LIQUID_POUR, "Audio/SFX_LiquidPour.wav"},
        {AudioType::SFX_LEVEL_WIN, "Audio/SFX_LevelWin.mp3"},
        {AudioType::SFX_REMINDER, "Audio/SFX_Reminder.mp3"},
    };
    return paths;
}

const char* Model_AudioAndVibrationConfig::AudioTypeName(AudioType audioType) {
    // With no default case, a compiler that checks switches can report a type added without a
    // name. Numbers outside the enumeration, such as 7, fall through to the last return.
    switch (audioType) {
        case AudioType::BGM_MAIN:
            return "BGM_MAIN";
        case AudioType::SFX_BUTTON_CLICK:
            return "SFX_BUTTON_CLICK";
        case AudioType::SFX_COIN_COLLECT:
            return "SFX_COIN_COLLECT";
        case AudioType::SFX_EFFECT_CONTAINER:
            return "SFX_EFFECT_CONTAINER";
        case AudioType::SFX_LIQUID_POUR:
            return "SFX_LIQUID_POUR";
        case AudioType::SFX_LEVEL_WIN:
            return "SFX_LEVEL_WIN";
        case AudioType::SFX_REMINDER:
            return "SFX_REMINDER";
    }
    return "UNKNOWN";
}

const char* Model_AudioAndVibrationConfig::VibrationTypeName(VibrationType vibrationType) {
    switch (vibrationType) {
        case VibrationType::SELECTION:
            return "SELECTION";
        case VibrationType::SUCCESS:
            return "SUCCESS";
        case VibrationType::LIGHT_IMPACT:
            return "LIGHT_IMPACT";
        case VibrationType::MEDIUM_IMPACT:
            return "MEDIUM_IMPACT";
        case VibrationType::HEAVY_IMPACT:
            return "HEAVY_IMPACT";
    }
    return "UNKNOWN";
}

// Compares the asset name of each path, not the path itself; if two types shared a name, the lower
// type would win.
std::optional<AudioType> Model_AudioAndVibrationConfig::AudioTypeOfClip(const std::string& clipName) {
    for (const auto& [type, path] : AudioClipPathDict()) {
        if (ResMgr::GetAssetName(path) == clipName) {
            return type;
        }
    }
    return std::nullopt;
}

void Model_AudioAndVibrationConfig::LoadAudioClip() {
    if (audioClipDict) {
        return;
    }
    // From here on the load counts as done, even if no clip is found, so later calls do not retry
    // missing files.
    audioClipDict.emplace();
    // A missing package is logged once, by its first clip, not once for every clip in it.
    std::set<std::string> missingPackages;
    for (const auto& [type, path] : AudioClipPathDict()) {
        const std::string package = ResMgr::GetAssetBundleName(path);
        // The set is asked first, so a package that failed is not requested again for its other
        // clips.
        if (missingPackages.count(package) == 0 && ResMgr::Instance()->LoadAssetBundle(package) == nullptr) {
            missingPackages.insert(package);
        }
        std::shared_ptr<AudioClip> clip = missingPackages.count(package) != 0
                                              ? nullptr
                                              : ResMgr::Instance()->GetAssetCache<AudioClip>(path);
        // Reached with null both when the package is missing and when only this clip is; the
        // device may still offer a substitute.
        if (clip == nullptr) {
            clip = AudioDevice::Current()->StandInClip(ResMgr::GetAssetName(path));
        }
        // Null is not stored, so every entry in the dictionary holds a clip and a missing key is
        // the one sign of absence.
        if (clip != nullptr) {
            (*audioClipDict)[type] = std::move(clip);
        }
    }
}

std::shared_ptr<AudioClip> Model_AudioAndVibrationConfig::GetAudioClip(AudioType audioType) const {
    if (!audioClipDict) {
        return nullptr;
    }
    const auto it = audioClipDict->find(audioType);
    return it != audioClipDict->end() ? it->second : nullptr;
}
