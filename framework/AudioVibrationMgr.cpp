// The bus listeners of sound and haptics, and the pour sounds of the tubes.
#include "framework/AudioVibrationMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

using Msg = Model_Message;
using C = AudioVibrationMgr;

// Answers bus messages with sounds and vibrations. Awake finds or adds the AudioSource and
// registers the listeners listed in the tables below; OnDestroy removes the same set. Most
// handlers go through PlayAudioClip and PlayVibration, which check the states held in
// Model_AudioAndVibrationConfig; Init and the two switch handlers copy those states from the
// switch functions. Pour sounds play on the container's own source instead, which stays in
// containerAudioSourceList until its pour completes. The switch functions and the vibration player
// are statics shared by the whole program, so they can be set before a manager exists.
struct SwitchSource {
    std::function<bool()> audioDisable;
    std::function<bool()> shakeDisable;
};

SwitchSource& Switches() {
    static SwitchSource source;
    return source;
}

// Empty until SetVibrationPlayer is called; until then PlayVibration does nothing.
std::function<void(C::VibrationType)>& VibrationPlayer() {
    static std::function<void(C::VibrationType)> player;
    return player;
}

// Taps answered with the click, by payload kind: the kind each name's senders use.
const std::string* const TAPS[] = {
    &Msg::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED,
    &Msg::UI::ON_BTN_MAIN_CHALLENGE_CLICKED,
    &Msg::UI::ON_BTN_MAIN_CLASSIC_CLICKED,
    &Msg::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED,
    &Msg::UI::ON_BTN_COIN_REWARD_MULTI_CLICKED,
    &Msg::UI::ON_BTN_SKIP_CLICKED,
    &Msg::UI::ON_BTN_ADD_CONTAINER_CLICKED,
    &Msg::UI::ON_BTN_SETTING_CLICKED,
    &Msg::UI::ON_BTN_THEME_CLICKED,
    &Msg::UI::ON_BTN_RESTART_CLICKED,
    &Msg::UI::ON_BTN_PRESTEP_CLICKED,
    &Msg::UI::ON_BTN_REMIND_NEXT_CLICKED,
    &Msg::UI::ON_BTN_RATE_LATER_CLICKED,
    &Msg::UI::ON_BTN_RATE_CLICKED,
    &Msg::UI::ON_BTN_RATE_THANKS_EXIT_CLICKED,
    &Msg::UI::ON_BTN_SETTING_EXIT_CLICKED,
    &Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED,
    &Msg::UI::ON_BTN_SETTING_THEME_CLCIKED,
    &Msg::UI::ON_BTN_GAME_SHARE_CLICKED,
    &Msg::UI::ON_BTN_CLOSE_THEME_CLICKED,
    &Msg::UI::ON_BTN_THEME_GET_CONTINUE_CLICKED,
    &Msg::UI::ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED,
    &Msg::UI::ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED,
    &Msg::UI::ON_BTN_TROPHY_ROOM_SHARE_CLICKED,
    &Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED,
    &Msg::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED,
    &Msg::UI::ON_BTN_MAIN_THEME_CLICKED,
};
// Kept apart from TAPS because these messages carry an int and need a handler that takes one. The
// tables hold addresses, which can be taken before the strings themselves are constructed.
const std::string* const INT_TAPS[] = {
    &Msg::UI::ON_IMG_RATE_STAR_CLICK,
    &Msg::UI::ON_IMG_THEME_PAGE_TAB_CLICKED,
};
const std::string* const OBJECT_TAPS[] = {
    &Msg::UI::ON_BTN_THEME_CARD_UNLOCK_CLICKED,
    &Msg::UI::ON_IMG_THEME_CARD_CLICKED,
};

// The spelled-out pointer types each pick one overload of HandleOnButtonClick; the bare name would
// be ambiguous when passed to the generic lambdas below.
constexpr void (C::*CLICK)() = &C::HandleOnButtonClick;
constexpr void (C::*INT_CLICK)(int) = &C::HandleOnButtonClick;
constexpr void (C::*OBJECT_CLICK)(GameObject*) = &C::HandleOnButtonClick;

