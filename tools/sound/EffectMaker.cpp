// Recipes for the effects. Each ends in silence, is peak-normalised to its own level (a click
// should not be as loud as a cheer), and most get a touch of room so they sit with the music.
#include "EffectMaker.h"

#include "Biquad.h"
#include "Instrument.h"
#include "Random.h"
#include "Reverb.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * M_PI;

Wave blank(double seconds, int rate = kRate)
{
    return Wave(1, rate, static_cast<size_t>(seconds * rate), false);
}

// A short fade at both ends, so that no effect starts or stops with a click.
void fadeEdges(Wave& w, double in, double out)
{
    const auto inFrames = static_cast<size_t>(in * w.rate());
    const auto outFrames = static_cast<size_t>(out * w.rate());
    for (size_t i = 0; i < w.frames(); ++i) {
        double g = 1.0;
        if (i < inFrames)
            g = static_cast<double>(i) / inFrames;
        if (i + outFrames > w.frames())
            g *= static_cast<double>(w.frames() - i) / outFrames;
        w.set(i, 0, static_cast<float>(w.sample(i, 0) * g));
    }
}

// One hand clap: a few very fast noise bursts through a mid band-pass, then a short tail.
void clap(Wave& w, double start, double gain, Random& random)
{
    const double rate = w.rate();
    Biquad band(Biquad::Shape::BandPass, rate, random.range(1000.0, 1600.0), 1.2);
    const auto first = static_cast<long long>(start * rate);
    const auto n = static_cast<long long>(0.12 * rate);
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        // Three flutters 8 ms apart are the palms meeting unevenly.
        const double flutter = std::exp(-std::fmod(t, 0.008) * 500.0) * (t < 0.024 ? 1.0 : 0.0);
        const double env = flutter + 0.5 * std::exp(-t * 35.0) * (t >= 0.024 ? 1.0 : 0.0);
        w.add(first + i, static_cast<float>(gain * env * band.process(random.noise())));
    }
}

// A crowd voice shouting "yay": a buzzing source through two vowel formants, pitch rising then
// falling.
void cheerVoice(Wave& w, double start, double length, double pitch, double gain, Random& random)
{
    const double rate = w.rate();
    Biquad f1(Biquad::Shape::BandPass, rate, random.range(650.0, 850.0), 3.0);
    Biquad f2(Biquad::Shape::BandPass, rate, random.range(1100.0, 1600.0), 4.0);
    const auto first = static_cast<long long>(start * rate);
    const auto n = static_cast<long long>(length * rate);
    double phase = 0.0;
    const double wobble = random.range(4.0, 7.0);
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        const double x = t / length;
        const double f = pitch * (1.0 + 0.35 * std::sin(M_PI * std::min(1.0, x * 1.3))) * (1.0 + 0.02 * std::sin(kTwoPi * wobble * t));
        phase += f / rate;
        const double source = 2.0 * (phase - std::floor(phase)) - 1.0 + 0.3 * random.noise();
        const double env = std::sin(M_PI * x) * std::sin(M_PI * x);
        w.add(first + i, static_cast<float>(gain * env * (f1.process(source) + 0.6 * f2.process(source))));
    }
}

void crowd(Wave& w, int voices, int claps, double length, uint64_t seed)
{
    Random random(seed);
    for (int v = 0; v < voices; ++v) {
        const double start = random.range(0.0, 0.35);
        cheerVoice(w, start, random.range(0.6 * length, 0.9 * length) - start, random.range(170.0, 420.0),
                   random.range(0.2, 0.45), random);
    }
    // Claps sit above the voices so that the applause is heard through the cheering.
    for (int c = 0; c < claps; ++c)
        clap(w, random.range(0.05, length - 0.2), random.range(1.2, 2.4), random);
    // The hubbub: band-passed noise that swells with the crowd.
    Biquad band(Biquad::Shape::BandPass, w.rate(), 900.0, 0.5);
    const auto n = static_cast<long long>(length * w.rate());
    for (long long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        w.add(i, static_cast<float>(0.25 * std::sin(M_PI * x) * band.process(random.noise())));
    }
}

Wave wobble()
{
    // The sticky join: a low jelly boing whose pitch wobbles and settles.
    Wave w = blank(0.6);
    double phase = 0.0;
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / w.rate();
        const double f = 150.0 * (1.0 + 0.25 * std::exp(-t * 6.0) * std::sin(kTwoPi * 11.0 * t)) * (1.0 + 0.3 * std::exp(-t * 20.0));
        phase += kTwoPi * f / w.rate();
        const double v = (std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase)) * std::exp(-t * 6.5);
        w.set(i, 0, static_cast<float>(v * std::min(1.0, t * 400.0)));
    }
    w.normalise(3.0);
    return w;
}

