// Note synthesis. Every voice is computed from time and phase alone, so it is repeatable, and
// every one fades in and out smoothly so that notes never click.
#include "Instrument.h"

#include "Biquad.h"
#include "Envelope.h"
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Renders one note per call by adding samples into a wave the caller owns. The entry point turns
// the start time into a frame index and picks a voice method by timbre; some voices serve several
// timbres and branch on m_timbre again. Each voice sizes its loop from an Envelope's total time,
// release included, then scales every sample by gain and envelope. Only m_random carries over
// between notes, so output depends on the seed and on the order of the notes that draw from it.
constexpr double kTwoPi = 2.0 * M_PI;

// A naive saw; the instruments that use it filter it, and their notes stay low enough
// that the aliasing it leaves is far below the music.
double saw(double phase)
{
    // Phase is in radians and x in turns; taking off the floor lets callers grow the phase without
    // wrapping it. A phase of 3 pi gives x = 1.5 and an output of 0.
    const double x = phase / kTwoPi;
    return 2.0 * (x - std::floor(x)) - 1.0;
}

} // namespace

Instrument::Instrument(Timbre timbre, uint64_t seed) : m_timbre(timbre), m_random(seed)
{
}

void Instrument::play(Wave& wave, double start, double length, double frequency, double gain, double pan,
                      double glideFrom)
{
    const auto first = static_cast<long long>(std::llround(start * wave.rate()));
    // Only the playSung timbres receive glideFrom; the others ignore it. There is no default, so a
    // timbre added without a case here would be silent.
    switch (m_timbre) {
    case Timbre::Pad:
        playPad(wave, first, length, frequency, gain, pan);
        break;
    case Timbre::Pluck:
        playPluck(wave, first, length, frequency, gain, pan);
        break;
    case Timbre::EPiano:
    case Timbre::SteelDrum:
        playFm(wave, first, length, frequency, gain, pan);
        break;
    case Timbre::Marimba:
    case Timbre::Bell:
        playPartials(wave, first, length, frequency, gain, pan);
        break;
    case Timbre::Bass:
        playBass(wave, first, length, frequency, gain, pan);
        break;
    case Timbre::Saw:
    case Timbre::Flute:
    case Timbre::Clarinet:
        playSung(wave, first, length, frequency, gain, pan, glideFrom);
        break;
    case Timbre::Brass:
        playBrass(wave, first, length, frequency, gain, pan);
        break;
    }
}

void Instrument::playPad(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    // A note shorter than the 0.6 s attack never reaches full level: held for 0.3 s it releases
    // from 0.5.
    const Envelope env(0.6, 0.5, 0.8, 1.2);
    const auto n = static_cast<long long>(env.total(length) * rate);
    // Three saws a few cents apart beat slowly against each other: the "chorus" of a pad.
    const double detune[3] = {1.0, std::pow(2.0, 7.0 / 1200.0), std::pow(2.0, -8.0 / 1200.0)};
    // Random start phases keep the three saws from starting in step. Each pad note takes three
    // draws from m_random.
    double phase[3] = {m_random.range(0, kTwoPi), m_random.range(0, kTwoPi), m_random.range(0, kTwoPi)};
    // The cutoff follows the note, 1320 Hz for f = 220, until the 3500 Hz cap takes over at about
    // 583 Hz.
    Biquad low(Biquad::Shape::LowPass, rate, std::min(6.0 * f, 3500.0), 0.6);
    for (long long i = 0; i < n; ++i) {
        double v = 0.0;
        for (int k = 0; k < 3; ++k) {
            v += saw(phase[k]);
            phase[k] += kTwoPi * f * detune[k] / rate;
        }
        v = low.process(v / 3.0);
        wave.add(first + i, static_cast<float>(gain * env.at(i / rate, length) * v), static_cast<float>(pan));
    }
}