struct Cue {
    const std::string* message;
    void (C::*handler)();
};
// For messages without a payload. A row added here is both registered and removed, with no other
// change.
const Cue CUES[] = {
    {&Msg::Game::ON_CONTAINER_FIX_ANIM_START, &C::HandleOnContainerFixAnimStart},
    {&Msg::UI::ON_POPUP_LEVEL_WIN_SHOW, &C::HandleOnPopupLevelWinShow},
    {&Msg::UI::ON_EFFECT_POPUP_PLAY, &C::HandleOnEffectPopupPlay},
    {&Msg::UI::ON_ANIM_COIN_INC_START, &C::HandleOnAnimCoinIncStart},
    {&Msg::UI::ON_ANIM_REMINDER_SHOW_START, &C::HandleOnAnimReminderShowStart},
    {&Msg::Data::ON_SOUND_SWITCH_STATE_CHANGED, &C::HandleOnSoundSwitchStateChanged},
    {&Msg::Data::ON_VIBRATION_SWITCH_STATE_CHANGED, &C::HandleOnVibrationSwitchStateChanged},
};

}  // namespace

void AudioVibrationMgr::SetSwitchSource(std::function<bool()> audioDisable,
                                        std::function<bool()> shakeDisable) {
    Switches() = {std::move(audioDisable), std::move(shakeDisable)};
}

void AudioVibrationMgr::SetVibrationPlayer(std::function<void(VibrationType)> player) {
    VibrationPlayer() = std::move(player);
}

// With no source set this is false, so sound counts as enabled.
bool AudioVibrationMgr::AudioDisable() {
    return Switches().audioDisable && Switches().audioDisable();
}

bool AudioVibrationMgr::ShakeDisable() {
    return Switches().shakeDisable && Switches().shakeDisable();
}

void AudioVibrationMgr::Awake() {
    SceneSingleton::Awake();
    // If the base Awake leaves this object not alive, it must not register, or its handlers would
    // answer messages as well.
    if (!IsAlive()) {
        return;
    }
    AudioSource* own = GetGameObject()->GetComponent<AudioSource>();
    audioSource = own != nullptr ? own : GetGameObject()->AddComponent<AudioSource>();
    RegistMsgEvent();
}

void AudioVibrationMgr::OnDestroy() {
    // Without a bus there is nothing to unregister from, so Instance is asked for only when one
    // exists.
    if (MsgMgr::HasInstance()) {
        RemoveMsgEvent();
    }
}

// Calls apply with each message and its handler. It is a template because the handlers differ in
// type: no argument, an int, a GameObject* or an AudioSource*. Registering and removing both go
// through here, so the two sets cannot drift apart.
template <typename Apply>
void AudioVibrationMgr::ForEachListener(Apply&& apply) {
    apply(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, &C::HandleOnLiquidContentIncreaseStart);
    apply(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, &C::HandleOnLiquidContentIncreaseComplete);
    for (const Cue& cue : CUES) {
        apply(*cue.message, cue.handler);
    }
    for (const std::string* tap : TAPS) {
        apply(*tap, CLICK);
    }
    for (const std::string* tap : INT_TAPS) {
        apply(*tap, INT_CLICK);
    }
    for (const std::string* tap : OBJECT_TAPS) {
        apply(*tap, OBJECT_CLICK);
    }
}

void AudioVibrationMgr::RegistMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    ForEachListener([&](const std::string& message, auto handler) { bus->Register(message, this, handler); });
}

void AudioVibrationMgr::RemoveMsgEvent() {
    MsgMgr* bus = MsgMgr::Instance();
    ForEachListener([&](const std::string& message, auto handler) { bus->Remove(message, this, handler); });
}

void AudioVibrationMgr::Init() {
    Model_AudioAndVibrationConfig* config = Model_AudioAndVibrationConfig::Instance();
    config->LoadAudioClip();
    // The switches say "disabled" and the config says "enabled", hence the negation. The states
    // are set directly, not through the switch handlers, so starting up makes no click.
    config->SetAudioState(!AudioDisable());
    config->SetVibrationState(!ShakeDisable());
}

void AudioVibrationMgr::PlayAudioClip(AudioType audioType) {
    const Model_AudioAndVibrationConfig* config = Model_AudioAndVibrationConfig::Instance();
    if (!config->AudioState()) {
        return;
    }
    const std::shared_ptr<AudioClip> clip = config->GetAudioClip(audioType);
    // The clip is passed by reference, so null has to be ruled out first; a missing clip or a
    // destroyed source just means silence.
    if (AudioSource* own = audioSource.Get(); own != nullptr && clip != nullptr) {
        own->PlayOneShot(*clip);
    }
}

void AudioVibrationMgr::PlayVibration(VibrationType vibrationType) {
    // The player is tested too, because calling an empty std::function throws.
    if (Model_AudioAndVibrationConfig::Instance()->VibrationState() && VibrationPlayer()) {
        VibrationPlayer()(vibrationType);
    }
}

