// The sound emitter over a recording device: its own voice (play, restart, stop, and the stop that
// disabling or destroying brings) and one-shots that overlap it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

// Drives the sound emitter and reads back what a recording device noted: starts, stops and the
// number of voices still playing. The fixture makes one recorder the current device and puts one
// emitter on a node in a scene. The tests act on that emitter, or on fresh ones, and check the
// recorder straight after each call, without running a frame. The last test uses a recorder
// directly, with no scene, to check that its records stay bounded.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::SetCurrent(device); }
    // Runs before the fixture's members are destroyed, so the scene is torn down when this
    // recorder is no longer the current device.
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }

    // The extension is added here but does not come back: the recorder reports the clip as plain
    // "SFX_LiquidPour".
    std::shared_ptr<AudioClip> Clip(const char* name) { return device->LoadClip(std::string(name) + ".wav"); }

    std::shared_ptr<RecordingAudioDevice> device = std::make_shared<RecordingAudioDevice>();
    Scene scene;
    // Members are built in declaration order, and Create takes no scene argument, so the scene has
    // to be declared above the node, and the node above its emitter.
    GameObject* node = GameObject::Create("Tube");
    AudioSource* source = node->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipFromThePlayPositionAndRestartsOnASecondPlay) {
    source->Play();
    EXPECT_TRUE(device->PlayedSoFar().empty()) << "no clip, no sound";
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(Clip("SFX_LiquidPour"));
    source->SetLoop(true);
    source->SetPlayPosition(0.25f);
    source->Play();
    ASSERT_EQ(device->PlayedSoFar().size(), 1u);
    EXPECT_EQ(device->PlayedSoFar()[0].clip, "SFX_LiquidPour");
    EXPECT_FLOAT_EQ(device->PlayedSoFar()[0].startSeconds, 0.25f);
    EXPECT_TRUE(device->PlayedSoFar()[0].loop);
    EXPECT_TRUE(source->IsPlaying());

    // Keep the id now, because the replay adds a second start and the test must tell which of the
    // two voices was stopped.
    const IAudioDevice::VoiceId first = device->PlayedSoFar()[0].voice;
    source->Play();
    EXPECT_EQ(device->Stopped(), std::vector<IAudioDevice::VoiceId>{first}) << "a replay ends the old voice";
    EXPECT_EQ(device->PlayingCount(), 1u);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->PlayingCount(), 0u);
    source->Stop();
    // One stop came from the replay and one from the first Stop call, so a third entry would mean
    // that the idle emitter stopped something again.
    EXPECT_EQ(device->Stopped().size(), 2u) << "a second stop does nothing";
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheOwnVoiceAndOutliveStop) {
    source->SetClip(Clip("SFX_LiquidPour"));
    source->SetLoop(true);
    source->Play();
    const std::shared_ptr<AudioClip> click = Clip("SFX_ButtonClick");
    source->PlayOneShot(*click);
    source->PlayOneShot(*click);
    // One looping voice of its own plus two one-shots of the same clip make three.
    EXPECT_EQ(device->PlayingCount(), 3u);

    // Stop ends only the voice that Play started: 3 - 1 leaves the two one-shots.
    source->Stop();
    EXPECT_EQ(device->PlayingCount(), 2u);
    EXPECT_FALSE(source->IsPlaying());
    device->FinishAll();
    EXPECT_EQ(device->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, ANodeThatGoesAwayTakesItsSoundWithIt) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get the object and the
        // emitter of their own row as arguments.
        void (*end)(GameObject*, AudioSource*);
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject* object, AudioSource*) { object->SetActive(false); }},
        {"emitter disabled", [](GameObject*, AudioSource* emitter) { emitter->SetEnabled(false); }},
        {"object destroyed", [](GameObject* object, AudioSource*) { Object::Destroy(object); }},
    };
    for (const Case& c : cases) {
        GameObject* tube = GameObject::Create("Tube");
        AudioSource* emitter = tube->AddComponent<AudioSource>();
        emitter->SetClip(Clip("SFX_LiquidPour"));
        emitter->SetLoop(true);
        emitter->Play();
        // The device is shared by the rows, so a count of exactly one also shows that the row
        // before left nothing playing.
        ASSERT_EQ(device->PlayingCount(), 1u) << c.what;
        c.end(tube, emitter);
        // No frame has run since the end action, so even a destroyed object must fall silent at
        // once and not when it is freed.
        EXPECT_EQ(device->PlayingCount(), 0u) << c.what;
        device->TakePlayed();
    }
}

TEST_F(AudioSourceTest, AnInactiveEmitterStaysSilent) {
    node->SetActive(false);
    source->SetClip(Clip("SFX_ButtonClick"));
    source->Play();
    // The emitter's own clip is dereferenced here, so SetClip has to come first.
    source->PlayOneShot(*source->Clip());
    EXPECT_TRUE(device->PlayedSoFar().empty());
}

TEST_F(AudioSourceTest, AClipOfAnotherDevicePlaysNothing) {
    RecordingAudioDevice other;
    // This clip was loaded by a recorder that is not the current device.
    source->SetClip(other.LoadClip("SFX_ButtonClick.wav"));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device->PlayedSoFar().empty());
}

}  // namespace

namespace {

// A headless run that never asks what it heard (a long unattended one) plays hundreds of
// thousands of one-shots: the recorder keeps the latest and forgets the rest, and a looping voice
// plays on until it is stopped.
TEST(RecordingAudioDeviceTest, ALongRunThatNeverTakesItsRecordsStaysBounded) {
    RecordingAudioDevice device;
    const std::shared_ptr<AudioClip> click = device.LoadClip("SFX_ButtonClick.wav");
    const std::shared_ptr<AudioClip> pour = device.LoadClip("SFX_LiquidPour.wav");
    const IAudioDevice::VoiceId looping = device.Play(*pour, 0, true, 1);
    IAudioDevice::VoiceId last = 0;
    for (int i = 0; i < 100000; ++i) {
        last = device.Play(*click, 0, false, 1);
        // Each turn starts two voices and stops one, so the loop makes 200,000 starts and 100,000
        // stops.
        device.Stop(device.Play(*click, 0, false, 1));
    }
    EXPECT_LE(device.PlayedSoFar().size(), RecordingAudioDevice::MAX_RECORDS);
    EXPECT_LE(device.Stopped().size(), RecordingAudioDevice::MAX_RECORDS);
    // The extra one is the looping voice, which does not count against the one-shot limit.
    EXPECT_LE(device.PlayingCount(), RecordingAudioDevice::MAX_ONE_SHOTS + 1);
    // The very last start is the voice that the loop stopped at once; ids go up by one, so it
    // follows the last voice left playing.
    EXPECT_EQ(device.PlayedSoFar().back().voice, last + 1) << "the latest start is kept";
    EXPECT_TRUE(device.IsPlaying(last));
    EXPECT_TRUE(device.IsPlaying(looping));
}

}  // namespace
