// Small puzzles in the catalogue's byte encoding, written as readable rows, and a catalogue that
// serves them to an engine in place of the compiled one.
//
// Board rows: '.' empty, '1'..'9' plain pieces 1..9, 'A'..'Q' plain pieces 10..26, and the
// catalogue's own letters for tacklo pieces ('f' = tacklo piece 2, 'g' = 3, ...). Target rows:
// '%' free, otherwise a board character. Solutions: "piece direction" pairs separated by spaces,
// with U, D, L, R for the stored (landscape) directions, e.g. "1R 1R 2U".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameState.h"
#include "engine/NewGameSettings.h"
#include "engine/data/Catalogue.h"

struct TFixturePuzzle {
    std::vector<std::string> m_board;
    std::vector<std::string> m_target;
    std::vector<std::string> m_solutions;
};

// The bytes of one puzzle, "!" included.
std::vector<unsigned char> encodePuzzle(const TFixturePuzzle& puzzle);
// Puzzles back to back, closed by "$".
std::vector<unsigned char> encodeTable(const std::vector<TFixturePuzzle>& puzzles);

// Owns the bytes and ratings that its view points at; keep it alive while an engine uses it.
class CFixtureCatalogue {
public:
    CFixtureCatalogue(std::vector<TFixturePuzzle> levels, std::vector<TFixturePuzzle> demo,
                      std::vector<TFixturePuzzle> tutorial, std::vector<double> ratings = {});

    [[nodiscard]] const TPuzzleCatalogue& view() const { return m_view; }

private:
    std::vector<unsigned char> m_levels;
    std::vector<unsigned char> m_demo;
    std::vector<unsigned char> m_tutorial;
    std::vector<double> m_ratings;
    TPuzzleCatalogue m_view{};
};

// A settings record with a fixed seed, so that colours and placements repeat from run to run.
CNewGameSettings settingsFor(int genre, int puzzleNumber, int portrait = 1, int playback = 0, int seed = 12345);

// A bare state holding these board rows, as a puzzle stands while it loads: identity group map,
// tacklo flags from the letters, no initial shapes yet, seven colours.
std::unique_ptr<CGameState> boardState(const std::vector<std::string>& rows, int puzzleNumber = 11, int seed = 99);
// The index of the shape with this name in KShapeName, or -1.
int shapeNamed(const char* name);

namespace fixtures {

// The first tutorial puzzle as the catalogue prints it: the target piece alone, five moves.
TFixturePuzzle tutorialOne();
// Tacklo pieces that join: f (2) right joins g (3) into an L; h (4) up joins j (6) into a bar of
// three. Stored solutions: "1R 1R" and "2R 1R 1R" (the second forms the L). Landscape rows.
TFixturePuzzle joins();
// Like joins(), with eleven solutions; only the eleventh (not kept) forms the bar of three.
TFixturePuzzle joinsWithElevenSolutions();
// The tutorial board with three solutions of 5, 7 and 9 moves, for demonstrations.
TFixturePuzzle severalSolutions();
// The tutorial board without any stored solution.
TFixturePuzzle noSolution();
// Plain pieces of four shapes around the target, two of each bar met in descending key order
// (5 x 5, load unturned).
TFixturePuzzle plainShapes();
// A full 5 x 7 board with plain and tacklo pieces (load unturned, nothing can move).
TFixturePuzzle fullBoard();
// A 5 x 7 board with 14 pieces and fifteen long solutions: the heaviest load we have.
TFixturePuzzle largest();

}  // namespace fixtures
