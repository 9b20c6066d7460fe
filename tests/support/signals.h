#ifndef KOEVRA_TESTS_SUPPORT_SIGNALS_H
#define KOEVRA_TESTS_SUPPORT_SIGNALS_H

// The sounds the tests and benchmarks make for themselves. Each is a signal
// of its own; where two look alike, the comment says what tells them apart.

#include <cstdint>
#include <vector>

namespace koevra_test {

using Samples = std::vector<std::int16_t>;

// Raw 16-bit values held in double: voiced stretches (harmonics of a gliding
// fundamental, falling with the harmonic number, plus noise), a silent
// stretch of exact zeros, a nearly silent stretch of +-1 noise, and a single
// click.
std::vector<double> SpeechLike(int count, int rate, unsigned seed);

// A stationary harmonic tone in raw 16-bit values held in double: harmonics
// 1 ... amps.size() of f0 with the given amplitudes (first entry: the
// fundamental), plus a little noise.
std::vector<double> NoisyHarmonicTone(int count, int rate, double f0, const std::vector<double>& amps,
                                      unsigned seed);

// A clean harmonic tone: harmonic k (1 ... amps.size()) of f0 with amplitude
// amps[k - 1] times 1000, as 16-bit samples.
Samples HarmonicTone(int count, int rate, double f0, const std::vector<double>& amps);

// Samples that are all different from their neighbours, so that where a span
// starts can be read from its first value; they pass through 0.
Samples Ramp(int count);

// Samples that are never 0, so what was played stands out from the silence
// around it, and whose value at 0 never comes back within 30000 samples, so a
// restarted stretch cannot be mistaken for the continuation of the first.
// Negative throughout when not positive, so two sounds can be told apart.
Samples RampSamples(int count, bool positive = true);

// A voiced, speech-like sound: a 120 Hz glottal tone with decaying harmonics
// under two formant-like peaks, swelling and fading; never 0.
Samples VoicedSamples(int count, int rate);

// A voice whose fundamental glides around a centre, with harmonics up to a
// top frequency falling as 1/h: what the benchmarks analyse.
struct Glide
{
    double centre;      // Hz
    double depth;       // Hz either side of the centre
    double speed;       // glides a second
    double top;         // no harmonic at or above this frequency
    double amplitude;   // of the fundamental; harmonic h has amplitude / h
    bool pauses;        // every fourth half second unvoiced
    double noise;       // standard deviation of the noise added, 0 for none
};
Samples GlidingVoice(int count, int rate, const Glide& glide, unsigned seed = 0);

} // namespace koevra_test

#endif
