// Reading and drawing the text form of a puzzle.
#include "tools/solver/PuzzleText.h"

namespace tacklo {
namespace {

// Takes indexes from 0 and prints them from 1.
std::string where(size_t row, size_t col) {
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + ": ";
}

// Must pass before rows[0] is used for the width. The first row is compared with itself too, so
// its own length is checked as well. A bad row is reported at column 1, as the fault belongs to
// the whole row.
bool checkRect(const std::vector<std::string>& rows, const char* what, std::string& error) {
    if (rows.empty() || rows.size() > Puzzle::kMaxSide) {
        error = std::string(what) + " must have 1 to 11 rows";
        return false;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != rows[0].size() || rows[r].empty() || rows[r].size() > Puzzle::kMaxSide) {
            error = std::string(what) + " " + where(r, 0) + "every row must have the same 1 to 11 cells";
            return false;
        }
    }
    return true;
}

}  // namespace

// Expects 0, a wall or a piece from 1 to 26: piece 3 gives 'C', or 'c' when tacklo.
char pieceChar(int piece, bool tacklo) {
    if (piece == 0) return '.';
    if (piece == Puzzle::kWall) return '#';
    return static_cast<char>((tacklo ? 'a' : 'A') + piece - 1);
}

// Clears out first, so after a failure it holds only what was read up to the error. Tacklo flags
// come from the board alone.
bool puzzleFromDrawing(const std::vector<std::string>& board, const std::vector<std::string>& target, Puzzle& out,
                       std::string& error) {
    out = Puzzle{};
    if (!checkRect(board, "board", error) || !checkRect(target, "target", error)) return false;
    if (target.size() != board.size() || target[0].size() != board[0].size()) {
        error = "target must be the size of the board";
        return false;
    }
    out.height = static_cast<int>(board.size());
    out.width = static_cast<int>(board[0].size());
    std::array<int, Puzzle::kMaxPiece + 1> kind{};  // 0 unseen, 1 plain, 2 tacklo
    for (size_t r = 0; r < board.size(); ++r) {
        for (size_t c = 0; c < board[r].size(); ++c) {
            const char ch = board[r][c];
            uint8_t v = 0;
            if (ch == '#') {
                v = Puzzle::kWall;
            } else if (ch >= 'A' && ch <= 'Z') {
                v = static_cast<uint8_t>(ch - 'A' + 1);
            } else if (ch >= 'a' && ch <= 'z') {
                v = static_cast<uint8_t>(ch - 'a' + 1);
                out.tacklo[v] = true;
            } else if (ch != '.') {
                error = "board " + where(r, c) + "unknown cell '" + std::string(1, ch) + "'";
                return false;
            }
            // Walls stay out of this check because kind and tacklo have only 27 entries.
            if (v != 0 && v != Puzzle::kWall) {
                // The flag stays set once any cell of the piece was lower case, so the character
                // decides for this cell. With 'c' first and 'C' later, kind[3] is 2 and k is 1,
                // and the drawing is refused.
                const int k = out.tacklo[v] && ch >= 'a' ? 2 : 1;
                if (kind[v] != 0 && kind[v] != k) {
                    error = "board " + where(r, c) + "piece drawn both as plain and as tacklo";
                    return false;
                }
                kind[v] = k;
            }
            out.cells[r * out.width + c] = v;
        }
    }
    for (size_t r = 0; r < target.size(); ++r) {
        for (size_t c = 0; c < target[r].size(); ++c) {
            const char ch = target[r][c];
            // A '.' leaves the cell free, so this reader makes no target of piece 0.
            if (ch == '.') continue;
            if (ch < 'A' || ch > 'Z') {
                error = "target " + where(r, c) + "expected '.' or a piece letter A..Z";
                return false;
            }
            // Both drawings have the same size by now, so the board's width numbers target cells
            // too: at width 5, r = 2 and c = 1 give cell 11.
            out.targets.push_back({static_cast<uint8_t>(ch - 'A' + 1), static_cast<uint8_t>(r * out.width + c)});
        }
    }
    return true;
}

std::vector<std::string> drawBoard(const Puzzle& p) {
    std::vector<std::string> rows(p.height, std::string(p.width, '.'));
    for (int i = 0; i < p.cellCount(); ++i) {
        const uint8_t v = p.cells[i];
        // The wall test comes first to keep 31 from indexing the flags.
        rows[i / p.width][i % p.width] = pieceChar(v, v != Puzzle::kWall && p.tacklo[v]);
    }
    return rows;
}

// Pieces are drawn as capitals even when they are tacklo, because puzzleFromDrawing accepts only
// A..Z in a target.
std::vector<std::string> drawTarget(const Puzzle& p) {
    std::vector<std::string> rows(p.height, std::string(p.width, '.'));
    for (const TargetCell& t : p.targets) rows[t.cell / p.width][t.cell % p.width] = pieceChar(t.piece, false);
    return rows;
}

}  // namespace tacklo
