// The sound tool's pieces: the loudness measure every clip is set by (its level, its weighting
// and its gates), the filter shapes at known frequencies, the room's decay, and the WAV bytes
// and how they reach the disk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/WavReader.h"
#include "tools/soundsynth/Biquad.h"
#include "tools/soundsynth/Loudness.h"
#include "tools/soundsynth/Reverb.h"
#include "tools/soundsynth/WavFile.h"

namespace {

std::vector<float> Sine(double rate, double frequency, double amplitude, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    }
    return out;
}

double Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(SoundLoudness, ReadsSinesAtTheirLevelWithTheWeightingsTilt) {
    // A 997 Hz sine is where the weighting is flat: full scale reads -3.01, every halving 6.02
    // less. Lows are cut by the weighting's high pass, highs lifted by its shelf (+3.3 dB
    // at 10 kHz).
    struct Case {
        double rate;
        double frequency;
        double amplitude;
        double low;
        double high;
    };
    const Case cases[] = {
        {48000.0, 997.0, 1.0, -3.11, -2.91}, {44100.0, 997.0, 1.0, -3.11, -2.91},
        {44100.0, 997.0, 0.5, -9.13, -8.93}, {44100.0, 997.0, 0.01, -43.11, -42.91},
        {44100.0, 20.0, 1.0, -18.0, -16.0},  {44100.0, 10000.0, 1.0, 0.1, 0.6},
    };
    for (const Case& c : cases) {
        const double measured = Loudness::Measure(Sine(c.rate, c.frequency, c.amplitude, 0.5), c.rate);
        EXPECT_GE(measured, c.low) << c.frequency << " Hz at " << c.amplitude << ", rate " << c.rate;
        EXPECT_LE(measured, c.high) << c.frequency << " Hz at " << c.amplitude << ", rate " << c.rate;
    }
}

TEST(SoundLoudness, GatesLeaveOutSilenceAndQuietTailsButNotTheSoundItself) {
    const double rate = 44100.0;
    const std::vector<float> tone = Sine(rate, 997.0, 0.5, 0.3);
    const double alone = Loudness::Measure(tone, rate);

    // A long silence after the tone, or a tail 30 dB down, does not make the tone read quieter
    // (ungated, the tail alone would take 7.7 dB off); only the few blocks that straddle the
    // tone's end count, at a few tenths of a decibel.
    std::vector<float> withSilence = tone;
    withSilence.resize(tone.size() * 6, 0.0f);
    EXPECT_NEAR(Loudness::Measure(withSilence, rate), alone, 0.5);
    std::vector<float> withTail = tone;
    for (float sample : Sine(rate, 997.0, 0.5 * 0.0316, 1.5)) {
        withTail.push_back(sample);
    }
    EXPECT_NEAR(Loudness::Measure(withTail, rate), alone, 0.5);

    // A click shorter than one block still has a loudness; silence and nothing have none.
    const std::vector<float> click = Sine(rate, 997.0, 0.5, 0.02);
    EXPECT_TRUE(std::isfinite(Loudness::Measure(click, rate)));
    EXPECT_EQ(Loudness::Measure(std::vector<float>(4410, 0.0f), rate), -INFINITY);
    EXPECT_EQ(Loudness::Measure({}, rate), -INFINITY);
}

TEST(SoundLoudness, PeakIsTheLargestMagnitudeEitherWay) {
    EXPECT_NEAR(Loudness::PeakDb({0.1f, -0.5f, 0.25f}), -6.02, 0.01);
    EXPECT_NEAR(Loudness::PeakDb({0.1f, 0.5f, -0.25f}), -6.02, 0.01);
    EXPECT_EQ(Loudness::PeakDb({0.0f, 0.0f}), -INFINITY);
}

TEST(SoundFilters, PassAndStopWhereTheirShapesSay) {
    const double rate = 44100.0;
    struct Case {
        const char* name;
        Biquad filter;
        double frequency;
        double gainDb;  // expected, within 0.5 dB
    };
    const Case cases[] = {
        {"low pass below its corner", Biquad::LowPass(rate, 2000.0, 0.707), 200.0, 0.0},
        {"low pass at its corner", Biquad::LowPass(rate, 2000.0, 0.707), 2000.0, -3.0},
        {"low pass far above", Biquad::LowPass(rate, 1000.0, 0.707), 10000.0, -43.3},
        {"high pass above its corner", Biquad::HighPass(rate, 100.0, 0.707), 2000.0, 0.0},
        {"high pass far below", Biquad::HighPass(rate, 1000.0, 0.707), 100.0, -40.0},
        {"band pass at its centre", Biquad::BandPass(rate, 800.0, 4.0), 800.0, 0.0},
        {"band pass an octave off", Biquad::BandPass(rate, 800.0, 4.0), 1600.0, -15.7},
    };
    for (const Case& c : cases) {
        Biquad filter = c.filter;
        std::vector<float> wave = Sine(rate, c.frequency, 0.5, 0.5);
        for (float& sample : wave) {
            sample = filter.Process(sample);
        }
        // After the filter has settled.
        const double gain =
            20.0 * std::log10(Rms(wave, wave.size() / 2, wave.size()) / (0.5 / std::sqrt(2.0)));
        EXPECT_NEAR(gain, c.gainDb, 0.5) << c.name;
    }
}

TEST(SoundReverb, TailFallsSixtyDecibelsInItsDecayTime) {
    const double rate = 44100.0;
    const double decay = 0.8;
    Reverb room(rate, decay, 0.3);
    std::vector<float> response(static_cast<std::size_t>(rate * 1.2));
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] = room.Process(i == 0 ? 1.0f : 0.0f);
    }
    const auto window = [&](double at) {
        const auto from = static_cast<std::size_t>(rate * at);
        return 20.0 * std::log10(Rms(response, from, from + static_cast<std::size_t>(rate * 0.05)));
    };
    const double early = window(0.05);
    EXPECT_LT(window(0.05 + decay), early - 50.0);
    EXPECT_GT(window(0.05 + decay / 4.0), early - 30.0) << "the room dies away far sooner than asked";
}

TEST(SoundWavFile, EncodesMonoPcmThatReadsBackRoundedAndClamped) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f, 0.25f};
    const std::vector<std::uint8_t> bytes = WavFile::Encode(samples, 44100);
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    const WavData wav = ReadWavBytes(bytes);
    ASSERT_EQ(wav.problem, "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    const std::vector<float> expected = {0.0f,      16384.0f, -16384.0f, 32767.0f,
                                         -32767.0f, 32767.0f, -32767.0f, 8192.0f};
    ASSERT_EQ(wav.samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wav.samples[i] * 32768.0f, expected[i]) << "sample " << i;
    }
}

TEST(SoundWavFile, WritesInPlaceWithoutLeavingPartsAndReportsAMissingFolder) {
    TempDir folder;
    const std::vector<std::uint8_t> first = WavFile::Encode({0.1f, 0.2f}, 44100);
    const std::vector<std::uint8_t> second = WavFile::Encode({0.3f}, 44100);
    std::string error;
    ASSERT_TRUE(WavFile::WriteAtomically(folder.Path() / "Clip.wav", first, error)) << error;
    ASSERT_TRUE(WavFile::WriteAtomically(folder.Path() / "Clip.wav", second, error)) << error;
    EXPECT_EQ(ReadWavFile(folder.Path() / "Clip.wav").samples.size(), 1u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Clip.wav"});

    EXPECT_FALSE(WavFile::WriteAtomically(folder.Path() / "no" / "Clip.wav", first, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
