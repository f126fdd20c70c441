// The synthesiser's instruments: each renders one note at a time into a wave.
#pragma once

#include "Random.h"

#include <cstdint>

class Wave;

class Instrument {
public:
    enum class Timbre {
        Pad,        // detuned saws through a soft low-pass, slow swell
        Pluck,      // plucked string (Karplus-Strong)
        EPiano,     // electric piano by frequency modulation
        Marimba,    // struck wooden bar
        Bell,       // glockenspiel-like bar with inharmonic partials
        Bass,       // round bass with a short pluck at the front
        Saw,        // a bowed musical saw: pure, singing, gliding, wide vibrato
        Flute,      // breathy sine with delayed vibrato
        Brass,      // soft horn whose brightness follows the loudness
        SteelDrum,  // steel pan by frequency modulation
        Clarinet,   // hollow reed: odd harmonics
    };

    Instrument(Timbre timbre, uint64_t seed);

    // Mixes one note into wave: start and length in seconds (the release rings on after the
    // length), frequency in Hz, gain as a linear factor, pan from -1 to 1. glideFrom, when
    // not 0, is the pitch the note slides up or down from (for the legato voices).
    void play(Wave& wave, double start, double length, double frequency, double gain, double pan,
              double glideFrom = 0.0);

private:
    void playPad(Wave& wave, long long first, double length, double f, double gain, double pan);
    void playPluck(Wave& wave, long long first, double length, double f, double gain, double pan);
    void playFm(Wave& wave, long long first, double length, double f, double gain, double pan);
    void playPartials(Wave& wave, long long first, double length, double f, double gain, double pan);
    void playBass(Wave& wave, long long first, double length, double f, double gain, double pan);
    void playSung(Wave& wave, long long first, double length, double f, double gain, double pan, double from);
    void playBrass(Wave& wave, long long first, double length, double f, double gain, double pan);

    Timbre m_timbre;
    Random m_random;
};
