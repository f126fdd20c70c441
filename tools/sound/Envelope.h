// Attack, decay, sustain and release with smooth (raised-cosine) edges, so no note clicks.
#pragma once

class Envelope {
public:
    // Times in seconds; sustain is a level from 0 to 1.
    Envelope(double attack, double decay, double sustain, double release);

    // Level at time t after the note starts, for a note held for length seconds.
    [[nodiscard]] double at(double t, double length) const;
    // How long the note sounds in all, release included.
    [[nodiscard]] double total(double length) const { return length + m_release; }

private:
    [[nodiscard]] double held(double t) const;

    double m_attack;
    double m_decay;
    double m_sustain;
    double m_release;
};
