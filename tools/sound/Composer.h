// Writes and plays one music track from its style: chords, bass, accompaniment, a melody in
// phrases, drums and a room, as a stereo wave that loops without a seam.
#pragma once

#include "Random.h"
#include "TrackStyle.h"
#include "Wave.h"

#include <vector>

class Composer {
public:
    static constexpr int kRate = 44100;

    explicit Composer(const TrackStyle& style);

    [[nodiscard]] Wave compose();

    // A note in beats from the top of the loop, as a MIDI pitch.
    struct Note {
        double beat;
        double length;
        int pitch;
        double velocity;
    };
    struct Chord {
        int degree;  // 0..6 within the scale
        bool seventh;
    };

    [[nodiscard]] int bars() const;
    [[nodiscard]] double beats() const { return static_cast<double>(bars()) * m_style.beatsPerBar; }
    [[nodiscard]] const Chord& chordAtBar(int bar) const;
    // The melody, once composed; exposed so that tests can check what it is made of.
    [[nodiscard]] std::vector<Note> melody();
    // MIDI pitch of a scale step counted from the tonic (7 steps to the octave).
    [[nodiscard]] int pitchOfStep(int step) const;
    // The chord's pitch classes as scale steps 0..6.
    [[nodiscard]] std::vector<int> chordSteps(const Chord& chord) const;

private:
    struct Cell {
        double start;
        double length;
    };

    void parseProgression();
    [[nodiscard]] std::vector<std::vector<Cell>> cellsFor() const;
    [[nodiscard]] std::vector<Note> composeSection(Random& random);
    [[nodiscard]] int snapStep(int step, int bar, bool strong, Random& random) const;
    [[nodiscard]] double seconds(double beat) const;
    [[nodiscard]] double swung(double beat) const;
    [[nodiscard]] std::vector<int> voicing(const Chord& chord, std::vector<int>& previous) const;

    void playLead(Wave& wave, const std::vector<Note>& notes);
    void playHarmony(Wave& wave);
    void playBass(Wave& wave, int bar, const Chord& chord, const Chord& next, Instrument& bass, Random& random);
    void playComp(Wave& wave, int bar, const std::vector<int>& chordPitches, Instrument& comp);
    void playDrums(Wave& wave);

    const TrackStyle& m_style;
    std::vector<Chord> m_chords;
};
