// The envelope's level is computed per sample from the time alone, so notes can start anywhere.
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace {

// 0 at x = 0 rising to 1 at x = 1 with zero slope at both ends.
double smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(M_PI * x);
}

} // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : m_attack(std::max(attack, 0.001)), m_decay(std::max(decay, 0.001)), m_sustain(sustain),
      m_release(std::max(release, 0.001))
{
}

double Envelope::held(double t) const
{
    if (t < m_attack)
        return smooth(t / m_attack);
    if (t < m_attack + m_decay)
        return 1.0 + (m_sustain - 1.0) * smooth((t - m_attack) / m_decay);
    return m_sustain;
}

double Envelope::at(double t, double length) const
{
    if (t < 0.0 || t >= length + m_release)
        return 0.0;
    if (t < length)
        return held(t);
    return held(length) * (1.0 - smooth((t - length) / m_release));
}
