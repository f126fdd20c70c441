// Helpers the tests of the play controls, completion, creatures and effects share on top of
// the play fixture: picking a catalogue puzzle by what the engine makes of it, following its
// stored solution with the finger, and pressing the level's own buttons.
#pragma once

#include "PlayFixture.h"

#include <functional>
#include <string>
#include <vector>

class Button;

class PlayExtrasFixture : public PlayFixture {
protected:
    // The audio follows the progress state's sound options, as start-up connects them.
    void SetUp() override;
    // The first level of the difficulty (normal list) whose freshly loaded engine state passes
    // the test; -1 when none does. Leaves the engine loaded with that level.
    [[nodiscard]] static int findLevel(int difficulty, const std::function<bool(const CGameState&)>& wanted);
    // The first stored solution as loaded, before any hint reorders the solutions.
    [[nodiscard]] static std::vector<CGameSpecificMove> firstSolution();
    // Plays these moves with the finger, one cell each.
    void playMoves(const std::vector<CGameSpecificMove>& moves, int from, int count);
    // Takes the butterfly off the level, as if it had never come.
    static void sendButterflyAway(Level& level);
    // A press and release on the button's centre.
    void press(const Button* button);
    // Whether the first stored solution, before its solving move, at some point frees every
    // cell that the group with this key covers now. The live state is left as it was.
    [[nodiscard]] static bool solutionFreesGroup(int key);
    // Moves that free the cell (1-based) from every piece without solving the puzzle: the
    // first stored solution's moves up to the point where they free it, or else the fewest
    // moves a breadth-first search on a copy of the engine's state finds; empty when the cell
    // is free or cannot be freed within `depth` moves. The live state is left as it was.
    [[nodiscard]] static std::vector<CGameSpecificMove> movesToUncover(int column, int row, int depth = 10);
    // The voice lines among the effects recorded since the last take, by their male number
    // (16..39) and whether the male or the female recording played.
    struct Voice {
        int number;
        bool male;
        bool operator==(const Voice&) const = default;
    };
    [[nodiscard]] std::vector<Voice> takeVoices();
};
