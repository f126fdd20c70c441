// Encodes the readable fixture puzzles into the catalogue's bytes.
#include "PuzzleFixtures.h"

#include "engine/data/ShapeTables.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Turns puzzles drawn as strings into catalogue bytes, and builds a bare game state straight from
// a drawing. Characters pass through cellByte and directionByte, encodePuzzle lays out one puzzle,
// encodeTable joins several, and CFixtureCatalogue keeps three such tables alive behind its view.
// Digits and the capitals A to Q become plain pieces 1 to 26, while a tacklo letter's own code is
// 100 plus its piece number, so f, code 102, is piece 2.
unsigned char cellByte(char c) {
    if (c == '.') {
        return 0;
    }
    if (c >= '1' && c <= '9') {
        return static_cast<unsigned char>(c - '0');
    }
    if (c >= 'A' && c <= 'Q') {
        return static_cast<unsigned char>(c - 'A' + 10);
    }
    return static_cast<unsigned char>(c);  // '%' and the tacklo letters are their own bytes
}

// Aborts on an unknown letter, so a typing slip in a fixture stops the test program instead of
// encoding a wrong move.
unsigned char directionByte(char d) {
    switch (d) {
    case 'D': return 0x1b;
    case 'U': return 0x1c;
    case 'L': return 0x1d;
    case 'R': return 0x1e;
    default: std::abort();
    }
}

void appendRows(std::vector<unsigned char>& out, const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        for (char c : row) {
            out.push_back(cellByte(c));
        }
        out.push_back(' ');
    }
}

std::string repeat(const std::string& pairs, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += pairs;
    }
    return out;
}

const std::vector<std::string> kTutorialBoard = {".....", ".....", "11...", "11..."};
const std::vector<std::string> kTutorialTarget = {"%%%11", "%%%11", "%%%%%", "%%%%%"};

const std::vector<std::string> kJoinsBoard = {"11....", "11...j", ".....j", "f.g...", "..g..h"};
const std::vector<std::string> kJoinsTarget = {"%%11%%", "%%11%%", "%%%%%%", "%%%%%%", "%%%%%%"};

}  // namespace

// A puzzle without solutions gets its closing '!' straight after the second 0x22, as '#' is
// written once per solution.
std::vector<unsigned char> encodePuzzle(const TFixturePuzzle& puzzle) {
    std::vector<unsigned char> out;
    appendRows(out, puzzle.m_board);
    out.push_back(0x22);
    appendRows(out, puzzle.m_target);
    out.push_back(0x22);
    for (const std::string& solution : puzzle.m_solutions) {
        out.push_back('#');
        // The ++i in the body and the one in the header together step past a pair: in "1U 1R" the
        // pairs start at 0 and 3 and give 01 1c 01 1e. With the bound written as i + 1 < size, an
        // empty string ends at once, where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < solution.size(); ++i) {
            if (solution[i] == ' ') {
                continue;
            }
            // Moves name a tacklo piece by its plain number, so this byte is 2 where the board
            // holds 102.
            out.push_back(cellByte(solution[i]));
            out.push_back(directionByte(solution[i + 1]));
            ++i;
        }
    }
    out.push_back('!');
    return out;
}

