// What makes each music track its own: tempo, key, chords, instruments, groove and seed.
#pragma once

#include "Drums.h"
#include "Instrument.h"

#include <cstdint>

struct TrackStyle {
    enum class Comp { Waltz, Stabs, Arp8, Arp16, Offbeat };
    enum class Bass { Root, RootFifth, Eighths, Walking, Waltz };
    enum class Density { Calm, Normal, Busy };

    struct DrumLane {
        Drums::Hit hit;
        // One character per step, four steps per beat: 'x' a full hit, 'o' a soft one.
        const char* pattern;  // null for an unused lane
        double gain;
    };

    const char* name;
    double bpm;
    int beatsPerBar;  // 3 or 4
    int root;         // MIDI note of the major key's tonic, from F3 (53) to E4 (64): the chords' register
    // Chord degrees 1 to 7 separated by blanks, each optionally followed by '+' for its
    // seventh; one chord per barsPerChord bars. The last chord should lead back to the first.
    const char* progression;
    int barsPerChord;
    // The melody is composed afresh for each section except that a third section repeats the
    // first, which gives the A B A shape a tune is remembered by.
    int sections;
    double swing;  // 0 straight; 1/3 puts the off-beat eighths on the triplet
    Instrument::Timbre lead;
    int leadOctave;       // octaves from the tonic up to the lead's lowest note
    double leadLegato;    // note length as a share of its time slot
    Density density;
    Comp comp;
    Instrument::Timbre compTimbre;
    bool pad;
    Bass bass;
    DrumLane drums[3];
    double reverb;        // wet level from 0 to 1
    uint64_t seed;
};

// The seven tracks by music number; null outside 0..6.
[[nodiscard]] const TrackStyle* trackStyle(int number);
[[nodiscard]] int trackCount();
