// Phases are summed in double so long tones keep their pitch.
#include "tools/soundsynth/SynthVoices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "tools/soundsynth/Reverb.h"

namespace {

// Builds a clip by adding voices into a buffer whose length Silence fixes. A voice turns its start
// time into a sample index, measures time from there, and stops at the buffer's end or once its
// envelope is inaudible; struck bodies are made wholly of AddTone calls. MixReverb, FadeEdges and
// Filter rewrite the whole buffer in place, so they affect only what was added before them.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// -100 dB: below the last step of 16 bits at any level a recipe uses.
constexpr double kInaudible = 1e-5;

// Negative times become sample 0 before the cast, since a negative double has no defined
// conversion to an unsigned type.
std::size_t SampleAt(double rate, double seconds) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate)));
}

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

}  // namespace

SynthVoices::Signal SynthVoices::Silence(double rate, double seconds) {
    return Signal(SampleAt(rate, seconds), 0.0f);
}

void SynthVoices::AddTone(Signal& out, double rate, const Tone& tone) {
    const std::size_t first = SampleAt(rate, tone.start);
    const double sustainEnd = tone.attack + tone.hold;
    // Solves amplitude * exp(-x / decay) = kInaudible for x. Amplitude 1 with a decay of 0.2 s
    // gives 0.2 * ln(100000), about 2.3 s after the sustain ends. A zero amplitude gives minus
    // infinity, so the loop stops at once.
    const double end = sustainEnd + tone.decay * std::log(tone.amplitude / kInaudible);
    double phase = 0.0;
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        if (t > end) {
            break;
        }
        double envelope = tone.attack > 0.0 ? RaisedCosine(t / tone.attack) : 1.0;
        if (t > sustainEnd) {
            envelope *= std::exp(-(t - sustainEnd) / tone.decay);
        }
        double frequency = tone.frequency;
        if (tone.glideTo > 0.0) {
            frequency = tone.glideTo + (tone.frequency - tone.glideTo) * std::exp(-t / tone.glideSeconds);
        }
        if (tone.vibratoDepth > 0.0 && t > tone.vibratoDelay) {
            const double fadeIn = std::min(1.0, (t - tone.vibratoDelay) / 0.15);
            frequency *= 1.0 + tone.vibratoDepth * fadeIn * std::sin(kTwoPi * tone.vibratoRate * t);
        }
        out[i] += static_cast<float>(tone.amplitude * envelope * std::sin(phase));
        // The phase advances by the current frequency instead of being computed from t, so a glide
        // or vibrato bends the pitch without a jump in the wave.
        phase += kTwoPi * frequency / rate;
        if (phase > kTwoPi) {
            phase -= kTwoPi;
        }
    }
}

void SynthVoices::AddStruck(Signal& out, double rate, double start, double fundamental, double amplitude,
                            double decay, std::span<const Mode> modes, double detune, double attack) {
    for (const Mode& mode : modes) {
        Tone tone;
        tone.start = start;
        tone.frequency = fundamental * mode.ratio;
        tone.amplitude = amplitude * mode.gain;
        tone.attack = attack;
        tone.decay = decay * mode.decayScale;
        // At 44100 Hz the limit is 19845 Hz; a mode above half the rate would fold back as a
        // wrong, lower pitch.
        if (tone.frequency > rate * 0.45) {
            continue;
        }
        if (detune > 0.0) {
            tone.amplitude *= 0.75;
            AddTone(out, rate, tone);
            // The shift grows with the ratio: 2 Hz of detune makes a mode of ratio 3 beat at 6 Hz.
            // The copy plays at 0.75 * 0.33 of the level, so the pair together peaks at about the
            // undetuned level.
            tone.frequency += detune * mode.ratio;
            tone.amplitude *= 0.33;
        }
        AddTone(out, rate, tone);
    }
}

void SynthVoices::AddNoiseBurst(Signal& out, double rate, double start, double amplitude, double decay,
                                Biquad filter, SynthRandom& random) {
    const std::size_t first = SampleAt(rate, start);
    const double end = 0.001 + decay * std::log(amplitude / kInaudible);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        if (t > end) {
            break;
        }
        const double envelope = RaisedCosine(t / 0.001) * std::exp(-t / decay);
        // The generator is shared by reference and gives one number per sample, so adding,
        // lengthening or reordering bursts changes the noise of those that follow.
        out[i] += static_cast<float>(amplitude * envelope) * filter.Process(random.Noise());
    }
}

void SynthVoices::MixReverb(Signal& signal, double rate, double decaySeconds, double damping, double wet) {
    Reverb room(rate, decaySeconds, damping);
    for (float& sample : signal) {
        // The room hears the dry sample, as its call is evaluated before the sum is stored. The
        // tail ends with the signal, so recipes need silence after the last voice.
        sample += static_cast<float>(wet) * room.Process(sample);
    }
}

void SynthVoices::FadeEdges(Signal& signal, double rate, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t fadeIn = std::min(signal.size(), SampleAt(rate, fadeInSeconds));
    const std::size_t fadeOut = std::min(signal.size(), SampleAt(rate, fadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        // The first sample is scaled by 0. A zero-length fade skips the loop and its division;
        // where the two fades overlap, both gains apply.
        signal[i] *= static_cast<float>(RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeIn)));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        signal[signal.size() - 1 - i] *=
            static_cast<float>(RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeOut)));
    }
}

void SynthVoices::Filter(Signal& signal, Biquad filter) {
    for (float& sample : signal) {
        sample = filter.Process(sample);
    }
}
