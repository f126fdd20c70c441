// Fixture puzzles for the level-definitions tests, each with the upright picture the picker
// should receive, and the comparison of an entry against such a picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "EntryDecoder.h"
#include "PuzzleFixtures.h"

// How the cells of one piece should look. kAnyColour: some colour of the play screen's palette,
// the same on every cell of the piece (tacklo colours come from the seeded generator, and a
// fixture that tests tile codes need not spell out the colour rules).
struct PieceLook {
    int m_colour;
    bool m_tacklo;
};
constexpr int kAnyColour = -1;

// An upright board as the entry should hold it: which piece covers each cell ('_' none), the
// tile code of each cell (the shape table's own characters, '_' none), and each piece's look.
struct UprightPicture {
    std::vector<std::string> m_pieces;
    std::vector<std::string> m_codes;
    std::map<char, PieceLook> m_looks;
};

namespace leveldefs {

// Landscape 4 x 5 with the target piece, a bar of three, an L of three, a single block and a
// tacklo domino, and a solution that moves two of them; numbered 11 in the catalogue below
// so that no colours are reserved.
TFixturePuzzle mixed();
UprightPicture mixedPicture();
// The first tutorial puzzle: the target piece alone, bottom left once upright.
UprightPicture tutorialPicture();
// fixtures::fullBoard() upright: every one of the 5 x 7 cells covered.
UprightPicture fullBoardPicture();

// Levels 1..10 the tutorial puzzle, 11 mixed(), 12 the full board; nothing beyond.
CFixtureCatalogue catalogue();
constexpr int kMixedNumber = 11;
constexpr int kFullBoardNumber = 12;
constexpr int kLastNumber = 12;

}  // namespace leveldefs

// Checks `actual` against the picture with gtest expectations; `what` names the case.
void expectPicture(const DecodedEntry& actual, const UprightPicture& picture, const std::string& what);
// True when every byte of the entry is zero.
bool isEmpty(const DecodedEntry& entry);
