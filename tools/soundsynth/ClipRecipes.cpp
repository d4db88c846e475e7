// The six recipes. Times are in seconds, pitches in Hz; every random choice comes from a
// generator seeded here, so a recipe renders the same samples every time.
#include "tools/soundsynth/ClipRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

using SynthVoices::Mode;
using SynthVoices::Signal;
using SynthVoices::Tone;

// A soft tap: a short pitch-dropping "tok" with a breath of band-passed noise, rounded off
// above 6 kHz so it never ticks sharply.
Signal ButtonClick(double rate) {
    Signal out = SynthVoices::Silence(rate, 0.090);
    SynthRandom random(0xC11C);
    Tone body;
    body.frequency = 1500.0;
    body.glideTo = 720.0;
    body.glideSeconds = 0.010;
    body.attack = 0.0008;
    body.decay = 0.013;
    SynthVoices::AddTone(out, rate, body);
    Tone low = body;
    low.frequency = 380.0;
    low.glideTo = 300.0;
    low.amplitude = 0.35;
    low.decay = 0.018;
    SynthVoices::AddTone(out, rate, low);
    SynthVoices::AddNoiseBurst(out, rate, 0.0, 0.5, 0.0018, Biquad::BandPass(rate, 2600.0, 1.1), random);
    SynthVoices::Filter(out, Biquad::LowPass(rate, 6000.0, 0.707));
    SynthVoices::FadeEdges(out, rate, 0.0005, 0.015);
    return out;
}

// Bright metal: strong near-harmonic partials that fade from the top down.
constexpr std::array<Mode, 5> kCoinModes = {{
    {1.00, 1.00, 1.00},
    {2.00, 0.55, 0.60},
    {3.01, 0.30, 0.40},
    {4.17, 0.18, 0.28},
    {5.43, 0.10, 0.20},
}};

// Two rising notes a fourth apart, the second ringing on, with a glint of noise on each strike.
Signal CoinCollect(double rate) {
    Signal out = SynthVoices::Silence(rate, 0.620);
    SynthRandom random(0xC014);
    SynthVoices::AddStruck(out, rate, 0.000, 987.77, 0.55, 0.060, kCoinModes);
    SynthVoices::AddStruck(out, rate, 0.075, 1318.51, 0.75, 0.200, kCoinModes, 2.5);
    SynthVoices::AddNoiseBurst(out, rate, 0.000, 0.15, 0.002, Biquad::HighPass(rate, 5000.0, 0.707), random);
    SynthVoices::AddNoiseBurst(out, rate, 0.075, 0.18, 0.002, Biquad::HighPass(rate, 5000.0, 0.707), random);
    SynthVoices::MixReverb(out, rate, 0.7, 0.35, 0.18);
    SynthVoices::FadeEdges(out, rate, 0.0005, 0.080);
    return out;
}

// Glass: the inharmonic modes of a thin glass wall, each slightly split so it beats.
constexpr std::array<Mode, 4> kGlassModes = {{
    {1.000, 1.00, 1.00},
    {2.320, 0.65, 0.55},
    {4.250, 0.40, 0.32},
    {6.630, 0.25, 0.20},
}};

// A tube is capped: the low knock of the cap, the glass clink, then a shimmer of high plinks
// climbing through a bright room.
Signal EffectContainer(double rate) {
    Signal out = SynthVoices::Silence(rate, 1.000);
    SynthRandom random(0x61A55);
    Tone knock;
    knock.frequency = 310.0;
    knock.glideTo = 240.0;
    knock.glideSeconds = 0.02;
    knock.amplitude = 0.35;
    knock.attack = 0.001;
    knock.decay = 0.022;
    SynthVoices::AddTone(out, rate, knock);
    SynthVoices::AddStruck(out, rate, 0.004, 1870.0, 0.60, 0.30, kGlassModes, 1.8);
    SynthVoices::AddNoiseBurst(out, rate, 0.004, 0.25, 0.0015, Biquad::HighPass(rate, 4000.0, 0.707), random);
    // The shimmer: quick soft plinks up a major arpeggio, each gone in a tenth of a second,
    // left to the room to smear into a sparkle.
    constexpr std::array<double, 6> kShimmer = {2093.0, 2637.0, 3136.0, 4186.0, 5274.0, 6272.0};
    for (std::size_t i = 0; i < kShimmer.size(); ++i) {
        Tone sparkle;
        sparkle.start = 0.060 + 0.032 * static_cast<double>(i);
        sparkle.frequency = kShimmer[i];
        sparkle.amplitude = 0.20 - 0.02 * static_cast<double>(i);
        sparkle.attack = 0.004;
        sparkle.decay = 0.075;
        SynthVoices::AddTone(out, rate, sparkle);
    }
    SynthVoices::MixReverb(out, rate, 1.1, 0.25, 0.35);
    SynthVoices::FadeEdges(out, rate, 0.0005, 0.150);
    return out;
}

