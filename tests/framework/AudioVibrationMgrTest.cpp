// The sound and haptics manager over a recording device and a recording haptics player: every
// listener with its payload kind, the switch rules, the per-tube pour sounds and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/AppPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/AudioVibrationMgr.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"
#include "framework/ResMgr.h"
#include "tests/support/TempDir.h"

namespace {

using Msg = Model_Message;
using Config = Model_AudioAndVibrationConfig;
using Vibration = Config::VibrationType;
using Names = std::vector<std::string>;

// Feeds messages to the manager through the message bus and compares what came out: clips started
// on a recording device and presets passed to a recording haptics callback. SetUp builds a small
// data directory, installs the device, the switch sources and the callback, and fetches the
// manager, but leaves Init to each test so that switches and files can be changed first. Sounds
// and Haptics both empty their record when read, so each check covers only what happened since the
// previous one. The pour tests also look at the individual audio sources and at the manager's
// count of running pours.
class AudioVibrationMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The manifest describes one package, "audio", in the folder Audio and without
        // dependencies; the files written below go into that folder.
        data.Write("Android", R"({"AssetBundleManifest":{"packages":[
            {"name":"audio","folder":"Audio","dependencies":[]}]}})");
        for (const auto& [type, path] : Config::AudioClipPathDict()) {
            // The recording device reads no samples; the file only has to be there.
            data.Write("Audio/" + ResMgr::GetAssetName(path) + ".wav", "RIFF");
        }
        previousData = AppPaths::DataDir();
        AppPaths::SetDataDir(data.Path());
        AudioDevice::SetCurrent(device);
        // Clips are held by a shared instance that outlives a single test, so those loaded by an
        // earlier test are dropped before this data directory is used.
        Config::Instance()->UnloadAudioClip();
        // These callbacks capture the fixture and read its flags at the time of the call, so a
        // test switches sound or vibration by changing a flag. TearDown has to clear them before
        // the fixture is gone.
        AudioVibrationMgr::SetSwitchSource([this] { return audioDisable; }, [this] { return shakeDisable; });
        AudioVibrationMgr::SetVibrationPlayer([this](Vibration type) { vibrations.push_back(type); });
        mgr = AudioVibrationMgr::Instance();
    }
    // Takes back the process-wide settings made in SetUp, so that no later test calls into this
    // fixture or reads its temporary directory.
    void TearDown() override {
        AudioVibrationMgr::SetSwitchSource(nullptr, nullptr);
        AudioVibrationMgr::SetVibrationPlayer(nullptr);
        Config::Instance()->UnloadAudioClip();
        AudioDevice::SetCurrent(nullptr);
        AppPaths::SetDataDir(previousData);
        Log::SetStderrEnabled(true);
    }

    // The sound types started since the last call, by name.
    Names Sounds() {
        Names names;
        for (const RecordingAudioDevice::Played& played : device->TakePlayed()) {
            const auto type = Config::AudioTypeOfClip(played.clip);
            // A clip that belongs to no known type is listed under its own name, so an unexpected
            // sound shows up in the failure text instead of being lost.
            names.push_back(type ? Config::AudioTypeName(*type) : played.clip);
        }
        return names;
    }
    // Gives the presets received since the last call, by name, and clears them.
    Names Haptics() {
        Names names;
        for (const Vibration type : vibrations) {
            names.push_back(Config::VibrationTypeName(type));
        }
        vibrations.clear();
        return names;
    }
    // The flag changes before the message goes out, so a listener that asks the switch source
    // finds the new value.
    void FlipSound() {
        audioDisable = !audioDisable;
        MsgMgr::Instance()->Send(Msg::Data::ON_SOUND_SWITCH_STATE_CHANGED);
    }
    void FlipVibration() {
        shakeDisable = !shakeDisable;
        MsgMgr::Instance()->Send(Msg::Data::ON_VIBRATION_SWITCH_STATE_CHANGED);
    }
    // Tests give their tubes the same name, so pours can be told apart only by the source pointer
    // sent with the message.
    AudioSource* Tube(const char* name) { return GameObject::Create(name)->AddComponent<AudioSource>(); }

    TempDir data;
    std::filesystem::path previousData;
    Scene scene;
    std::shared_ptr<RecordingAudioDevice> device = std::make_shared<RecordingAudioDevice>();
    // Both flags are stored in the negative: true means switched off.
    bool audioDisable = false;
    bool shakeDisable = false;
    std::vector<Vibration> vibrations;
    AudioVibrationMgr* mgr = nullptr;
};

