// Every sound effect and haptic of the game: it listens on the bus and answers taps, pours, tube
// closings, wins, coin count-ups and reminders with a short sound and a haptic preset, each under
// its own switch. Nothing else in the game plays a sound or vibrates.
//
// Messages it listens to (registered at creation, removed when destroyed; being created before
// any screen, its registrations fix these names' payload kinds):
//   ON_LIQUID_CONTENT_INCREASE_START, ..._COMPLETE   payload AudioSource*, the pouring tube's emitter
//   ON_IMG_RATE_STAR_CLICK, ON_IMG_THEME_PAGE_TAB_CLICKED                        payload int
//   ON_BTN_THEME_CARD_UNLOCK_CLICKED, ON_IMG_THEME_CARD_CLICKED                  payload GameObject*
//   every other tap, the switch changes and the effect cues                      no payload
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/Model_AudioAndVibrationConfig.h"
#include "framework/SceneSingleton.h"

class AudioVibrationMgr : public SceneSingleton<AudioVibrationMgr> {
public:
    using AudioType = Model_AudioAndVibrationConfig::AudioType;
    using VibrationType = Model_AudioAndVibrationConfig::VibrationType;

    // The stored switches belong to the player data store, a layer this one cannot include: the
    // game installs their readers before the manager starts. Until then both read as not disabled.
    static void SetSwitchSource(std::function<bool()> audioDisable, std::function<bool()> shakeDisable);
    // The haptics service is a platform piece, installed the same way. Until then nothing vibrates.
    static void SetVibrationPlayer(std::function<void(VibrationType)> player);

    // Loads the clips and takes the switches from the store. Called once, by the game's start.
    void Init();
    // If sound is on, plays the type's clip once over whatever sounds already.
    void PlayAudioClip(AudioType audioType);
    // If vibration is on, plays the preset.
    void PlayVibration(VibrationType vibrationType);

    // The click for taps of every payload kind.
    void HandleOnButtonClick();
    void HandleOnButtonClick(int value);
    void HandleOnButtonClick(GameObject* object);
    // The pour sound, one per tube on the tube's own emitter. A start on an emitter that already
    // pours does not restart it; an end stops it whatever the switch says now, and an end for an
    // emitter that never started (sound was off) does nothing.
    void HandleOnLiquidContentIncreaseStart(AudioSource* containerAudioSource);
    void HandleOnLiquidContentIncreaseComplete(AudioSource* containerAudioSource);
    void HandleOnContainerFixAnimStart();
    void HandleOnPopupLevelWinShow();
    void HandleOnEffectPopupPlay();
    void HandleOnAnimCoinIncStart();
    void HandleOnAnimReminderShowStart();
    // A switch that really changed takes effect, then clicks and ticks, each under its own
    // switch as it is now: switching on is heard (or felt), switching off is not. Pours already
    // sounding go on until their end.
    void HandleOnSoundSwitchStateChanged();
    void HandleOnVibrationSwitchStateChanged();

    // The emitters of the tubes whose pour sound plays now.
    std::size_t PouringCount() const { return containerAudioSourceList.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RegistMsgEvent();
    void RemoveMsgEvent();
    // Calls `apply(message, handler)` for every listener, so registering and removing cannot drift.
    template <typename Apply>
    void ForEachListener(Apply&& apply);
    static bool AudioDisable();
    static bool ShakeDisable();
    bool IsPouring(const AudioSource* containerAudioSource) const;

    Ref<AudioSource> audioSource;
    std::vector<Ref<AudioSource>> containerAudioSourceList;
};
