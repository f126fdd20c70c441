// A small room: parallel damped combs into series all-passes, a different set per channel.
#pragma once

class Wave;

class Reverb {
public:
    // roomSize from 0 (small) to 1 (hall); damping from 0 (bright) to 1 (dull).
    Reverb(double roomSize, double damping);

    // Adds the room's echo to wave at the given wet level. On a looping wave the echo of the
    // end carries over into the start, so the loop point stays seamless.
    void apply(Wave& wave, double wet) const;

private:
    double m_feedback;
    double m_damping;
};
