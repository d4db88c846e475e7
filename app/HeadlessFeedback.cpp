// The recorders are shared by the device slots and the state sections.
#include "app/HeadlessFeedback.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "framework/Model_AudioAndVibrationConfig.h"
#include "platform/haptics/FakeHapticsService.h"
#include "platform/haptics/HapticPattern.h"
#include "platform/haptics/HapticsService.h"

namespace {

struct Recorders {
    std::shared_ptr<RecordingAudioDevice> audio;
    std::shared_ptr<FakeHapticsService> haptics;
};

// Both pointers are null until Install fills them, which is why the state functions test them
// first. The static keeps its share of the recorders for the rest of the run.
Recorders& InPlace() {
    static Recorders recorders;
    return recorders;
}

nlohmann::json SoundsState() {
    // Made as an array from the start, since a default json value is null: with nothing played, or
    // before Install, the section reads [] and not null.
    nlohmann::json sounds = nlohmann::json::array();
    if (const auto& audio = InPlace().audio) {
        for (const RecordingAudioDevice::Played& played : audio->TakePlayed()) {
            const auto type = Model_AudioAndVibrationConfig::AudioTypeOfClip(played.clip);
            // A clip that belongs to no known audio type is listed as the clip itself, so it still
            // shows up in the state.
            sounds.push_back(type ? Model_AudioAndVibrationConfig::AudioTypeName(*type) : played.clip);
        }
    }
    return sounds;
}

nlohmann::json HapticsState() {
    nlohmann::json haptics = nlohmann::json::array();
    if (const auto& fake = InPlace().haptics) {
        for (const HapticPreset preset : fake->TakePlayed()) {
            haptics.push_back(HapticPattern::Name(preset));
        }
    }
    return haptics;
}

}  // namespace

void HeadlessFeedback::Install() {
    // Held by reference, so a second call replaces both recorders. The state functions look them
    // up again on each call and then read the new ones, whichever of Install and AddStateSections
    // ran first.
    Recorders& recorders = InPlace();
    // Clips stand in for sound files the build has not made, so a run hears the same either way.
    recorders.audio = std::make_shared<RecordingAudioDevice>(true);
    recorders.haptics = std::make_shared<FakeHapticsService>();
    AudioDevice::SetCurrent(recorders.audio);
    HapticsService::SetDefaultInstance(recorders.haptics);
}

void HeadlessFeedback::AddStateSections(ScriptRunner& runner) {
    runner.AddStateSection("sounds", SoundsState);
    runner.AddStateSection("haptics", HapticsState);
}