TEST_F(AudioVibrationMgrTest, EveryTapClicksAndTicksWhateverItsPayloadKind) {
    mgr->Init();
    MsgMgr* bus = MsgMgr::Instance();
    GameObject* card = GameObject::Create("Card");
    // The sender is a plain function pointer, so the lambdas assigned to it must not capture
    // anything; bus, message and card are handed in on each call.
    struct Tap {
        const std::string& message;
        void (*send)(MsgMgr*, const std::string&, GameObject*);
    };
    // The three senders cover a message without payload, one with an int and one with a GameObject
    // pointer. Each row of the table names the form its message is sent in.
    const auto plain = [](MsgMgr* b, const std::string& m, GameObject*) { b->Send(m); };
    const auto number = [](MsgMgr* b, const std::string& m, GameObject*) { b->Send(m, 3); };
    const auto object = [](MsgMgr* b, const std::string& m, GameObject* o) { b->Send(m, o); };
    const Tap taps[] = {
        {Msg::UI::ON_BTN_CLASSIC_GUIDE_SKIP_CLICKED, plain},
        {Msg::UI::ON_BTN_MAIN_CHALLENGE_CLICKED, plain},
        {Msg::UI::ON_BTN_MAIN_CLASSIC_CLICKED, plain},
        {Msg::UI::ON_BTN_COIN_REWARD_NORMAL_CLICKED, plain},
        {Msg::UI::ON_BTN_COIN_REWARD_MULTI_CLICKED, plain},
        {Msg::UI::ON_BTN_SKIP_CLICKED, plain},
        {Msg::UI::ON_BTN_ADD_CONTAINER_CLICKED, plain},
        {Msg::UI::ON_BTN_SETTING_CLICKED, plain},
        {Msg::UI::ON_BTN_THEME_CLICKED, plain},
        {Msg::UI::ON_BTN_RESTART_CLICKED, plain},
        {Msg::UI::ON_BTN_PRESTEP_CLICKED, plain},
        {Msg::UI::ON_BTN_REMIND_NEXT_CLICKED, plain},
        {Msg::UI::ON_IMG_RATE_STAR_CLICK, number},
        {Msg::UI::ON_BTN_RATE_LATER_CLICKED, plain},
        {Msg::UI::ON_BTN_RATE_CLICKED, plain},
        {Msg::UI::ON_BTN_RATE_THANKS_EXIT_CLICKED, plain},
        {Msg::UI::ON_BTN_SETTING_EXIT_CLICKED, plain},
        {Msg::UI::ON_BTN_SETTING_BACK_HOME_CLICKED, plain},
        {Msg::UI::ON_BTN_SETTING_THEME_CLCIKED, plain},
        {Msg::UI::ON_BTN_GAME_SHARE_CLICKED, plain},
        {Msg::UI::ON_IMG_THEME_PAGE_TAB_CLICKED, number},
        {Msg::UI::ON_BTN_CLOSE_THEME_CLICKED, plain},
        {Msg::UI::ON_BTN_THEME_CARD_UNLOCK_CLICKED, object},
        {Msg::UI::ON_IMG_THEME_CARD_CLICKED, object},
        {Msg::UI::ON_BTN_THEME_GET_CONTINUE_CLICKED, plain},
        {Msg::UI::ON_BTN_TROPHY_ROOM_PREVIOUS_PAGE_CLICKED, plain},
        {Msg::UI::ON_BTN_TROPHY_ROOM_NEXT_PAGE_CLICKED, plain},
        {Msg::UI::ON_BTN_TROPHY_ROOM_SHARE_CLICKED, plain},
        {Msg::UI::ON_BTN_TROPHY_ROOM_EXIT_CLICKED, plain},
        {Msg::UI::ON_BTN_MAIN_TROPHY_ROOM_CLICKED, plain},
        {Msg::UI::ON_BTN_MAIN_THEME_CLICKED, plain},
    };
    // Both records are read after every tap, so a missing or doubled reaction is reported against
    // the message that caused it.
    for (const Tap& tap : taps) {
        tap.send(bus, tap.message, card);
        EXPECT_EQ(Sounds(), Names{"SFX_BUTTON_CLICK"}) << tap.message;
        EXPECT_EQ(Haptics(), Names{"SELECTION"}) << tap.message;
    }
    // The switch buttons' own taps are answered by the switch changes, not by a click of their own.
    bus->Send(Msg::UI::ON_BTN_SOUND_SWITCH_CLICKED);
    bus->Send(Msg::UI::ON_BTN_VIBRATION_SWITCH_CLICKED);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(AudioVibrationMgrTest, EachCuePlaysItsSoundAndPreset) {
    mgr->Init();
    // An empty list is an expectation too: ON_EFFECT_POPUP_PLAY must vibrate without starting a
    // sound.
    const struct {
        const std::string& message;
        Names sounds;
        Names haptics;
    } cues[] = {
        {Msg::Game::ON_CONTAINER_FIX_ANIM_START, {"SFX_EFFECT_CONTAINER"}, {"MEDIUM_IMPACT"}},
        {Msg::UI::ON_POPUP_LEVEL_WIN_SHOW, {"SFX_LEVEL_WIN"}, {"SUCCESS"}},
        {Msg::UI::ON_EFFECT_POPUP_PLAY, {}, {"MEDIUM_IMPACT"}},
        {Msg::UI::ON_ANIM_COIN_INC_START, {"SFX_COIN_COLLECT"}, {"HEAVY_IMPACT"}},
        {Msg::UI::ON_ANIM_REMINDER_SHOW_START, {"SFX_REMINDER"}, {"LIGHT_IMPACT"}},
    };
    for (const auto& cue : cues) {
        MsgMgr::Instance()->Send(cue.message);
        EXPECT_EQ(Sounds(), cue.sounds) << cue.message;
        EXPECT_EQ(Haptics(), cue.haptics) << cue.message;
    }
}

TEST_F(AudioVibrationMgrTest, OneShotsOverlapInsteadOfCuttingEachOtherOff) {
    mgr->Init();
    MsgMgr::Instance()->Send(Msg::UI::ON_POPUP_LEVEL_WIN_SHOW);
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_COIN_INC_START);
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SKIP_CLICKED);
    // The win, coin and click sounds all have to be running still. If a new one-shot replaced the
    // one before it, the count would be 1.
    EXPECT_EQ(device->PlayingCount(), 3u);
}

