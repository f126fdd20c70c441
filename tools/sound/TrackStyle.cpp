// The seven music tracks: 0 is the menus' waltz, 1 to 6 play during puzzles.
#include "TrackStyle.h"

#include <array>
#include <cstddef>

namespace {

using T = Instrument::Timbre;
using H = Drums::Hit;
using S = TrackStyle;

const std::array<TrackStyle, 7> kTracks = {{
    // A gentle waltz for the menus: a singing saw over a harp.
    {"Serenade-Saw-Reprise2", 88, 3, 53, "1 6 4 5 1 6 2+ 5+", 2, 2, 0.0, T::Saw, 1, 0.97,
     S::Density::Calm, S::Comp::Waltz, T::Pluck, true, S::Bass::Waltz,
     {{H::Shaker, "....o...o...", 0.07}, {H::Kick, nullptr, 0}, {H::Snare, nullptr, 0}}, 0.8, 101},
    // The same singer, slower and in four, over an electric piano.
    {"Serenade-Saw3", 72, 4, 55, "1 3 6 4 2+ 5 1 5+", 1, 2, 0.0, T::Saw, 1, 0.97,
     S::Density::Calm, S::Comp::Arp8, T::EPiano, true, S::Bass::Root,
     {{H::Brush, "....x.......x...", 0.12}, {H::Kick, "x.........o.....", 0.25}, {H::Shaker, "..o...o...o...o.", 0.06}}, 0.7, 202},
    // Bright and marching: horns, plucked chords and a full kit.
    {"Success-At-Last!", 118, 4, 60, "1 5 6 4 1 5 4 5", 1, 3, 0.0, T::Brass, 0, 0.85,
     S::Density::Normal, S::Comp::Arp16, T::Pluck, true, S::Bass::Eighths,
     {{H::Kick, "x.......x.o.....", 0.32}, {H::Snare, "....x.......x...", 0.2}, {H::HiHat, "o.x.o.x.o.x.o.x.", 0.11}}, 0.4, 303},
    // A flute over bells: calm, hopeful, steady.
    {"New-Beginning", 90, 4, 62, "1 4 6 5 1 4 2+ 5", 1, 3, 0.0, T::Flute, 0, 0.95,
     S::Density::Normal, S::Comp::Arp8, T::Bell, true, S::Bass::RootFifth,
     {{H::Kick, "x.......o.......", 0.3}, {H::Shaker, "o.x.o.x.o.x.o.x.", 0.1}, {H::Snare, nullptr, 0}}, 0.6, 404},
    // Steel pan and marimba on a beach.
    {"Aquatic-Holiday", 104, 4, 63, "1 4 1 5 6 4 2 5", 1, 3, 0.0, T::SteelDrum, 0, 0.8,
     S::Density::Busy, S::Comp::Arp16, T::Marimba, true, S::Bass::RootFifth,
     {{H::Bongo, "x..o..x...x.o...", 0.15}, {H::Shaker, "o.x.o.x.o.x.o.x.", 0.09}, {H::Kick, "x.......x.......", 0.25}}, 0.6, 505},
    // Slow and swinging: sevenths on an electric piano, a walking bass, brushes, a low reed.
    {"Warm-Fudge", 76, 4, 58, "2+ 5+ 1+ 6+ 2+ 5+ 3+ 6+", 1, 2, 0.3, T::Clarinet, 0, 0.9,
     S::Density::Normal, S::Comp::Stabs, T::EPiano, false, S::Bass::Walking,
     {{H::Brush, "x...x...x...x...", 0.1}, {H::HiHat, "....x.......x...", 0.05}, {H::Kick, "x.......x.......", 0.2}}, 0.5, 606},
    // A bouncy march for a silly outing: marimba tune, off-beat chords, woodblock.
    {"Funny-Trip", 132, 4, 57, "1 6 2 5 1 6 4 5", 1, 3, 0.0, T::Marimba, 1, 0.6,
     S::Density::Busy, S::Comp::Offbeat, T::Pluck, false, S::Bass::RootFifth,
     {{H::WoodBlock, "x...x...x...x.x.", 0.1}, {H::Kick, "x.......x.......", 0.3}, {H::Snare, "....o.......o...", 0.12}}, 0.35, 707},
}};

} // namespace

const TrackStyle* trackStyle(int number)
{
    if (number < 0 || number >= trackCount())
        return nullptr;
    return &kTracks[static_cast<size_t>(number)];
}

int trackCount()
{
    return static_cast<int>(kTracks.size());
}