Wave click()
{
    // A piece settling into its cell: a short wooden knock.
    Wave w = blank(0.08);
    Random random(11);
    Biquad band(Biquad::Shape::BandPass, kRate, 2400.0, 2.0);
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = 0.6 * band.process(random.noise()) * std::exp(-t * 180.0)
            + std::sin(kTwoPi * 900.0 * t) * std::exp(-t * 90.0) + 0.4 * std::sin(kTwoPi * 1870.0 * t) * std::exp(-t * 140.0);
        w.set(i, 0, static_cast<float>(v));
    }
    w.normalise(6.0);
    return w;
}

Wave frog()
{
    // "Rib-bit": two croaks, each a slow buzz of glottal pulses through throat resonances.
    Wave w = blank(0.7);
    Random random(22);
    Biquad low(Biquad::Shape::BandPass, kRate, 420.0, 4.0);
    Biquad high(Biquad::Shape::BandPass, kRate, 1150.0, 5.0);
    const std::pair<double, double> croaks[2] = {{0.02, 0.13}, {0.26, 0.22}};
    for (const auto& [start, length] : croaks) {
        const auto first = static_cast<size_t>(start * kRate);
        const auto n = static_cast<size_t>(length * kRate);
        double phase = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double rate = 38.0 - 10.0 * t / length;
            phase += rate / kRate;
            const double pulse = std::exp(-(phase - std::floor(phase)) * 25.0);
            const double env = std::sin(M_PI * t / length);
            const double src = pulse + 0.05 * random.noise();
            w.add(static_cast<long long>(first + i), static_cast<float>(env * (low.process(src) + 0.7 * high.process(src))));
        }
    }
    Reverb(0.2, 0.6).apply(w, 0.3);
    w.normalise(2.0);
    return w;
}

Wave button()
{
    // A soft round pop.
    Wave w = blank(0.12);
    double phase = 0.0;
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (320.0 + 420.0 * std::exp(-t * 60.0)) / kRate;
        w.set(i, 0, static_cast<float>(std::sin(phase) * std::exp(-t * 40.0) * std::min(1.0, t * 800.0)));
    }
    w.normalise(4.0);
    return w;
}

Wave wand()
{
    // A magic sparkle: a quick run up a pentatonic scale on glockenspiel with a shimmer above.
    Wave w = blank(1.6);
    Instrument bell(Instrument::Timbre::Bell, 33);
    const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    for (int i = 0; i < 10; ++i) {
        const double f = 1046.5 * std::pow(2.0, steps[i] / 12.0);
        bell.play(w, 0.045 * i, 0.2, f, 0.35 * (0.6 + 0.04 * i), 0.0);
    }
    Random random(34);
    Biquad high(Biquad::Shape::HighPass, kRate, 6000.0, 0.7);
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double twinkle = 0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t);
        w.add(static_cast<long long>(i), static_cast<float>(0.15 * twinkle * std::exp(-t * 3.0) * std::min(1.0, t * 20.0) * high.process(random.noise())));
    }
    Reverb(0.6, 0.3).apply(w, 0.6);
    fadeEdges(w, 0.001, 0.3);
    w.normalise(3.0);
    return w;
}

Wave bigCheer()
{
    Wave w = blank(3.4);
    crowd(w, 40, 110, 3.2, 55);
    Reverb(0.7, 0.5).apply(w, 0.5);
    fadeEdges(w, 0.02, 0.4);
    w.normalise(1.0);
    return w;
}

Wave smallClapCheer()
{
    Wave w = blank(2.4);
    crowd(w, 10, 40, 2.2, 66);
    Reverb(0.5, 0.5).apply(w, 0.4);
    fadeEdges(w, 0.02, 0.3);
    w.normalise(2.0);
    return w;
}

Wave smallClap()
{
    // A handful of people clapping, each at their own steady pace.
    Wave w = blank(1.8);
    Random random(77);
    for (int person = 0; person < 5; ++person) {
        const double period = random.range(0.17, 0.23);
        for (double t = random.range(0.0, 0.1); t < 1.45; t += period * random.range(0.95, 1.05))
            clap(w, t, random.range(0.6, 1.0) * (1.0 - 0.4 * t / 1.45), random);
    }
    Reverb(0.4, 0.5).apply(w, 0.4);
    fadeEdges(w, 0.005, 0.2);
    w.normalise(2.0);
    return w;
}

Wave bomb()
{
    // The puzzle bomb: a thump and a roar of noise whose brightness falls away, then rumble.
    Wave w = blank(2.0, 22050);
    Random random(88);
    Biquad low(Biquad::Shape::LowPass, w.rate(), 4000.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / w.rate();
        low.retune(150.0 + 5000.0 * std::exp(-t * 4.0));
        const double roar = low.process(random.noise()) * std::exp(-t * 2.2);
        phase += kTwoPi * (32.0 + 60.0 * std::exp(-t * 10.0)) / w.rate();
        const double thump = std::sin(phase) * std::exp(-t * 4.0);
        const double crackle = random.chance(0.002 * std::exp(-t * 3.0)) ? random.noise() : 0.0;
        w.set(i, 0, static_cast<float>((0.9 * roar + 0.8 * thump + crackle) * std::min(1.0, t * 300.0)));
    }
    Reverb(0.7, 0.7).apply(w, 0.5);
    fadeEdges(w, 0.001, 0.5);
    w.normalise(1.0);
    return w;
}