void Instrument::playPluck(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    // The delay line's length sets the pitch and must be a whole number of samples: 44100 / 440 =
    // 100.2 becomes 100. The minimum of 2 keeps pos and next on different samples.
    const auto period = std::max<size_t>(2, static_cast<size_t>(rate / f));
    std::vector<double> line(period);
    // A soft, slightly low-passed burst gives a nylon rather than a steel string.
    double prev = 0.0;
    for (double& s : line) {
        prev = 0.5 * prev + 0.5 * m_random.noise();
        s = prev;
    }
    const Envelope env(0.002, 0.05, 1.0, 0.25);
    // Even a short note rings for 0.6 s before its release. The envelope sustains at 1.0, so the
    // fading until then comes from the string loop.
    const double ring = std::max(length, 0.6);
    const auto n = static_cast<long long>(env.total(ring) * rate);
    size_t pos = 0;
    for (long long i = 0; i < n; ++i) {
        const size_t next = (pos + 1) % period;
        const double out = line[pos];
        // Averaging neighbours dulls the high harmonics first, and 0.996 makes the low ones die
        // too. With a period of 100 at 44100 Hz there are 441 passes a second, so the factor alone
        // leaves about 0.17 after one second.
        line[pos] = 0.996 * 0.5 * (line[pos] + line[next]);
        pos = next;
        wave.add(first + i, static_cast<float>(gain * env.at(i / rate, ring) * out), static_cast<float>(pan));
    }
}

void Instrument::playFm(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    const bool steel = m_timbre == Timbre::SteelDrum;
    // A ratio of 1.0 keeps the sidebands on harmonics of f; 1.5 puts some halfway between them,
    // such as 0.5 f and 2.5 f.
    const double ratio = steel ? 1.5 : 1.0;
    const double decay = steel ? 2.6 : 1.3;
    const Envelope env(0.003, 0.1, 1.0, steel ? 0.2 : 0.35);
    const auto n = static_cast<long long>(env.total(length) * rate);
    double carrier = 0.0;
    double modulator = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        // The modulation index falls faster than the loudness: bright strike, mellow ring.
        const double index = (steel ? 2.2 : 1.6) * std::exp(-t * 5.0) + 0.25;
        double v = std::sin(carrier + index * std::sin(modulator));
        if (!steel)
            v += 0.06 * std::exp(-t * 25.0) * std::sin(7.0 * carrier);
        // The envelope holds at 1.0, so this gives a held note its decay: after one second 0.27
        // remains, or 0.07 for the steel drum.
        v *= std::exp(-t * decay);
        carrier += kTwoPi * f / rate;
        modulator += kTwoPi * f * ratio / rate;
        wave.add(first + i, static_cast<float>(gain * env.at(t, length) * v), static_cast<float>(pan));
    }
}

void Instrument::playPartials(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    struct Partial {
        double ratio, amplitude, decay;
    };
    const bool bell = m_timbre == Timbre::Bell;
    // A marimba bar is tuned so its first overtone sits near the fourth harmonic; a metal
    // bar's overtones are the inharmonic ones of a free bar (2.76, 5.40, 8.93).
    const Partial marimba[3] = {{1.0, 1.0, 5.0}, {3.93, 0.22, 18.0}, {9.2, 0.06, 45.0}};
    const Partial metal[4] = {{1.0, 1.0, 2.2}, {2.76, 0.45, 4.0}, {5.40, 0.2, 7.0}, {8.93, 0.1, 11.0}};
    const Partial* partials = bell ? metal : marimba;
    // Must match the length of the chosen table, since the pointer carries no size.
    const int count = bell ? 4 : 3;
    const Envelope env(0.002, 0.05, 1.0, bell ? 0.8 : 0.3);
    // A bell note of 0.2 s still rings for 1.5 s plus the 0.8 s release.
    const double ring = std::max(length, bell ? 1.5 : 0.5);
    const auto n = static_cast<long long>(env.total(ring) * rate);
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        double v = 0.0;
        for (int k = 0; k < count; ++k) {
            // Skips partials close to or beyond half the sample rate, which would alias. At 44100
            // Hz the limit is 19845 Hz, so a 3000 Hz bell keeps 5.40 (16200 Hz) and drops 8.93
            // (26790 Hz).
            if (partials[k].ratio * f < 0.45 * rate)
                v += partials[k].amplitude * std::exp(-t * partials[k].decay) * std::sin(kTwoPi * f * partials[k].ratio * t);
        }
        wave.add(first + i, static_cast<float>(gain * env.at(t, ring) * v), static_cast<float>(pan));
    }
}

