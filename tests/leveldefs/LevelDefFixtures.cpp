// The fixture puzzles of the level-definitions tests and their expected upright pictures.
#include "LevelDefFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The play screen's palette indices of the seven engine colours.
constexpr int kPalette[] = {6, 7, 0, 1, 4, 2, 3};

bool inPalette(int value) {
    return std::find(std::begin(kPalette), std::end(kPalette), value) != std::end(kPalette);
}

}  // namespace

namespace leveldefs {

TFixturePuzzle mixed() {
    return {{".4.ii", "..3.2", "11332", "11..2"},
            {"%%%11", "%%%11", "%%%%%", "%%%%%"},
            {"1U 4L 1U"}};
}

// Upright, the stored rows become columns read from the bottom: the mirror image across the
// anti-diagonal, not a quarter turn. Colours at puzzle 11: the bar prefers 2 (yellow), the L
// 5 (purple), a lone single block takes 1 (turquoise).
UprightPicture mixedPicture() {
    // Upright cell (r, c) is stored cell (3 - c, 4 - r): the top row 222i is the last stored
    // column, i222 downwards, read from the bottom. Engine colour n is kPalette[n - 1], so 2
    // becomes 7, 5 becomes 4 and 1 becomes 6.
    return {{"222i", "_3_i", "_33_", "11_4", "11__"},
            {",*.-", "_-_+", "_3._", "01_'", "/2__"},
            {{'1', {99, false}}, {'2', {7, false}}, {'3', {4, false}}, {'4', {6, false}},
             {'i', {kAnyColour, true}}}};
}

UprightPicture tutorialPicture() {
    return {{"____", "____", "____", "11__", "11__"},
            {"____", "____", "____", "01__", "/2__"},
            {{'1', {99, false}}}};
}

UprightPicture fullBoardPicture() {
    UprightPicture picture{{"qpp33", "qppkk", "B8822", "B8552", "A4442", "AA611", "99611"},
                           {"-01,.", "+/2,.", "-4.,5", "++,.)", "-,*.+", "3.-01", ",.+/2"},
                           {{'1', {99, false}}}};
    // Each letter used in the pieces needs a look, because expectPicture fetches it with at(),
    // which throws for a missing key.
    for (char plain : std::string("23456789AB")) {
        picture.m_looks[plain] = {kAnyColour, false};
    }
    for (char tacklo : std::string("kpq")) {
        picture.m_looks[tacklo] = {kAnyColour, true};
    }
    return picture;
}

CFixtureCatalogue catalogue() {
    // Ten copies take numbers 1 to 10, so the two pushed next become 11 and 12, as kMixedNumber
    // and kFullBoardNumber say.
    std::vector<TFixturePuzzle> levels(10, fixtures::tutorialOne());
    levels.push_back(mixed());
    levels.push_back(fixtures::fullBoard());
    return CFixtureCatalogue(levels, {}, {});
}

}  // namespace leveldefs

void expectPicture(const DecodedEntry& actual, const UprightPicture& picture, const std::string& what) {
    DecodedEntry expected;
    expected.height = static_cast<int>(picture.m_pieces.size());
    expected.width = static_cast<int>(picture.m_pieces[0].size());
    std::map<char, int> seen;
    for (int r = 0; r < expected.height; ++r) {
        for (int c = 0; c < expected.width; ++c) {
            const char piece = picture.m_pieces[r][c];
            // Uncovered cells keep their zeros, so the final comparison also fails on stray data
            // there.
            if (piece == '_') {
                continue;
            }
            // The step from row to row is 5 even on a narrower board: on one 4 wide, row 1 still
            // starts at index 5.
            const int i = 5 * r + c;
            const PieceLook look = picture.m_looks.at(piece);
            // The code is the character's own byte value: the target square 01 over /2 is stored
            // as 48, 49, 47, 50.
            expected.cells[i] = static_cast<std::uint8_t>(picture.m_codes[r][c]);
            expected.tacklo[i] = look.m_tacklo ? 1 : 0;
            expected.colours[i] = look.m_colour;
            if (look.m_colour == kAnyColour) {
                EXPECT_TRUE(inPalette(actual.colours[i])) << what << ": piece " << piece << " colour "
                                                          << actual.colours[i];
                // emplace leaves an existing entry alone, so first is the colour of the piece's
                // first cell.
                const int first = seen.emplace(piece, actual.colours[i]).first->second;
                EXPECT_EQ(actual.colours[i], first) << what << ": piece " << piece << " changes colour";
                // Already checked above, so the real colour is taken over to keep the final
                // comparison from failing on it.
                expected.colours[i] = actual.colours[i];
            }
        }
    }
    EXPECT_EQ(actual, expected) << what << "\nexpected\n" << expected << "actual\n" << actual;
}

bool isEmpty(const DecodedEntry& entry) {
    return entry == DecodedEntry{};
}
