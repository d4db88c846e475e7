// The sound clips the build renders into data/Audio: each key the game plays is found through the
// package manifest as the asset loader finds it, and each clip is a clean mono 16-bit WAV of the
// right length that starts at once, ends without a click, keeps its headroom and carries no
// offset, all at one loudness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AppPaths.h"
#include "engine/core/Scene.h"
#include "framework/ResMgr.h"
#include "tests/support/WavReader.h"
#include "tools/soundsynth/Loudness.h"

namespace {

const std::filesystem::path kDataDir = POURLUME_TEST_SOURCE_DIR "/../data";

// A clip as the asset packages hand it out, read by the test's own WAV reader.
struct WavAsset {
    static bool AcceptsExtension(std::string_view extension) { return extension == ".wav"; }
    static std::shared_ptr<WavAsset> LoadAsset(const std::filesystem::path& file) {
        auto asset = std::make_shared<WavAsset>();
        asset->file = file;
        asset->wav = ReadWavFile(file);
        return asset;
    }
    std::filesystem::path file;
    WavData wav;
};

struct ClipCase {
    const char* key;  // as the game names it
    double shortest;  // seconds
    double longest;
};

const ClipCase kClips[] = {
    {"Audio/SFX_ButtonClick.wav", 0.03, 0.20},     {"Audio/SFX_CoinCollect.mp3", 0.25, 1.00},
    {"Audio/SFX_EffectContainer.mp3", 0.40, 1.50}, {"Audio/SFX_LiquidPour.wav", 0.60, 1.00},
    {"Audio/SFX_LevelWin.mp3", 0.80, 2.50},        {"Audio/SFX_Reminder.mp3", 0.40, 1.50},
};

double ToDb(double magnitude) {
    return 20.0 * std::log10(std::max(magnitude, 1e-12));
}

class SoundClips : public ::testing::Test {
protected:
    void SetUp() override {
        previous = AppPaths::DataDir();
        AppPaths::SetDataDir(kDataDir);
    }
    void TearDown() override { AppPaths::SetDataDir(previous); }

    std::shared_ptr<WavAsset> Load(const std::string& key) {
        return ResMgr::Instance()->GetAssetCache<WavAsset>(key);
    }

    std::filesystem::path previous;
    Scene scene;
};

TEST_F(SoundClips, EveryKeyFindsOneWavFileThroughTheManifest) {
    for (const ClipCase& clip : kClips) {
        const std::shared_ptr<WavAsset> asset = Load(clip.key);
        ASSERT_NE(asset, nullptr) << clip.key << ": no clip in data/Audio (the build renders them)";
        const AssetBundle* bundle = ResMgr::Instance()->LoadAssetBundle("audio");
        ASSERT_NE(bundle, nullptr);
        // Two files of one asset name would leave the choice to their order.
        EXPECT_EQ(bundle->FilesOf(ResMgr::GetAssetName(clip.key))->size(), 1u) << clip.key;
    }
}

TEST_F(SoundClips, EachIsACleanMonoClipOfItsLength) {
    for (const ClipCase& clip : kClips) {
        SCOPED_TRACE(clip.key);
        const std::shared_ptr<WavAsset> asset = Load(clip.key);
        ASSERT_NE(asset, nullptr);
        const WavData& wav = asset->wav;
        ASSERT_EQ(wav.problem, "");
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        ASSERT_TRUE(wav.rate == 44100 || wav.rate == 48000) << wav.rate;
        const std::vector<float>& samples = wav.samples;
        const double seconds = static_cast<double>(samples.size()) / wav.rate;
        EXPECT_GE(seconds, clip.shortest);
        EXPECT_LE(seconds, clip.longest);
        ASSERT_FALSE(samples.empty());

        float peak = 0.0f;
        double sum = 0.0;
        double squares = 0.0;
        for (float sample : samples) {
            peak = std::max(peak, std::fabs(sample));
            sum += sample;
            squares += static_cast<double>(sample) * sample;
        }
        EXPECT_LE(ToDb(peak), -1.0) << "no headroom";
        // An offset is a share of the level: well under 1 % of the clip's RMS.
        const double mean = sum / static_cast<double>(samples.size());
        EXPECT_LT(std::fabs(mean), 0.01 * std::sqrt(squares / static_cast<double>(samples.size())))
            << "offset " << mean;

        // Sound within the first 10 ms (-40 dBFS), silence in the last (below -60 dBFS), so a
        // tap is heard at once and a cut-off end does not click.
        const auto firstHeard =
            std::find_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.01f; });
        EXPECT_LE(static_cast<double>(firstHeard - samples.begin()) / wav.rate, 0.010);
        const auto endSpan = static_cast<std::ptrdiff_t>(wav.rate / 1000);
        const float endPeak =
            std::fabs(*std::max_element(samples.end() - endSpan, samples.end(),
                                        [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_LT(ToDb(endPeak), -60.0) << "the clip ends on sound";
    }
}

TEST_F(SoundClips, AllSitWithinOneDecibelOfOneLoudness) {
    std::vector<double> loudness;
    for (const ClipCase& clip : kClips) {
        const std::shared_ptr<WavAsset> asset = Load(clip.key);
        ASSERT_NE(asset, nullptr) << clip.key;
        ASSERT_EQ(asset->wav.problem, "") << clip.key;
        loudness.push_back(Loudness::Measure(asset->wav.samples, asset->wav.rate));
        ASSERT_TRUE(std::isfinite(loudness.back())) << clip.key << " is silent";
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*loudest - *quietest, 1.0)
        << "quietest " << kClips[quietest - loudness.begin()].key << " at " << *quietest << ", loudest "
        << kClips[loudest - loudness.begin()].key << " at " << *loudest;
    // Loud enough to hear over a phone speaker, soft enough to leave room for clips that overlap.
    EXPECT_GE(*quietest, -26.0);
    EXPECT_LE(*loudest, -14.0);
}

}  // namespace