Wave mole()
{
    // The mole pops up: a scrape of earth, a rising bloop and a small squeak.
    Wave w = blank(0.6);
    Random random(99);
    Biquad dirt(Biquad::Shape::LowPass, kRate, 900.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.5 * dirt.process(random.noise()) * (t < 0.15 ? std::sin(M_PI * t / 0.15) : 0.0);
        if (t > 0.08 && t < 0.3) {
            const double x = (t - 0.08) / 0.22;
            phase += kTwoPi * (280.0 + 700.0 * x * x) / kRate;
            v += std::sin(phase) * std::sin(M_PI * x);
        } else if (t >= 0.34 && t < 0.48) {
            const double x = (t - 0.34) / 0.14;
            phase += kTwoPi * (1500.0 + 300.0 * std::sin(kTwoPi * 3.0 * x)) / kRate;
            v += 0.5 * std::sin(phase) * std::sin(M_PI * x);
        }
        w.set(i, 0, static_cast<float>(v));
    }
    w.normalise(6.0);
    return w;
}

Wave eek()
{
    // The butterfly's startled squeak: a fast high chirp up and down.
    Wave w = blank(0.4);
    double phase = 0.0;
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / 0.32;
        if (x >= 1.0)
            break;
        const double f = 1700.0 + 1100.0 * std::sin(M_PI * std::pow(x, 0.6)) + 60.0 * std::sin(kTwoPi * 30.0 * t);
        phase += kTwoPi * f / kRate;
        const double env = std::sin(M_PI * x);
        w.set(i, 0, static_cast<float>(env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase))));
    }
    // A steady tone sounds much louder than noise at the same peak, so it is kept lower.
    w.normalise(8.0);
    return w;
}

Wave ping()
{
    // The menu button: a clean, soft ping, kept at half level under everything else.
    Wave w = blank(0.35);
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = (std::sin(kTwoPi * 1318.5 * t) + 0.25 * std::sin(kTwoPi * 2637.0 * t) * std::exp(-t * 20.0))
            * std::exp(-t * 13.0) * std::min(1.0, t * 1500.0);
        w.set(i, 0, static_cast<float>(v));
    }
    w.normalise(6.0);
    return w;
}

Wave bell(const std::vector<std::pair<double, double>>& strikes, double seconds, double level)
{
    Wave w = blank(seconds);
    Instrument metal(Instrument::Timbre::Bell, 111);
    for (const auto& [time, frequency] : strikes)
        metal.play(w, time, 0.5, frequency, 0.4, 0.0);
    Reverb(0.5, 0.4).apply(w, 0.4);
    fadeEdges(w, 0.001, 0.3);
    w.normalise(level);
    return w;
}

Wave kerching()
{
    // A credit counted: the till's rattle, then its bright bell.
    Wave w = blank(0.55);
    Random random(122);
    Biquad band(Biquad::Shape::BandPass, kRate, 3000.0, 1.0);
    for (size_t i = 0; i < w.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rattle = (t < 0.07) ? std::exp(-std::fmod(t, 0.022) * 250.0) : 0.0;
        double v = 0.5 * rattle * band.process(random.noise());
        if (t >= 0.07) {
            const double u = t - 0.07;
            v += (std::sin(kTwoPi * 2093.0 * u) + 0.6 * std::sin(kTwoPi * 3136.0 * u) + 0.3 * std::sin(kTwoPi * 5274.0 * u))
                * std::exp(-u * 9.0) * std::min(1.0, u * 2000.0);
        }
        w.set(i, 0, static_cast<float>(v));
    }
    fadeEdges(w, 0.001, 0.1);
    w.normalise(4.0);
    return w;
}

using Recipe = std::pair<const char*, std::function<Wave()>>;

const std::vector<Recipe>& recipes()
{
    static const std::vector<Recipe> s_recipes = {
        {"wobble", wobble},
        {"click", click},
        {"frog", frog},
        {"button", button},
        {"wand", wand},
        {"big_cheer", bigCheer},
        {"small_clap_cheer", smallClapCheer},
        {"small_clap", smallClap},
        {"bomb", bomb},
        {"mole", mole},
        {"eek", eek},
        {"ping", ping},
        // An information message: one clear strike.
        {"bell", [] { return bell({{0.0, 1760.0}}, 1.6, 4.0); }},
        // An achievement: a rising three-note chime.
        {"bell2", [] { return bell({{0.0, 1318.5}, {0.12, 1661.2}, {0.24, 1975.5}}, 2.0, 3.0); }},
        {"kerching", kerching},
    };
    return s_recipes;
}

} // namespace

std::optional<Wave> EffectMaker::make(const std::string& name)
{
    for (const Recipe& r : recipes()) {
        if (name == r.first)
            return r.second();
    }
    return std::nullopt;
}

std::vector<std::string> EffectMaker::names()
{
    std::vector<std::string> out;
    for (const Recipe& r : recipes())
        out.emplace_back(r.first);
    return out;
}
