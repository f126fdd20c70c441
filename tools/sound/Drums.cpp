// Each hit is an envelope over a tone or filtered noise; small random differences between
// hits keep a repeated pattern from sounding mechanical.
#include "Drums.h"

#include "Biquad.h"
#include "Wave.h"

#include <cmath>

// Renders a drum hit sample by sample and adds it to a wave at the frame nearest its start time.
// The kind of hit is looked at twice, first to set the length and any noise filter, then in the
// loop for the sound itself. One random stream supplies both levels and noise, so a hit's details
// depend on the hits played before it.
Drums::Drums(unsigned long long seed) : m_random(seed)
{
}

void Drums::hit(Wave& wave, Hit kind, double start, double gain, double pan)
{
    const double rate = wave.rate();
    const auto first = static_cast<long long>(std::llround(start * rate));
    const double g = gain * m_random.range(0.85, 1.0);
    double length = 0.3;
    // The hi-hat uses this filter as it is; the snare, shaker and brush replace it, and the other
    // kinds ignore it.
    Biquad filter(Biquad::Shape::HighPass, rate, 7000.0, 0.7);
    switch (kind) {
    case Hit::Kick:
        length = 0.35;
        break;
    case Hit::Snare:
        filter = Biquad(Biquad::Shape::BandPass, rate, 1800.0, 0.8);
        length = 0.25;
        break;
    case Hit::HiHat:
        length = 0.08;
        break;
    case Hit::Shaker:
        filter = Biquad(Biquad::Shape::HighPass, rate, 5000.0, 0.7);
        length = 0.1;
        break;
    case Hit::Brush:
        filter = Biquad(Biquad::Shape::BandPass, rate, 3500.0, 0.5);
        length = 0.22;
        break;
    case Hit::WoodBlock:
    case Hit::Bongo:
        length = 0.15;
        break;
    }
    const auto n = static_cast<long long>(length * rate);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = i / rate;
        double v = 0.0;
        switch (kind) {
        case Hit::Kick: {
            // The pitch drops from a knock to a thump within a few hundredths of a second.
            const double f = 45.0 + 75.0 * std::exp(-t * 35.0);
            // Phase is summed sample by sample because f keeps changing; sin(2 * pi * f * t) with
            // a falling f would bend the pitch wrongly.
            phase += 2.0 * M_PI * f / rate;
            // The last factor ramps up over 0.5 ms, which softens the click of a sudden start.
            v = std::sin(phase) * std::exp(-t * 9.0) * std::min(1.0, t * 2000.0);
            break;
        }
        case Hit::Snare:
            v = 0.7 * filter.process(m_random.noise()) * std::exp(-t * 18.0)
                + 0.4 * std::sin(2.0 * M_PI * 190.0 * t) * std::exp(-t * 30.0);
            break;
        case Hit::HiHat:
            v = filter.process(m_random.noise()) * std::exp(-t * 55.0);
            break;
        case Hit::Shaker:
            // The slower rise, about 8 ms, makes this a swish rather than a tick.
            v = filter.process(m_random.noise()) * std::min(1.0, t * 120.0) * std::exp(-t * 40.0);
            break;
        case Hit::Brush:
            v = 0.6 * filter.process(m_random.noise()) * std::min(1.0, t * 300.0) * std::exp(-t * 16.0);
            break;
        case Hit::WoodBlock:
            // The two tones are not in a whole-number ratio, which gives a knock rather than a
            // clear note.
            v = (std::sin(2.0 * M_PI * 1250.0 * t) + 0.4 * std::sin(2.0 * M_PI * 2730.0 * t)) * std::exp(-t * 45.0);
            break;
        case Hit::Bongo: {
            const double f = 320.0 + 60.0 * std::exp(-t * 40.0);
            phase += 2.0 * M_PI * f / rate;
            v = std::sin(phase) * std::exp(-t * 22.0);
            break;
        }
        }
        wave.add(first + i, static_cast<float>(g * v), static_cast<float>(pan));
    }
}