std::vector<unsigned char> encodeTable(const std::vector<TFixturePuzzle>& puzzles) {
    std::vector<unsigned char> out;
    for (const TFixturePuzzle& puzzle : puzzles) {
        const std::vector<unsigned char> bytes = encodePuzzle(puzzle);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    out.push_back('$');
    return out;
}

CFixtureCatalogue::CFixtureCatalogue(std::vector<TFixturePuzzle> levels, std::vector<TFixturePuzzle> demo,
                                     std::vector<TFixturePuzzle> tutorial, std::vector<double> ratings)
    : m_levels(encodeTable(levels)), m_demo(encodeTable(demo)), m_tutorial(encodeTable(tutorial)),
      m_ratings(std::move(ratings)) {
    if (m_ratings.empty()) {
        m_ratings.push_back(0.0);  // keeps the pointer valid; the count below stays 0
        m_view.m_ratingCount = 0;
    } else {
        m_view.m_ratingCount = static_cast<int>(m_ratings.size());
    }
    // The view only points into the member vectors, so they must be filled before this and not
    // resized later, or its pointers would dangle.
    m_view.m_levels = {m_levels.data(), static_cast<int>(m_levels.size())};
    m_view.m_demo = {m_demo.data(), static_cast<int>(m_demo.size())};
    m_view.m_tutorial = {m_tutorial.data(), static_cast<int>(m_tutorial.size())};
    m_view.m_ratings = m_ratings.data();
}

CNewGameSettings settingsFor(int genre, int puzzleNumber, int portrait, int playback, int seed) {
    CNewGameSettings settings;
    settings.seed = seed;
    settings.genre = genre;
    settings.puzzleNumber = puzzleNumber;
    settings.portrait = portrait;
    settings.playback = playback;
    return settings;
}

// Goes round the byte tables and the engine's loading. Each row must be at least as long as the
// first, whose length sets the width.
std::unique_ptr<CGameState> boardState(const std::vector<std::string>& rows, int puzzleNumber, int seed) {
    auto state = std::make_unique<CGameState>();
    // Wipes whatever the constructor set, so it has to come before all the assignments below, the
    // random seed included.
    std::memset(static_cast<void*>(state.get()), 0, sizeof(CGameState));
    // Cells start as outside and the drawing lands one row down and one column right, which leaves
    // row 0 and column 0 as a border.
    std::memset(state->m_board, kCellOutside, sizeof state->m_board);
    // Each piece starts as its own group, so tacklo pieces that touch in the drawing are not
    // joined here.
    for (int p = 0; p < kPieceSlots; ++p) {
        state->m_groupMap[p] = static_cast<std::uint8_t>(p);
    }
    state->m_height = static_cast<int>(rows.size());
    state->m_width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (int r = 0; r < state->m_height; ++r) {
        for (int c = 0; c < state->m_width; ++c) {
            unsigned char b = cellByte(rows[r][c]);
            if (b > 100) {
                b = static_cast<unsigned char>(b - 100);
                state->m_tacklo[b] = state->m_tackloAtLoad[b] = 1;
            }
            state->m_board[(r + 1) * kGridStride + c + 1] = b;
        }
    }
    state->m_colourCount = 7;
    state->m_puzzleNumber = puzzleNumber;
    state->m_random.Ra_SetRandomSeed(static_cast<std::uint32_t>(seed));
    return state;
}

// Gives the index of the exact name, or -1 if there is none, so check the result before indexing
// with it.
int shapeNamed(const char* name) {
    for (int s = 0; s < KShapeCount; ++s) {
        if (std::strcmp(KShapeName[s], name) == 0) {
            return s;
        }
    }
    return -1;
}

namespace fixtures {

TFixturePuzzle tutorialOne() {
    return {kTutorialBoard, kTutorialTarget, {"1U 1R 1R 1U 1R"}};
}

// The second solution first moves tacklo piece 2 (f) beside piece 3 (g); the first leaves both
// alone.
TFixturePuzzle joins() {
    return {kJoinsBoard, kJoinsTarget, {"1R 1R", "2R 1R 1R"}};
}

TFixturePuzzle joinsWithElevenSolutions() {
    TFixturePuzzle puzzle{kJoinsBoard, kJoinsTarget, {}};
    // Piece 1 steps right and back 0 to 9 times before the same finish, giving ten solutions of 2
    // to 20 moves.
    for (int detours = 0; detours < 10; ++detours) {
        puzzle.m_solutions.push_back(repeat("1R 1L ", detours) + "1R 1R");
    }
    // The eleventh differs in kind: it lifts piece 4 (h) until it touches piece 6 (j).
    puzzle.m_solutions.push_back("4U 1R 1R");
    return puzzle;
}

// The same five-move route with none, one or two there-and-back detours in front, so 5, 7 and 9
// moves.
TFixturePuzzle severalSolutions() {
    return {kTutorialBoard, kTutorialTarget,
            {"1U 1R 1R 1U 1R", "1U 1D 1U 1R 1R 1U 1R", "1R 1L 1R 1L 1U 1R 1R 1U 1R"}};
}

TFixturePuzzle noSolution() {
    return {kTutorialBoard, kTutorialTarget, {}};
}

TFixturePuzzle plainShapes() {
    return {{"1133.", "1122.", "54666", "54...", "....."},
            {"%%%%%", "%%%%%", "%%%%%", "%%%11", "%%%11"},
            {}};
}

// No cell is empty, and the pieces run from 1 to 13 without a gap, with k, p and q as tacklo
// pieces 7, 12 and 13.
TFixturePuzzle fullBoard() {
    return {{"11222k3", "11452k3", "66458pp", "9A488pp", "9AABBqq"},
            {"%%%%%11", "%%%%%11", "%%%%%%%", "%%%%%%%", "%%%%%%%"},
            {}};
}

TFixturePuzzle largest() {
    TFixturePuzzle puzzle{{"22334Es", "11.....", "11.....", "6778899", "6ABBCCt"},
                          {"%%%%%%%", "%%%%%11", "%%%%%11", "%%%%%%%", "%%%%%%%"},
                          {}};
    // Solution j has 3 * j detours of two moves, then five moves to the target: 5 moves for j = 0
    // and 89 for j = 14. Each detour undoes itself, so the last five always start from the drawn
    // board.
    for (int j = 0; j < 15; ++j) {
        std::string solution;
        for (int d = 0; d < 3 * j; ++d) {
            solution += d % 2 == 0 ? "1R 1L " : "4D 4U ";
        }
        puzzle.m_solutions.push_back(solution + "1R 1R 1R 1R 1R");
    }
    return puzzle;
}

}  // namespace fixtures