void Instrument::playBass(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    const Envelope env(0.006, 0.25, 0.7, 0.08);
    const auto n = static_cast<long long>(env.total(length) * rate);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        // Boosts the upper two harmonics 2.5 times at the strike, falling to about 1.07 times
        // after 0.1 s.
        const double pluck = 1.0 + 1.5 * std::exp(-t * 30.0);
        double v = std::sin(phase) + 0.3 * pluck * std::sin(2.0 * phase) + 0.12 * pluck * std::sin(3.0 * phase);
        phase += kTwoPi * f / rate;
        // The settled harmonics can sum to at most 1.42, so 1.4 brings them back to about unit
        // level.
        wave.add(first + i, static_cast<float>(gain * env.at(t, length) * v / 1.4), static_cast<float>(pan));
    }
}

void Instrument::playSung(Wave& wave, long long first, double length, double f, double gain, double pan, double from)
{
    const double rate = wave.rate();
    const bool bowed = m_timbre == Timbre::Saw;
    const bool reed = m_timbre == Timbre::Clarinet;
    const Envelope env(bowed ? 0.12 : 0.05, 0.2, 0.85, bowed ? 0.25 : 0.12);
    const auto n = static_cast<long long>(env.total(length) * rate);
    const double glide = (from > 0.0) ? 0.09 : 0.0;
    const double vibratoDepth = bowed ? 0.45 : (reed ? 0.08 : 0.18);  // semitones
    const double vibratoRate = bowed ? 5.2 : 5.0;
    // Only the flute branch uses this filter and draws noise, so the other two timbres leave
    // m_random untouched.
    Biquad breath(Biquad::Shape::BandPass, rate, 2.0 * f, 2.0);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        double pitch = f;
        // Interpolates by ratio, so the slide is even in semitones: from 220 to 440 Hz it passes
        // 311 Hz halfway, at 0.045 s.
        if (glide > 0.0 && t < glide)
            pitch = from * std::pow(f / from, t / glide);
        // Vibrato sets in after the note has started, as a player's would.
        const double depth = vibratoDepth * std::clamp((t - 0.15) / 0.35, 0.0, 1.0);
        // Depth is in semitones, hence the 12; the bowed 0.45 swings the pitch by about 2.6
        // percent.
        pitch *= std::pow(2.0, depth * std::sin(kTwoPi * vibratoRate * t) / 12.0);
        double v;
        if (reed)
            v = std::sin(phase) + 0.45 * std::sin(3.0 * phase) + 0.2 * std::sin(5.0 * phase) + 0.08 * std::sin(7.0 * phase);
        else if (bowed)
            v = std::sin(phase) + 0.12 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase);
        else
            v = std::sin(phase) + 0.2 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase)
                + 0.4 * breath.process(m_random.noise());
        // Summing the phase step by step keeps the waveform continuous while glide and vibrato
        // change the pitch.
        phase += kTwoPi * pitch / rate;
        wave.add(first + i, static_cast<float>(gain * env.at(t, length) * v), static_cast<float>(pan));
    }
}

void Instrument::playBrass(Wave& wave, long long first, double length, double f, double gain, double pan)
{
    const double rate = wave.rate();
    const Envelope env(0.04, 0.2, 0.75, 0.12);
    const auto n = static_cast<long long>(env.total(length) * rate);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        const double level = env.at(t, length);
        // Louder is brighter: the upper harmonics grow with the envelope, as in a real horn.
        const double bright = 0.25 + 0.45 * level;
        double v = 0.0;
        double a = 1.0;
        // Stops at eight harmonics or below the aliasing limit: at 44100 Hz a 3000 Hz note gets
        // six.
        for (int k = 1; k <= 8 && k * f < 0.45 * rate; ++k) {
            v += a * std::sin(k * phase);
            // Harmonic k has amplitude bright to the power k - 1. The eighth is about 0.08 at full
            // level and 0.02 at the 0.75 sustain.
            a *= bright;
        }
        phase += kTwoPi * f / rate;
        wave.add(first + i, static_cast<float>(gain * level * v * 0.6), static_cast<float>(pan));
    }
}