TEST_F(AudioVibrationMgrTest, TheStoredSwitchesAreTakenAtInit) {
    // Set before Init and without a change message, so the manager can learn of it only from the
    // switch source.
    audioDisable = true;
    mgr->Init();
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SKIP_CLICKED);
    MsgMgr::Instance()->Send(Msg::UI::ON_POPUP_LEVEL_WIN_SHOW);
    EXPECT_TRUE(Sounds().empty()) << "sound off: taps and wins are silent";
    EXPECT_EQ(Haptics(), (Names{"SELECTION", "SUCCESS"})) << "but they still vibrate";

    audioDisable = false;
    shakeDisable = true;
    Config::Instance()->UnloadAudioClip();
    // The flags changed silently again, so this Init has to read them anew. The single click
    // expected below also shows that a second Init does not register the tap listener twice.
    mgr->Init();
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SKIP_CLICKED);
    EXPECT_EQ(Sounds(), Names{"SFX_BUTTON_CLICK"});
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(AudioVibrationMgrTest, SwitchingOnIsHeardOrFeltAndSwitchingOffIsNot) {
    mgr->Init();
    const struct {
        const char* what;
        // Chooses the switch to flip: true for sound, false for vibration. The steps build on each
        // other, since each flip starts from the state the previous one left: sound goes off and
        // on again, then vibration does the same.
        bool sound;
        Names sounds;
        Names haptics;
    } steps[] = {
        {"sound off: silent, the tick is felt", true, {}, {"SELECTION"}},
        {"sound on: the click at once", true, {"SFX_BUTTON_CLICK"}, {"SELECTION"}},
        {"vibration off: heard, not felt", false, {"SFX_BUTTON_CLICK"}, {}},
        {"vibration on: heard and felt", false, {"SFX_BUTTON_CLICK"}, {"SELECTION"}},
    };
    for (const auto& step : steps) {
        step.sound ? FlipSound() : FlipVibration();
        EXPECT_EQ(Sounds(), step.sounds) << step.what;
        EXPECT_EQ(Haptics(), step.haptics) << step.what;
    }
    // A change message that changes nothing (the same value written again) is not a switch.
    MsgMgr::Instance()->Send(Msg::Data::ON_SOUND_SWITCH_STATE_CHANGED);
    MsgMgr::Instance()->Send(Msg::Data::ON_VIBRATION_SWITCH_STATE_CHANGED);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(AudioVibrationMgrTest, TwoTubesPourAloudAtOnceAndASecondStartDoesNotRestart) {
    mgr->Init();
    MsgMgr* bus = MsgMgr::Instance();
    AudioSource* first = Tube("Container");
    AudioSource* second = Tube("Container");
    // Looping keeps a pour sounding until its COMPLETE message, so the checks do not depend on the
    // length of the clip.
    first->SetLoop(true);
    second->SetLoop(true);
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, first);
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, second);
    EXPECT_EQ(Sounds(), (Names{"SFX_LIQUID_POUR", "SFX_LIQUID_POUR"}));
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(mgr->PouringCount(), 2u);

    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, first);
    EXPECT_TRUE(Sounds().empty()) << "already pouring: not started again";
    // No stop was recorded either, which rules out that the repeated start cut the sound and began
    // it again.
    EXPECT_TRUE(device->Stopped().empty());

    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, first);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(first->Clip(), nullptr) << "the emitter gives its clip back";
    EXPECT_TRUE(second->IsPlaying()) << "the other pour goes on";
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, second);
    EXPECT_EQ(device->PlayingCount(), 0u);
    EXPECT_EQ(mgr->PouringCount(), 0u);

    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, first);
    EXPECT_EQ(Sounds(), Names{"SFX_LIQUID_POUR"}) << "a finished tube pours aloud again";
    EXPECT_FLOAT_EQ(device->PlayedSoFar().empty() ? 0 : device->PlayedSoFar()[0].startSeconds, 0);
}