void AudioVibrationMgr::HandleOnButtonClick() {
    PlayAudioClip(AudioType::SFX_BUTTON_CLICK);
    PlayVibration(VibrationType::SELECTION);
}

// The payload is not used; the overload exists so that the signature fits the message.
void AudioVibrationMgr::HandleOnButtonClick(int) {
    HandleOnButtonClick();
}

void AudioVibrationMgr::HandleOnButtonClick(GameObject*) {
    HandleOnButtonClick();
}

// Callers rule out null first, as it could match an entry whose source has been destroyed.
bool AudioVibrationMgr::IsPouring(const AudioSource* containerAudioSource) const {
    return std::any_of(
        containerAudioSourceList.begin(), containerAudioSourceList.end(),
        [containerAudioSource](const Ref<AudioSource>& each) { return each.Get() == containerAudioSource; });
}

void AudioVibrationMgr::HandleOnLiquidContentIncreaseStart(AudioSource* containerAudioSource) {
    // Emitters destroyed while pouring went silent with them.
    std::erase_if(containerAudioSourceList, [](const Ref<AudioSource>& each) { return !each; });
    const Model_AudioAndVibrationConfig* config = Model_AudioAndVibrationConfig::Instance();
    // A second start for a source already pouring is ignored, so its sound does not jump back to
    // the beginning. With sound off the source is not listed, and the complete message then leaves
    // it alone.
    if (containerAudioSource == nullptr || !config->AudioState() || IsPouring(containerAudioSource)) {
        return;
    }
    containerAudioSource->SetClip(config->GetAudioClip(AudioType::SFX_LIQUID_POUR));
    containerAudioSource->SetPlayPosition(0);
    containerAudioSource->Play();
    // The list records whose playback was started here, and so which sources the complete handler
    // may stop and strip of their clip.
    containerAudioSourceList.emplace_back(containerAudioSource);
}

void AudioVibrationMgr::HandleOnLiquidContentIncreaseComplete(AudioSource* containerAudioSource) {
    // The sound switch is not asked here: a pour that began before the sound was turned off must
    // still be stopped.
    if (containerAudioSource == nullptr || !IsPouring(containerAudioSource)) {
        return;
    }
    containerAudioSource->Stop();
    containerAudioSource->SetClip(nullptr);
    std::erase_if(containerAudioSourceList, [containerAudioSource](const Ref<AudioSource>& each) {
        // Entries whose source is gone are swept out along with the finished one.
        return !each || each.Get() == containerAudioSource;
    });
}

// Sound and vibration have separate switches, so either may come without the other.
void AudioVibrationMgr::HandleOnContainerFixAnimStart() {
    PlayAudioClip(AudioType::SFX_EFFECT_CONTAINER);
    PlayVibration(VibrationType::MEDIUM_IMPACT);
}

void AudioVibrationMgr::HandleOnPopupLevelWinShow() {
    PlayAudioClip(AudioType::SFX_LEVEL_WIN);
    PlayVibration(VibrationType::SUCCESS);
}

// Vibration only; this message plays no clip.
void AudioVibrationMgr::HandleOnEffectPopupPlay() {
    PlayVibration(VibrationType::MEDIUM_IMPACT);
}

void AudioVibrationMgr::HandleOnAnimCoinIncStart() {
    PlayAudioClip(AudioType::SFX_COIN_COLLECT);
    PlayVibration(VibrationType::HEAVY_IMPACT);
}

void AudioVibrationMgr::HandleOnAnimReminderShowStart() {
    PlayAudioClip(AudioType::SFX_REMINDER);
    PlayVibration(VibrationType::LIGHT_IMPACT);
}

void AudioVibrationMgr::HandleOnSoundSwitchStateChanged() {
    Model_AudioAndVibrationConfig* config = Model_AudioAndVibrationConfig::Instance();
    // The message carries no value, so the switch is read again; if the state already matches,
    // there is no click.
    const bool on = !AudioDisable();
    if (config->AudioState() == on) {
        return;
    }
    config->SetAudioState(on);
    // Comes after the new state is stored, so turning the sound on is confirmed by an audible
    // click, while turning it off leaves only the vibration, if that is enabled.
    HandleOnButtonClick();
}

void AudioVibrationMgr::HandleOnVibrationSwitchStateChanged() {
    Model_AudioAndVibrationConfig* config = Model_AudioAndVibrationConfig::Instance();
    const bool on = !ShakeDisable();
    if (config->VibrationState() == on) {
        return;
    }
    // Stored before the feedback, so switching vibration on is felt at once; switching it off
    // leaves just the click sound, if sound is on.
    config->SetVibrationState(on);
    HandleOnButtonClick();
}
