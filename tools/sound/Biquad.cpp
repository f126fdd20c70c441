// Coefficients after R. Bristow-Johnson's filter cookbook, direct form I.
#include "Biquad.h"

#include <algorithm>
#include <cmath>

// Turns a corner frequency into five filter coefficients in retune, which the constructor calls
// once the shape, rate and q it reads are stored, and then filters one sample per process call
// from those coefficients and the last two inputs and outputs.
Biquad::Biquad(Shape shape, double rate, double frequency, double q) : m_shape(shape), m_rate(rate), m_q(q)
{
    retune(frequency);
}

void Biquad::retune(double frequency)
{
    // Keep the corner safely below the Nyquist frequency, where the formulas break down.
    const double f = std::clamp(frequency, 10.0, 0.45 * m_rate);
    const double w = 2.0 * M_PI * f / m_rate;
    const double alpha = std::sin(w) / (2.0 * m_q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (m_shape) {
    case Shape::LowPass:
        m_b0 = (1.0 - c) / 2.0;
        m_b1 = 1.0 - c;
        m_b2 = (1.0 - c) / 2.0;
        break;
    case Shape::HighPass:
        m_b0 = (1.0 + c) / 2.0;
        m_b1 = -(1.0 + c);
        m_b2 = (1.0 + c) / 2.0;
        break;
    case Shape::BandPass:
        m_b0 = alpha;
        m_b1 = 0.0;
        m_b2 = -alpha;
        break;
    }
    // Dividing by a0 scales the current output's own factor to 1, so process needs no division.
    m_b0 /= a0;
    m_b1 /= a0;
    m_b2 /= a0;
    m_a1 = -2.0 * c / a0;
    m_a2 = (1.0 - alpha) / a0;
}

double Biquad::process(double x)
{
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older sample moves first; otherwise m_x2 would receive x as well.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}