TEST_F(AudioVibrationMgrTest, MutingMidPourLetsThatPourFinishAndSilencesTheNext) {
    mgr->Init();
    MsgMgr* bus = MsgMgr::Instance();
    AudioSource* pouring = Tube("Container");
    AudioSource* next = Tube("Container");
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, pouring);
    FlipSound();
    EXPECT_TRUE(pouring->IsPlaying()) << "switching off does not cut a pour short";

    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, next);
    EXPECT_FALSE(next->IsPlaying());
    // This covers everything since the test began: the first pour is the only sound, so neither
    // the flip to off nor the start on the second tube added one.
    EXPECT_EQ(Sounds(), Names{"SFX_LIQUID_POUR"});

    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, pouring);
    EXPECT_FALSE(pouring->IsPlaying()) << "it ends with its pour whatever the switch says";
    // The stop of the first pour is already recorded, so the check compares counts before and
    // after instead of expecting none.
    const std::size_t stops = device->Stopped().size();
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, next);
    EXPECT_EQ(device->Stopped().size(), stops) << "an end without a start does nothing";
}

TEST_F(AudioVibrationMgrTest, PourEndsThatMatchNoStartAndTubesThatGoAwayAreHarmless) {
    mgr->Init();
    MsgMgr* bus = MsgMgr::Instance();
    AudioSource* never = Tube("Container");
    // The manager clears the clip of a source whose pour it ends. Giving this one a clip
    // beforehand makes it visible if an unmatched end touched it.
    never->SetClip(Config::Instance()->GetAudioClip(Config::AudioType::SFX_BUTTON_CLICK));
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, never);
    EXPECT_NE(never->Clip(), nullptr) << "an emitter the manager never started is left alone";
    // The cast gives the payload the type AudioSource*, as in a real pour message; a bare nullptr
    // has a type of its own.
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_COMPLETE, static_cast<AudioSource*>(nullptr));
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, static_cast<AudioSource*>(nullptr));
    EXPECT_TRUE(Sounds().empty());

    AudioSource* doomed = Tube("Container");
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, doomed);
    // The tube is destroyed in the middle of its pour and no COMPLETE is ever sent for it. The
    // sound must be gone at once, before any frame has run.
    Object::Destroy(doomed->GetGameObject());
    EXPECT_EQ(device->PlayingCount(), 0u) << "the sound went with its tube";
    bus->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, Tube("Container"));
    // One pour was abandoned and one started, so an entry kept for the destroyed tube would make
    // this 2.
    EXPECT_EQ(mgr->PouringCount(), 1u) << "the gone tube no longer counts as pouring";
}

TEST_F(AudioVibrationMgrTest, ATypeWithoutAClipPlaysNothingAndAMissingFileIsLoggedOnce) {
    // SetUp has written this file already; it is removed before Init so that loading finds every
    // clip except this one.
    std::filesystem::remove(data.Path() / "Audio" / "SFX_Reminder.wav");
    Names lines;
    // The sink holds a reference to the local list, so the previous sink has to be put back before
    // the test returns.
    const Log::Sink previous =
        Log::SetSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    mgr->Init();
    mgr->PlayAudioClip(Config::AudioType::BGM_MAIN);
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_REMINDER_SHOW_START);
    MsgMgr::Instance()->Send(Msg::UI::ON_ANIM_REMINDER_SHOW_START);
    // With two Init calls and two reminder cues the missing file could be noticed several times,
    // yet only one line is allowed. BGM_MAIN, which has no clip, must add none.
    mgr->Init();
    Log::SetSink(previous);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Haptics(), (Names{"LIGHT_IMPACT", "LIGHT_IMPACT"})) << "the reminder still vibrates";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SFX_Reminder"), std::string::npos) << lines[0];
}

TEST_F(AudioVibrationMgrTest, AGoneManagerListensToNothing) {
    mgr->Init();
    // Destroying the object has to end its listening. The test sends one message without payload
    // and one with an AudioSource to cover both kinds of listener.
    Object::Destroy(mgr->GetGameObject());
    MsgMgr::Instance()->Send(Msg::UI::ON_BTN_SKIP_CLICKED);
    MsgMgr::Instance()->Send(Msg::Game::ON_LIQUID_CONTENT_INCREASE_START, Tube("Container"));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Haptics().empty());
}

}  // namespace
