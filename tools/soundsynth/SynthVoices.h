// The pieces the clip recipes are made of: enveloped sine tones (with glide and vibrato), struck
// bodies of several modes, filtered noise bursts, and the finishing touches (room, edges, filters).
// Every piece adds into a signal of fixed length; what would run past its end is cut.
#pragma once

#include <span>
#include <vector>

#include "tools/soundsynth/Biquad.h"
#include "tools/soundsynth/SynthRandom.h"

namespace SynthVoices {

using Signal = std::vector<float>;

Signal Silence(double rate, double seconds);

struct Tone {
    double start = 0.0;        // seconds into the signal
    double frequency = 440.0;  // Hz at the start
    double amplitude = 1.0;
    double attack = 0.002;  // seconds of raised-cosine rise
    double hold = 0.0;      // seconds at full level after the rise
    double decay = 0.2;     // seconds: the exponential fall's time constant
    // The pitch moves exponentially from `frequency` towards `glideTo` (0: it stays put).
    double glideTo = 0.0;
    double glideSeconds = 0.05;
    // Vibrato as a fraction of the pitch, fading in after `vibratoDelay` seconds.
    double vibratoDepth = 0.0;
    double vibratoRate = 5.0;
    double vibratoDelay = 0.0;
};

// Stops where the envelope has fallen below -100 dB.
void AddTone(Signal& out, double rate, const Tone& tone);

// One mode of a struck body: its pitch as a multiple of the fundamental, its level, and how much
// sooner than the fundamental it dies away.
struct Mode {
    double ratio;
    double gain;
    double decayScale;
};

// A struck body: one tone per mode, all starting together and rising over `attack` seconds;
// `detune` Hz of a second, quieter copy of each mode makes it beat the way glass and metal do.
// Modes above 0.45 of the rate are left out.
void AddStruck(Signal& out, double rate, double start, double fundamental, double amplitude, double decay,
               std::span<const Mode> modes, double detune = 0.0, double attack = 0.0015);

// White noise through `filter`, rising in a millisecond and falling with time constant `decay`.
void AddNoiseBurst(Signal& out, double rate, double start, double amplitude, double decay, Biquad filter,
                   SynthRandom& random);

void MixReverb(Signal& signal, double rate, double decaySeconds, double damping, double wet);
// Raised-cosine fades at both ends.
void FadeEdges(Signal& signal, double rate, double fadeInSeconds, double fadeOutSeconds);
void Filter(Signal& signal, Biquad filter);

}  // namespace SynthVoices
