// The synthesiser behind the music and effects: seamless wrap-around, click-free envelopes,
// a room that carries a loop's tail over its seam, tunes that stay in key, repeatable effects.
#include "Composer.h"
#include "EffectMaker.h"
#include "Envelope.h"
#include "Reverb.h"
#include "TrackStyle.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(Wave, LoopingWaveWrapsWritesAndOneShotDropsThem)
{
    struct Case {
        bool looping;
        long long frame;
        int expectAt;  // -1: the write lands nowhere
    };
    // The wave is ten frames long, so when looping, frame 12 lands on 2 and 25 goes round twice to
    // 5. Frame -1 must land on 9, which a bare C++ remainder would not give, as -1 % 10 is -1.
    const Case cases[] = {{true, 3, 3}, {true, 12, 2}, {true, -1, 9}, {true, 25, 5},
                          {false, 3, 3}, {false, 12, -1}, {false, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "looping " << c.looping << ", frame " << c.frame);
        Wave w(1, 100, 10, c.looping);
        w.add(c.frame, 0.5f);
        // Checking the whole wave also catches a second, stray write. An expectAt of -1 matches no
        // index, so every frame must then be zero.
        for (size_t i = 0; i < w.frames(); ++i)
            EXPECT_FLOAT_EQ(w.sample(i, 0), static_cast<int>(i) == c.expectAt ? 0.5f : 0.0f) << "frame " << i;
    }
}

TEST(Envelope, NeverJumpsEvenWhenReleasedBeforeTheAttackEnds)
{
    const Envelope env(0.1, 0.2, 0.6, 0.3);
    // A length of 0.02 is the early release in the test's name; the longer ones let go later in
    // the curve.
    for (double length : {0.02, 0.15, 1.0}) {
        SCOPED_TRACE(length);
        const double dt = 1.0 / 44100.0;
        double previous = env.at(0.0, length);
        EXPECT_EQ(previous, 0.0);
        double largest = 0.0;
        // Running 0.01 s past the end, about 441 samples, leaves previous holding a value from
        // after the release, which must be exactly zero.
        for (double t = dt; t < env.total(length) + 0.01; t += dt) {
            const double v = env.at(t, length);
            largest = std::max(largest, std::fabs(v - previous));
            previous = v;
        }
        EXPECT_EQ(previous, 0.0);
        // A jump of a thousandth of full scale per sample would already click.
        EXPECT_LT(largest, 1e-3);
    }
}

TEST(Reverb, CarriesTheTailOfALoopOverItsSeamButNotOfAOneShot)
{
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping);
        Wave w(2, 44100, 44100, looping);
        // A single click 2000 frames, about 45 ms, before the end: whatever rings on longer has to
        // cross the seam.
        w.add(44100 - 2000, 1.0f);
        Reverb(0.7, 0.5).apply(w, 1.0);
        double start = 0.0;
        // Absolute values keep positive and negative samples from cancelling out in the sum.
        for (size_t i = 0; i < 4000; ++i)
            start += std::fabs(w.sample(i, 0)) + std::fabs(w.sample(i, 1));
        if (looping)
            EXPECT_GT(start, 0.01);
        else
            EXPECT_EQ(start, 0.0);
    }
}

TEST(Composer, EveryTrackLastsAMinuteOrSoAndItsTuneStaysInKeyOnTheChords)
{
    for (int t = 0; t < trackCount(); ++t) {
        const TrackStyle& style = *trackStyle(t);
        SCOPED_TRACE(style.name);
        Composer composer(style);
        const double seconds = composer.beats() * 60.0 / style.bpm;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        std::set<int> key;
        // Pitches are compared modulo 12, so the octave does not matter: 60 and 72 both count as
        // 0.
        for (int s = 0; s < 7; ++s)
            key.insert(composer.pitchOfStep(s) % 12);
        const auto melody = composer.melody();
        ASSERT_FALSE(melody.empty());
        for (const Composer::Note& n : melody) {
            SCOPED_TRACE(::testing::Message() << "note at beat " << n.beat);
            EXPECT_TRUE(key.count(n.pitch % 12)) << "pitch " << n.pitch << " is outside the key";
            EXPECT_GE(n.beat, 0.0);
            EXPECT_LE(n.beat + n.length, composer.beats());
            const int bar = static_cast<int>(n.beat / style.beatsPerBar);
            // The cast drops the fraction: with four beats to a bar, beat 9.5 is in bar 2, which
            // starts at 8, so it is no downbeat, while beat 8 is. The comparison is exact, so a
            // beat off by a rounding error would skip the chord check.
            if (n.beat == bar * style.beatsPerBar) {
                std::set<int> chord;
                for (int s : composer.chordSteps(composer.chordAtBar(bar)))
                    chord.insert(composer.pitchOfStep(s) % 12);
                EXPECT_TRUE(chord.count(n.pitch % 12)) << "a downbeat off the chord";
            }
        }
    }
}

TEST(Composer, ATrackOfThreeSectionsRepeatsItsFirstTuneAtTheEnd)
{
    const TrackStyle& style = *trackStyle(2);
    // The comparison below cuts the tune into thirds, so it holds only while this track has three
    // sections.
    ASSERT_EQ(style.sections, 3);
    Composer composer(style);
    const auto melody = composer.melody();
    const double section = composer.beats() / 3.0;
    std::vector<std::pair<double, int>> first;
    std::vector<std::pair<double, int>> last;
    for (const Composer::Note& n : melody) {
        if (n.beat < section)
            first.emplace_back(n.beat, n.pitch);
        else if (n.beat >= 2.0 * section)
            last.emplace_back(n.beat - 2.0 * section, n.pitch);
    }
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, last);
}

TEST(EffectMaker, EveryEffectIsAudibleAndComesOutTheSameEveryTime)
{
    for (const std::string& name : EffectMaker::names()) {
        SCOPED_TRACE(name);
        const auto a = EffectMaker::make(name);
        const auto b = EffectMaker::make(name);
        ASSERT_TRUE(a && b);
        EXPECT_GT(a->frames(), 0u);
        EXPECT_GT(a->rms(), 0.01);
        EXPECT_LE(a->peak(), 1.0f);
        // Equal lengths are asserted first because the loop below uses a's frame count to index b
        // as well.
        ASSERT_EQ(a->frames(), b->frames());
        bool same = true;
        // Stops at the first difference, so a mismatch gives one failure instead of one per
        // sample.
        for (size_t i = 0; i < a->frames() && same; ++i)
            same = a->sample(i, 0) == b->sample(i, 0);
        EXPECT_TRUE(same) << "two renders differ";
    }
    EXPECT_FALSE(EffectMaker::make("no-such-effect"));
}

} // namespace