// Liquid running into a tube: a band of noise for the stream whose centre climbs as the tube
// fills, swelling and easing with a slow random gurgle, and bubbles: short sines whose pitch
// rises as each one closes up, as real bubbles do.
Signal LiquidPour(double rate) {
    constexpr double kSeconds = 0.850;
    Signal out = SynthVoices::Silence(rate, kSeconds);
    SynthRandom random(0x9002);
    Biquad stream = Biquad::BandPass(rate, 500.0, 1.1);
    Biquad body = Biquad::LowPass(rate, 1800.0, 0.707);
    Biquad splash = Biquad::LowPass(rate, 3200.0, 0.707);
    Biquad hiss = Biquad::HighPass(rate, 3500.0, 0.707);
    Biquad gurgleShape = Biquad::LowPass(rate, 11.0, 0.707);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        if (i % 64 == 0) {
            stream.Retune(Biquad::BandPass(rate, 480.0 + 420.0 * (t / kSeconds), 1.1));
        }
        // The gurgle: white noise slowed to a wobble of about +-40 % round the stream's level.
        const double gurgle = std::max(0.15, 0.7 + 25.0 * gurgleShape.Process(random.Noise()));
        const float noise = random.Noise();
        out[i] += static_cast<float>(1.4 * gurgle) * stream.Process(body.Process(noise));
        out[i] += static_cast<float>(0.16 * gurgle) * splash.Process(random.Noise());
        out[i] += 0.02f * hiss.Process(noise);
    }
    // Bubbles arrive at random (about 45 a second), bigger ones lower, louder and longer.
    double at = 0.010;
    while (at < kSeconds - 0.05) {
        const double fill = at / kSeconds;
        const double size = random.Unit();
        Tone bubble;
        bubble.start = at;
        bubble.frequency = (420.0 + 1000.0 * (1.0 - size) * random.Between(0.7, 1.0)) * (1.0 + 0.4 * fill);
        bubble.glideTo = bubble.frequency * random.Between(1.2, 1.5);
        bubble.attack = 0.0006;
        bubble.decay = random.Between(0.003, 0.008) * (0.6 + 0.8 * size);
        bubble.glideSeconds = bubble.decay * 3.0;
        bubble.amplitude = random.Between(0.25, 0.55) * (0.6 + 0.8 * size);
        SynthVoices::AddTone(out, rate, bubble);
        at += -std::log(1.0 - random.Unit() * 0.95) / 45.0;
    }
    SynthVoices::MixReverb(out, rate, 0.35, 0.5, 0.10);
    SynthVoices::FadeEdges(out, rate, 0.025, 0.160);
    return out;
}

// A soft brass-and-bell note: harmonics falling off with their number, the upper ones dying first.
void AddFanfareNote(Signal& out, double rate, double start, double frequency, double amplitude, double hold,
                    double decay) {
    for (int harmonic = 1; harmonic <= 6; ++harmonic) {
        Tone tone;
        tone.start = start;
        tone.frequency = frequency * harmonic;
        tone.amplitude = amplitude / std::pow(harmonic, 1.4);
        tone.attack = 0.012;
        tone.hold = hold;
        tone.decay = decay / (0.6 + 0.4 * harmonic);
        tone.vibratoDepth = hold > 0.1 ? 0.004 : 0.0;
        tone.vibratoRate = 5.5;
        tone.vibratoDelay = 0.15;
        SynthVoices::AddTone(out, rate, tone);
    }
}

// Up a major arpeggio to a held major chord with vibrato, in a warm room.
Signal LevelWin(double rate) {
    Signal out = SynthVoices::Silence(rate, 1.600);
    constexpr std::array<double, 4> kRun = {392.00, 523.25, 659.25, 783.99};
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        AddFanfareNote(out, rate, 0.110 * static_cast<double>(i), kRun[i], 0.45, 0.04, 0.16);
    }
    constexpr std::array<double, 4> kChord = {261.63, 523.25, 659.25, 783.99};
    constexpr std::array<double, 4> kChordLevel = {0.25, 0.40, 0.30, 0.32};
    for (std::size_t i = 0; i < kChord.size(); ++i) {
        AddFanfareNote(out, rate, 0.460, kChord[i], kChordLevel[i], 0.35, 0.40);
    }
    // A bell on the chord for sparkle.
    SynthVoices::AddStruck(out, rate, 0.460, 2093.0, 0.12, 0.25, kCoinModes);
    SynthVoices::MixReverb(out, rate, 1.2, 0.45, 0.22);
    SynthVoices::FadeEdges(out, rate, 0.0005, 0.200);
    return out;
}

// Pure, nearly sine bells: the second partial faint, the third fainter.
constexpr std::array<Mode, 3> kSoftBellModes = {{
    {1.0, 1.00, 1.00},
    {2.0, 0.12, 0.50},
    {3.0, 0.04, 0.30},
}};

// A gentle "ding-dong": two soft bells falling a fourth.
Signal Reminder(double rate) {
    Signal out = SynthVoices::Silence(rate, 1.000);
    SynthVoices::AddStruck(out, rate, 0.000, 880.00, 0.55, 0.28, kSoftBellModes, 0.0, 0.008);
    SynthVoices::AddStruck(out, rate, 0.220, 659.25, 0.60, 0.34, kSoftBellModes, 0.0, 0.008);
    SynthVoices::Filter(out, Biquad::LowPass(rate, 5000.0, 0.707));
    SynthVoices::MixReverb(out, rate, 0.9, 0.4, 0.2);
    SynthVoices::FadeEdges(out, rate, 0.004, 0.150);
    return out;
}

}  // namespace

const std::vector<ClipRecipe>& ClipRecipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"SFX_ButtonClick", "a soft click", ButtonClick},
        {"SFX_CoinCollect", "a bright coin chime", CoinCollect},
        {"SFX_EffectContainer", "a glassy closing clink with a short shimmer", EffectContainer},
        {"SFX_LiquidPour", "liquid pouring into a tube, with bubbles", LiquidPour},
        {"SFX_LevelWin", "a short win fanfare", LevelWin},
        {"SFX_Reminder", "a gentle reminder tone", Reminder},
    };
    return recipes;
}
