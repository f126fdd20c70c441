// Composition works in scale steps rather than semitones, so every melodic step stays in the
// key; strong beats land on chord tones, weak beats move by step, and phrases repeat their
// rhythm and contour so that a tune emerges rather than a random walk.
#include "Composer.h"

#include "Drums.h"
#include "Instrument.h"
#include "Reverb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Builds a track from its style in beats and scale steps, and converts to seconds and hertz only
// when a note is played. The constructor turns the progression text into chords, and the bar count
// that follows from them sets the length of the wave. compose then has lead, harmony and drums
// written into that one wave before reverb and levelling. Melody and accompaniment agree because
// they look up their chords through chordAtBar. The parts seed their generators with different
// offsets from the style's seed, so extra random draws in one part leave the others unchanged.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMelodySpan = 10;  // scale steps between the lead's lowest and highest note

// Equal temperament: MIDI note 69 is 440 Hz and 12 semitones double the frequency, so 57 gives 220
// Hz.
double hz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Rounds down, where C++ division rounds toward zero: for b = 7, a = -1 gives -1 and a = -8 gives
// -2. The remainder a - b * floorDiv(a, b) is therefore 0 to 6 for negative steps too, which
// pitchOfStep needs to index kMajor. b must be positive.
int floorDiv(int a, int b)
{
    return (a >= 0) ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Only a reference to the style is kept, so the style must outlive the composer. The progression
// is read here once; a later change to its text does not reach m_chords.
Composer::Composer(const TrackStyle& style) : m_style(style)
{
    parseProgression();
}

// Tokens are separated by white space: a digit for the chord, counted from 1, and an optional +
// for the seventh. "5+" becomes degree 4 with a seventh. Characters outside 1 to 7 are clamped, so
// "9" becomes degree 6.
void Composer::parseProgression()
{
    std::istringstream in(m_style.progression);
    std::string token;
    while (in >> token) {
        const int degree = std::clamp(token[0] - '1', 0, 6);
        m_chords.push_back({degree, token.size() > 1 && token[1] == '+'});
    }
    // An empty progression falls back to the tonic chord, because chordAtBar takes a remainder by
    // the number of chords.
    if (m_chords.empty())
        m_chords.push_back({0, false});
}

int Composer::bars() const
{
    return static_cast<int>(m_chords.size()) * m_style.barsPerChord * m_style.sections;
}

// The progression repeats once per section: with 4 chords of 2 bars, bar 9 gives 9 / 2 = 4, which
// wraps to chord 0. bar must not be negative.
const Composer::Chord& Composer::chordAtBar(int bar) const
{
    const auto index = static_cast<size_t>(bar / m_style.barsPerChord) % m_chords.size();
    return m_chords[index];
}

// Splits the step into whole octaves and a place in the scale. With root 60, step 9 is octave 1
// and place 2, so 60 + 12 + 4 = 76; step -1 is octave -1 and place 6, so 59.
int Composer::pitchOfStep(int step) const
{
    const int octave = floorDiv(step, 7);
    return m_style.root + 12 * octave + kMajor[step - 7 * octave];
}

// Stacks thirds by taking every other scale step, wrapped to 0..6. Degree 4 gives 4, 6 and 1, and
// its seventh adds 3. The wrap loses the octave, so voicing and snapStep choose one themselves.
std::vector<int> Composer::chordSteps(const Chord& chord) const
{
    std::vector<int> steps = {chord.degree, (chord.degree + 2) % 7, (chord.degree + 4) % 7};
    if (chord.seventh)
        steps.push_back((chord.degree + 6) % 7);
    return steps;
}

// Stretches the first half of a beat and shortens the second by the same amount. With swing 0.2,
// beat 1.5 moves to 1.6 and 1.75 to 1.8, while 2 stays at 2. Both halves meet at the same point,
// so notes keep their order as long as swing is below 1.
double Composer::swung(double beat) const
{
    // Only the off-beat eighth moves; the beat itself stays put, so the bar lines do not.
    const double whole = std::floor(beat);
    const double part = beat - whole;
    if (m_style.swing <= 0.0 || part <= 0.0)
        return beat;
    if (part <= 0.5)
        return whole + part * (1.0 + m_style.swing);
    return whole + 0.5 * (1.0 + m_style.swing) + (part - 0.5) * (1.0 - m_style.swing);
}

double Composer::seconds(double beat) const
{
    return swung(beat) * 60.0 / m_style.bpm;
}

// Offers one-bar rhythms as start and length in beats. The starts are multiples of a half, which a
// double holds exactly, so composeSection can compare them with ==. Outside three-beat bars the
// rhythms fill four beats.
std::vector<std::vector<Composer::Cell>> Composer::cellsFor() const
{
    using Cells = std::vector<std::vector<Cell>>;
    if (m_style.beatsPerBar == 3) {
        return Cells{{{0, 2}, {2, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 1}}, {{0, 1}, {1, 2}}, {{0, 1}, {1, 1}, {2, 1}}};
    }
    switch (m_style.density) {
    case TrackStyle::Density::Calm:
        return Cells{{{0, 1.5}, {1.5, 0.5}, {2, 2}}, {{0, 2}, {2, 1}, {3, 1}}, {{0, 3}, {3, 1}}, {{0, 1}, {1, 1}, {2, 2}}};
    case TrackStyle::Density::Normal:
        return Cells{{{0, 1}, {1, 1}, {2, 1}, {3, 1}},
                     {{0, 1.5}, {1.5, 0.5}, {2, 2}},
                     {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}},
                     {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}},
                     {{0, 2}, {2, 1}, {3, 1}}};
    case TrackStyle::Density::Busy:
        break;
    }
    // Busy breaks out of the switch to reach this return, so there is a result on every path. The
    // third rhythm opens with a half-beat rest.
    return Cells{{{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                 {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
                 {{0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                 {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}}};
}

int Composer::snapStep(int step, int bar, bool strong, Random& random) const
{
    const int lo = 0;
    const int hi = kMelodySpan;
    // Reflect off the edges of the range instead of sticking to them.
    if (step < lo)
        step = lo + (lo - step);
    // With the range 0 to 10, a step of 12 comes back as 8 and -2 as 2. The clamp below catches a
    // step so far out that its reflection overshoots the other edge.
    if (step > hi)
        step = hi - (step - hi);
    step = std::clamp(step, lo, hi);
    if (!strong)
        return step;
    // On a strong beat the step goes to the nearest chord tone within the range. For the tonic
    // chord, 5 moves to 4, while 3 lies equally far from 2 and 4 and a random draw decides.
    const std::vector<int> tones = chordSteps(chordAtBar(bar));
    const int base = step + m_style.leadOctave * 7;
    int best = step;
    int bestDistance = 99;
    for (int candidate = lo; candidate <= hi; ++candidate) {
        const int absolute = candidate + m_style.leadOctave * 7;
        const int pc = absolute - 7 * floorDiv(absolute, 7);
        if (std::find(tones.begin(), tones.end(), pc) == tones.end())
            continue;
        const int distance = std::abs(absolute - base);
        if (distance < bestDistance || (distance == bestDistance && random.chance(0.5))) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<Composer::Note> Composer::composeSection(Random& random)
{
    const int sectionBars = static_cast<int>(m_chords.size()) * m_style.barsPerChord;
    const auto cells = cellsFor();
    // Returns a copy of a random rhythm. Picks are independent, so a, b and c may coincide.
    const auto pick = [&] { return cells[random.below(static_cast<uint32_t>(cells.size()))]; };
    // A phrase is four bars of rhythm a b a c; the last bar of the section holds a long note.
    const std::vector<Cell> a = pick();
    const std::vector<Cell> b = pick();
    const std::vector<Cell> c = pick();
    // The closing note stops one beat before the bar ends, leaving a breath before the next
    // section or the loop's return.
    const std::vector<Cell> ending = {{0.0, m_style.beatsPerBar - 1.0}};
    std::vector<Note> notes;
    std::vector<int> firstPhraseSteps;
    // The tune starts near the middle of the 0 to 10 range, with room to move either way.
    int step = 4 + static_cast<int>(random.below(3));
    size_t noteInPhrase = 0;
    // Mostly steps, sometimes a third, rarely a wider leap: how singable tunes move.
    static constexpr int kMoves[] = {-2, -1, -1, -1, -1, 0, 1, 1, 1, 1, 2, 3};
    for (int bar = 0; bar < sectionBars; ++bar) {
        const int inPhrase = bar % 4;
        // Restarting the count lets a note find its counterpart in the first phrase. This works
        // because bars one to three of each phrase use the same rhythms a, b, a, and so hold the
        // same number of notes, except where the ending replaces one.
        if (inPhrase == 0)
            noteInPhrase = 0;
        const bool lastBar = bar == sectionBars - 1;
        const std::vector<Cell>& rhythm = lastBar ? ending : (inPhrase == 1 ? b : (inPhrase == 3 ? c : a));
        for (const Cell& cell : rhythm) {
            // In four the first and third beats are strong; in three only the first.
            const double strongEvery = (m_style.beatsPerBar == 3) ? 3.0 : 2.0;
            // In four, a start of 2 is strong and 3 is weak. The last bar counts as strong so that
            // its long note lands on a chord tone.
            const bool strong = std::fmod(cell.start, strongEvery) == 0.0 || lastBar;
            // Later phrases follow the first phrase's contour, re-fitted to their own chords.
            int target;
            // The fourth bar of a phrase is left out, so it walks on freely from the previous
            // note. In the other bars about one note in four strays from the first phrase.
            if (bar >= 4 && noteInPhrase < firstPhraseSteps.size() && inPhrase < 3)
                target = firstPhraseSteps[noteInPhrase] + (random.chance(0.25) ? kMoves[random.below(std::size(kMoves))] : 0);
            else
                target = step + kMoves[random.below(std::size(kMoves))];
            step = snapStep(target, bar, strong, random);
            // The step is stored after snapping, so later phrases copy what was actually played.
            if (bar < 4)
                firstPhraseSteps.push_back(step);
            ++noteInPhrase;
            const double velocity = (cell.start == 0.0 ? 1.0 : 0.82) * random.range(0.93, 1.0);
            const int pitch = pitchOfStep(step + m_style.leadOctave * 7);
            notes.push_back({bar * static_cast<double>(m_style.beatsPerBar) + cell.start, cell.length, pitch, velocity});
        }
    }
    return notes;
}

// Seeds a new generator on each call, so repeated calls return the same notes.
std::vector<Composer::Note> Composer::melody()
{
    Random random(m_style.seed);
    const int sectionBars = static_cast<int>(m_chords.size()) * m_style.barsPerChord;
    std::vector<Note> all;
    std::vector<Note> first;
    for (int s = 0; s < m_style.sections; ++s) {
        // The third section repeats the first note for note, giving the form A B A, with new
        // material again from a fourth section on.
        std::vector<Note> section = (s == 2) ? first : composeSection(random);
        if (s == 0)
            first = section;
        for (Note n : section) {
            // Sections are composed from beat 0, so they are shifted here: with 8 bars of 4 beats,
            // section 1 starts at beat 32.
            n.beat += static_cast<double>(s) * sectionBars * m_style.beatsPerBar;
            all.push_back(n);
        }
    }
    return all;
}

void Composer::playLead(Wave& wave, const std::vector<Note>& notes)
{
    Instrument lead(m_style.lead, m_style.seed + 1);
    double previousEnd = -1.0;
    double previousHz = 0.0;
    for (const Note& n : notes) {
        const double start = seconds(n.beat);
        const double end = seconds(n.beat + n.length * m_style.leadLegato);
        // A note counts as joined when it starts within 0.08 beat of the previous one's written
        // end, 0.04 s at 120 bpm. previousEnd therefore uses the full length, not the one scaled
        // by leadLegato, or a shortened note would look like a rest.
        const bool legato = std::fabs(start - previousEnd) < 0.08 * 60.0 / m_style.bpm;
        const double glide = (legato && m_style.lead == Instrument::Timbre::Saw) ? previousHz : 0.0;
        lead.play(wave, start, end - start, hz(n.pitch), 0.3 * n.velocity, 0.1, glide);
        previousEnd = seconds(n.beat + n.length);
        previousHz = hz(n.pitch);
    }
}

std::vector<int> Composer::voicing(const Chord& chord, std::vector<int>& previous) const
{
    // Each chord tone goes to the octave nearest the previous chord's middle, which keeps the
    // accompaniment moving by small steps (voice leading) rather than jumping about.
    double centre = m_style.root + 5.0;
    if (!previous.empty()) {
        double sum = 0.0;
        for (int p : previous)
            sum += p;
        // Averaging with the fixed middle, root + 5, pulls the chords back, so that a long
        // progression cannot drift steadily up or down.
        centre = 0.5 * (centre + sum / previous.size());
    }
    std::vector<int> pitches;
    for (int s : chordSteps(chord)) {
        int p = pitchOfStep(s);
        // The window is 12 semitones wide, so octave shifts can bring any pitch inside it. With
        // root 60 after the chord 60, 64, 67 the centre is about 64.3, and the fifth degree's 71
        // drops to 59, giving 59, 62, 67.
        while (p < centre - 6)
            p += 12;
        while (p > centre + 6)
            p -= 12;
        pitches.push_back(p);
    }
    std::sort(pitches.begin(), pitches.end());
    previous = pitches;
    return pitches;
}

void Composer::playHarmony(Wave& wave)
{
    Instrument comp(m_style.compTimbre, m_style.seed + 2);
    Instrument pad(Instrument::Timbre::Pad, m_style.seed + 3);
    Instrument bass(Instrument::Timbre::Bass, m_style.seed + 4);
    Random random(m_style.seed + 5);
    std::vector<int> previous;
    const double barSeconds = m_style.beatsPerBar * 60.0 / m_style.bpm;
    for (int bar = 0; bar < bars(); ++bar) {
        const Chord& chord = chordAtBar(bar);
        // The last bar looks ahead to the first chord, so a walking bass leads back into the start
        // of the loop.
        const Chord& next = chordAtBar((bar + 1) % bars());
        const bool chordStarts = bar % m_style.barsPerChord == 0;
        std::vector<int> pitches = voicing(chord, previous);
        // The pad holds a chord through all its bars and stops 0.3 s early. Its start needs no
        // call to seconds, since swing leaves whole beats in place.
        if (m_style.pad && chordStarts) {
            for (size_t i = 0; i < pitches.size(); ++i)
                pad.play(wave, bar * barSeconds, barSeconds * m_style.barsPerChord - 0.3, hz(pitches[i]), 0.05,
                         (i % 2 == 0) ? -0.5 : 0.5);
        }
        playComp(wave, bar, pitches, comp);
        playBass(wave, bar, chord, next, bass, random);
    }
}

void Composer::playComp(Wave& wave, int bar, const std::vector<int>& chordPitches, Instrument& comp)
{
    const double barBeat = static_cast<double>(bar) * m_style.beatsPerBar;
    const double beatSeconds = 60.0 / m_style.bpm;
    const auto chordAt = [&](double beat, double length, double gain) {
        for (size_t i = 0; i < chordPitches.size(); ++i)
            comp.play(wave, seconds(barBeat + beat), length * beatSeconds, hz(chordPitches[i]), gain,
                      -0.3 + 0.6 * static_cast<double>(i) / chordPitches.size());
    };
    // Up through the chord into the next octave and back, the harp's and marimba's figure.
    const auto arpeggio = [&](double step, double gain) {
        std::vector<int> figure = chordPitches;
        // Low keys lift the figure an octave so that it rings above the chords, not in them.
        const int lift = (m_style.root < 60) ? 12 : 0;
        figure.push_back(chordPitches.front() + 12);
        const int count = static_cast<int>(m_style.beatsPerBar / step);
        const int span = static_cast<int>(figure.size());
        for (int i = 0; i < count; ++i) {
            // Going up and back without repeating the top or bottom note takes 2 * span - 2 steps.
            // A triad plus its octave has span 4, so the indices run 0 1 2 3 2 1 and start over.
            const int cycle = 2 * span - 2;
            const int k = i % cycle;
            const int index = k < span ? k : cycle - k;
            comp.play(wave, seconds(barBeat + i * step), 1.5 * step * beatSeconds, hz(figure[static_cast<size_t>(index)] + lift),
                      gain * (i % 2 == 0 ? 1.0 : 0.8), (index % 2 == 0) ? -0.35 : 0.35);
        }
    };
    switch (m_style.comp) {
    case TrackStyle::Comp::Waltz:
        chordAt(1, 0.9, 0.1);
        chordAt(2, 0.9, 0.08);
        break;
    case TrackStyle::Comp::Stabs:
        chordAt(0, 1.4, 0.09);
        chordAt(1.5, 0.4, 0.07);
        chordAt(2.5, 1.2, 0.08);
        break;
    case TrackStyle::Comp::Arp8:
        arpeggio(0.5, 0.11);
        break;
    case TrackStyle::Comp::Arp16:
        arpeggio(0.25, 0.08);
        break;
    case TrackStyle::Comp::Offbeat:
        for (int beat = 0; beat < m_style.beatsPerBar; ++beat)
            chordAt(beat + 0.5, 0.3, 0.08);
        break;
    }
}

void Composer::playBass(Wave& wave, int bar, const Chord& chord, const Chord& next, Instrument& bass, Random& random)
{
    const double barBeat = static_cast<double>(bar) * m_style.beatsPerBar;
    const double beatSeconds = 60.0 / m_style.bpm;
    // The bass sits in the octave from C2 whatever the key, low but still heard on small speakers.
    const auto inBassOctave = [](int pitch) { return 36 + (pitch - 36 + 120) % 12; };
    const int root = inBassOctave(pitchOfStep(chord.degree));
    // The interval is measured in the scale, so it is 7 semitones on most degrees but 6 on degree
    // 6.
    const int fifth = root + (pitchOfStep(chord.degree + 4) - pitchOfStep(chord.degree));
    const auto note = [&](double beat, double length, int pitch, double gain) {
        bass.play(wave, seconds(barBeat + beat), length * beatSeconds, hz(pitch), gain, 0.0);
    };
    switch (m_style.bass) {
    case TrackStyle::Bass::Root:
        note(0, m_style.beatsPerBar * 0.95, root, 0.32);
        break;
    case TrackStyle::Bass::Waltz:
        note(0, 2.8, root, 0.32);
        break;
    case TrackStyle::Bass::RootFifth:
        note(0, 1.6, root, 0.32);
        note(2, 1.6, fifth, 0.28);
        break;
    case TrackStyle::Bass::Eighths:
        // Note 6 falls on the fourth beat, so only bars of four beats or more get the fifth.
        for (int i = 0; i < 2 * m_style.beatsPerBar; ++i)
            note(0.5 * i, 0.4, (i == 6) ? fifth : root, (i % 2 == 0) ? 0.24 : 0.18);
        break;
    case TrackStyle::Bass::Walking: {
        // Root, two chord or scale tones, then a step that leads into the next chord's root.
        int nextRoot = inBassOctave(pitchOfStep(next.degree));
        // Takes the next root from below when it is more than 6 semitones up: from 36, a next root
        // of 43 becomes 31, and the approach note is 30 or 32.
        if (nextRoot > root + 6)
            nextRoot -= 12;
        const int third = root + (pitchOfStep(chord.degree + 2) - pitchOfStep(chord.degree));
        const int approach = nextRoot + (random.chance(0.5) ? 1 : -1);
        const int line[4] = {root, random.chance(0.5) ? third : fifth, fifth, approach};
        for (int i = 0; i < 4; ++i)
            note(i, 0.9, line[i], i == 0 ? 0.32 : 0.26);
        break;
    }
    }
}

void Composer::playDrums(Wave& wave)
{
    Drums drums(m_style.seed + 6);
    // One pattern character is a quarter of a beat. Patterns restart with each bar; a short one
    // leaves the rest of the bar silent and a long one is cut off.
    const int stepsPerBar = 4 * m_style.beatsPerBar;
    for (const TrackStyle::DrumLane& lane : m_style.drums) {
        if (!lane.pattern)
            continue;
        const std::string pattern = lane.pattern;
        for (int bar = 0; bar < bars(); ++bar) {
            for (int s = 0; s < stepsPerBar && s < static_cast<int>(pattern.size()); ++s) {
                // An x is a full hit and an o a softer one at 0.55 of the lane's gain; other
                // characters are rests.
                const char c = pattern[static_cast<size_t>(s)];
                if (c != 'x' && c != 'o')
                    continue;
                const double beat = static_cast<double>(bar) * m_style.beatsPerBar + 0.25 * s;
                drums.hit(wave, lane.hit, seconds(beat), lane.gain * (c == 'x' ? 1.0 : 0.55), 0.0);
            }
        }
    }
}

Wave Composer::compose()
{
    // The length comes from the beats alone, so the loop point falls on a bar line: 32 beats at
    // 120 bpm last 16 s, or 705600 frames. Tails of the last notes do not lengthen it.
    const auto frames = static_cast<size_t>(std::llround(beats() * 60.0 / m_style.bpm * kRate));
    Wave wave(2, kRate, frames, true);
    playLead(wave, melody());
    playHarmony(wave);
    playDrums(wave);
    // Reverb works on the finished mix, so the parts share one room. Normalising comes last
    // because the reverb changes the levels.
    Reverb(0.75, 0.35).apply(wave, m_style.reverb);
    wave.normalise(1.0);
    return wave;
}
