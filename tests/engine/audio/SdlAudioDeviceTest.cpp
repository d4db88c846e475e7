// SDL_mixer's device on SDL's dummy driver: clips found by asset name in a package and decoded,
// voices that overlap on their own channels, and the silent game when the device cannot open.
// The WAV files are written by the test; nothing here makes a sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace {

// A mono 16-bit PCM WAV of silence, `seconds` long at 22050 Hz.
std::string SilentWav(float seconds) {
    const std::uint32_t rate = 22050;
    // The sample count is cut to a whole number before it is doubled, so the data never ends in
    // half a sample: 5 s give 110250 samples and 220500 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::string wav;
    // WAV numbers are little-endian; shifting the low byte out first gives that order on any host.
    const auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto u16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // The size of everything after this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: 22050 samples of 2 bytes are 44100.
    u32(rate * 2);
    // Bytes per sample frame, one channel of 2 bytes; the next field gives the same width in bits.
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // survive the change.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        setenv(name, value, 1);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name;
    std::optional<std::string> previous;
};

// Gives each test a bundle with one real five-second WAV and one text file whose name looks like a
// sound. The device is left to the tests, since one of them needs it to fail on opening.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        data.Write("Audio/SFX_LiquidPour.wav", SilentWav(5));
        data.Write("Audio/SFX_ButtonClick.ogg.txt", "not a sound");
        bundle = AssetBundle::Open("audio", data.Path() / "Audio");
    }
    void TearDown() override {
        AudioDevice::SetCurrent(nullptr);
        Log::SetStderrEnabled(true);
    }

    TempDir data;
    std::unique_ptr<AssetBundle> bundle;
    Scene scene;
};

TEST_F(SdlAudioDeviceTest, DecodesAClipByAssetNameAndPlaysOverlappingVoices) {
    auto device = std::make_shared<SdlAudioDevice>();
    ASSERT_TRUE(device->IsOpen()) << "SDL's dummy driver opens";
    // LoadAsset is given no device, so the one that is to decode the clip has to be current before
    // the load.
    AudioDevice::SetCurrent(device);
    ASSERT_NE(bundle, nullptr);
    const std::shared_ptr<AudioClip> pour = bundle->LoadAsset<AudioClip>("SFX_LiquidPour");
    ASSERT_NE(pour, nullptr);
    EXPECT_EQ(pour->Name(), "SFX_LiquidPour");
    EXPECT_NEAR(pour->Length(), 5.0f, 0.01f);
    EXPECT_EQ(bundle->LoadAsset<AudioClip>("SFX_ButtonClick"), nullptr) << "a .txt file is no sound";

    // Looping, so that the dummy driver's own pace cannot end them while the test looks.
    const IAudioDevice::VoiceId a = device->Play(*pour, 0, true, 1);
    const IAudioDevice::VoiceId b = device->Play(*pour, 2.5f, true, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b)) << "stopping one voice leaves the other";
    device->Stop(a);
    // The clip is 5 s long, so nothing is left to play from there; id 0 stands for no voice.
    EXPECT_EQ(device->Play(*pour, 5.0f, false, 1), 0u) << "a start at the end plays nothing";

    RecordingAudioDevice other;
    // Both clips have the same name, so the refusal must rest on whose samples they are.
    EXPECT_EQ(device->Play(*other.LoadClip("SFX_LiquidPour.wav"), 0, true, 1), 0u)
        << "samples of another device are not this one's";
}

TEST_F(SdlAudioDeviceTest, AllChannelsBusyMeansTheNextSoundIsDropped) {
    auto device = std::make_shared<SdlAudioDevice>();
    ASSERT_TRUE(device->IsOpen());
    AudioDevice::SetCurrent(device);
    const std::shared_ptr<AudioClip> pour = bundle->LoadAsset<AudioClip>("SFX_LiquidPour");
    ASSERT_NE(pour, nullptr);
    std::vector<IAudioDevice::VoiceId> voices;
    // The voices loop so that none ends and frees its channel while the rest are being filled.
    for (int i = 0; i < SdlAudioDevice::CHANNEL_COUNT; ++i) {
        voices.push_back(device->Play(*pour, 0, true, 1));
        ASSERT_NE(voices.back(), 0u) << i;
    }
    EXPECT_EQ(device->Play(*pour, 0, true, 1), 0u);
    device->Stop(voices[3]);
    // All other channels are still busy, so this voice can only land on the one just freed. That
    // makes the checks below a test of ids against channels.
    const IAudioDevice::VoiceId reused = device->Play(*pour, 0, true, 1);
    ASSERT_NE(reused, 0u) << "a freed channel takes the next sound";
    EXPECT_FALSE(device->IsPlaying(voices[3])) << "the old voice does not come back with its channel";
    device->Stop(voices[3]);
    EXPECT_TRUE(device->IsPlaying(reused)) << "stopping the old voice leaves the new one on its channel";
}

TEST_F(SdlAudioDeviceTest, ADeviceThatCannotOpenLeavesTheGameSilentWithOneLogLine) {
    std::vector<std::string> lines;
    const Log::Sink previous =
        Log::SetSink([&](LogLevel, const std::string& text) { lines.push_back(text); });
    {
        // The variable is needed only while the device is constructed, so the scope closes right
        // after it.
        const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        AudioDevice::SetCurrent(std::make_shared<SdlAudioDevice>());
    }
    // A device that failed to open is still installed as the current one, so callers can use it
    // without a special case.
    IAudioDevice* device = AudioDevice::Current();
    EXPECT_FALSE(device->IsOpen());

    const std::shared_ptr<AudioClip> pour = bundle->LoadAsset<AudioClip>("SFX_LiquidPour");
    ASSERT_NE(pour, nullptr) << "the clip still loads, without samples";
    EXPECT_EQ(pour->Samples(), nullptr);
    GameObject* node = GameObject::Create("Tube");
    AudioSource* source = node->AddComponent<AudioSource>();
    source->SetClip(pour);
    source->Play();
    source->PlayOneShot(*pour);
    EXPECT_FALSE(source->IsPlaying());
    source->Stop();
    // The sink writes to a local list, so the former sink goes back before that list disappears.
    Log::SetSink(previous);
    // The one line comes from the failed opening; loading, playing and stopping on the closed
    // device add none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio device"), std::string::npos) << lines[0];
}

}  // namespace
