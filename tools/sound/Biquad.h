// A second-order filter section (the usual audio "cookbook" shapes) for shaping noise and tone.
#pragma once

class Biquad {
public:
    enum class Shape { LowPass, HighPass, BandPass };

    Biquad(Shape shape, double rate, double frequency, double q);

    // Moves the corner frequency while keeping the filter's memory, for sweeps.
    void retune(double frequency);
    [[nodiscard]] double process(double x);

private:
    Shape m_shape;
    double m_rate;
    double m_q;
    double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};
