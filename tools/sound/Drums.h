// Soft percussion for the music tracks: every hit is synthesised from noise and swept sines.
#pragma once

#include "Random.h"

class Wave;

class Drums {
public:
    enum class Hit { Kick, Snare, HiHat, Shaker, Brush, WoodBlock, Bongo };

    explicit Drums(unsigned long long seed);

    // Mixes one hit into wave at start seconds.
    void hit(Wave& wave, Hit kind, double start, double gain, double pan);

private:
    Random m_random;
};
