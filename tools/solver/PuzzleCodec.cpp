// Reading and writing the catalogue's puzzle bytes. The reader accepts exactly what the loader
// would read sensibly and rejects the rest: ragged rows, unknown cell bytes, boards beyond the
// grid, truncated sections.
#include "tools/solver/PuzzleCodec.h"

namespace tacklo {
namespace {

// Piece and wall bytes are 0 to 26, 0x1f and 101 to 126, so these markers from 0x20 to 0x25 cannot
// be mistaken for one, nor for a move's key (1 to 26) or direction (0x1b to 0x1e). That gap lets
// the readers split the stream without lengths or escapes.
constexpr uint8_t kRowEnd = 0x20;
constexpr uint8_t kSectionEnd = 0x22;
constexpr uint8_t kSolutionStart = 0x23;
constexpr uint8_t kPuzzleEnd = 0x21;
constexpr uint8_t kTableEnd = 0x24;
constexpr uint8_t kFree = 0x25;
constexpr uint8_t kLetterBase = 100;

std::string at(size_t offset, const std::string& what) {
    return "byte " + std::to_string(offset) + ": " + what;
}

// Piece number of a cell byte, or -1 when the byte names no piece; letters mark tacklo pieces.
int pieceOf(uint8_t byte, bool& tacklo) {
    tacklo = false;
    // Byte 0 comes back as 0, the empty cell, so callers must test for a negative result and not
    // for zero. Bytes 27 to 30 fall through to -1.
    if (byte == Puzzle::kWall || byte <= Puzzle::kMaxPiece) return byte;
    // The lower bound is strict, so 100 is refused and the empty cell has no tacklo form; 103
    // gives piece 3 with the flag set.
    if (byte > kLetterBase && byte <= kLetterBase + Puzzle::kMaxPiece) {
        tacklo = true;
        return byte - kLetterBase;
    }
    return -1;
}

struct Grid {
    std::vector<std::vector<uint8_t>> rows;
};

// Reads rows of cell bytes ended by spaces until the section end; the target section may hold
// 0x1f bytes that the loader skips.
bool readSection(const uint8_t* bytes, size_t size, size_t& pos, bool skipWalls, Grid& grid,
                 std::string& error) {
    std::vector<uint8_t> row;
    while (pos < size) {
        const uint8_t b = bytes[pos++];
        if (b == kSectionEnd) {
            if (!row.empty()) {
                error = at(pos - 1, "row not closed by a space before the section end");
                return false;
            }
            // The end byte is already consumed, so pos stands on the first byte of the next
            // section.
            return true;
        }
        if (b == kRowEnd) {
            // Two spaces in a row store an empty row here; checkShape refuses it later for its
            // zero width.
            grid.rows.push_back(row);
            row.clear();
        } else if (!(skipWalls && b == Puzzle::kWall)) {
            // A skipped wall byte takes up no column: 0x25 0x1f 0x03 and a space make a row of two
            // cells, and that width is the one compared with the board.
            row.push_back(b);
        }
    }
    error = at(pos, "section not closed");
    return false;
}

// Must pass before fillBoard or fillTarget runs, because both call front() on the rows and index
// every row by the first one's width. It also limits a grid to 121 cells, which is the room in
// Puzzle::cells and lets a cell number fit in one byte.
bool checkShape(const Grid& grid, size_t offset, const char* name, std::string& error) {
    if (grid.rows.empty() || grid.rows.size() > Puzzle::kMaxSide) {
        error = at(offset, std::string(name) + " has " + std::to_string(grid.rows.size()) + " rows (1.." +
                               std::to_string(Puzzle::kMaxSide) + " allowed)");
        return false;
    }
    const size_t width = grid.rows.front().size();
    for (const auto& row : grid.rows) {
        if (row.size() != width || width == 0 || width > Puzzle::kMaxSide) {
            error = at(offset, std::string(name) + " rows are not all the same width 1.." +
                                   std::to_string(Puzzle::kMaxSide));
            return false;
        }
    }
    return true;
}

bool fillBoard(const Grid& grid, size_t offset, Puzzle& p, std::string& error) {
    p.height = static_cast<int>(grid.rows.size());
    p.width = static_cast<int>(grid.rows.front().size());
    for (int r = 0; r < p.height; ++r) {
        for (int c = 0; c < p.width; ++c) {
            bool tacklo = false;
            const int piece = pieceOf(grid.rows[r][c], tacklo);
            if (piece < 0) {
                error = at(offset, "board row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                                       ": byte " + std::to_string(grid.rows[r][c]) + " names no piece");
                return false;
            }
            p.cells[r * p.width + c] = static_cast<uint8_t>(piece);
            // One letter byte is enough to flag the piece for the whole board. pieceOf returns a
            // wall with the flag off, so 31 does not index the 27 flags.
            if (tacklo) p.tacklo[piece] = true;
        }
    }
    return true;
}

bool fillTarget(const Grid& grid, size_t offset, Puzzle& p, std::string& error) {
    if (static_cast<int>(grid.rows.size()) != p.height ||
        static_cast<int>(grid.rows.front().size()) != p.width) {
        error = at(offset, "target is not the size of the board");
        return false;
    }
    for (int r = 0; r < p.height; ++r) {
        for (int c = 0; c < p.width; ++c) {
            const uint8_t b = grid.rows[r][c];
            // A free cell makes no target, whereas byte 0 goes on to make a target of piece 0,
            // which asks for the cell to be empty.
            if (b == kFree) continue;
            bool tacklo = false;
            const int piece = pieceOf(b, tacklo);
            if (piece < 0 || piece == Puzzle::kWall) {
                error = at(offset, "target row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                                       ": byte " + std::to_string(b) + " names no piece");
                return false;
            }
            if (tacklo) p.tacklo[piece] = true;
            p.targets.push_back({static_cast<uint8_t>(piece), static_cast<uint8_t>(r * p.width + c)});
        }
    }
    return true;
}

// Leaves pos just after the closing ! on success. A ! straight away means no solutions, and a #
// followed directly by # or ! stores an empty one.
bool readSolutions(const uint8_t* bytes, size_t size, size_t& pos, std::vector<Solution>& out,
                   std::string& error) {
    while (pos < size) {
        const uint8_t b = bytes[pos];
        if (b == kPuzzleEnd) {
            ++pos;
            return true;
        }
        if (b != kSolutionStart) {
            error = at(pos, "expected a solution (#) or the puzzle end (!)");
            return false;
        }
        ++pos;
        Solution& s = out.emplace_back();
        while (pos < size && bytes[pos] != kSolutionStart && bytes[pos] != kPuzzleEnd) {
            // A lone last byte has no direction to pair with, and reading one would run past the
            // end. The outer loop then refuses that byte, since it is neither # nor !.
            if (pos + 1 >= size) break;
            Dir dir;
            // dir has no value until dirFromByte returns true, so it may only be used below this
            // test.
            if (bytes[pos] == 0 || bytes[pos] > Puzzle::kMaxPiece || !dirFromByte(bytes[pos + 1], dir)) {
                error = at(pos, "bad move pair " + std::to_string(bytes[pos]) + " " + std::to_string(bytes[pos + 1]));
                return false;
            }
            s.push_back({bytes[pos], dir});
            pos += 2;
        }
    }
    error = at(pos, "puzzle not closed by !");
    return false;
}

}  // namespace

uint8_t dirByte(Dir dir) {
    switch (dir) {
        case Dir::Down: return 0x1b;
        case Dir::Up: return 0x1c;
        case Dir::Left: return 0x1d;
        case Dir::Right: return 0x1e;
    }
    return 0;
}

// Leaves dir untouched when the byte is no direction. The 0 that dirByte falls back to is refused
// here too.
bool dirFromByte(uint8_t byte, Dir& dir) {
    switch (byte) {
        case 0x1b: dir = Dir::Down; return true;
        case 0x1c: dir = Dir::Up; return true;
        case 0x1d: dir = Dir::Left; return true;
        case 0x1e: dir = Dir::Right; return true;
        default: return false;
    }
}

// Each step relies on the one before: the shape check guards the fill, and the target is measured
// against the board's size. On failure out may be partly filled and consumed is not set.
bool decodePuzzle(const uint8_t* bytes, size_t size, EncodedPuzzle& out, size_t& consumed,
                  std::string& error) {
    out = EncodedPuzzle{};
    size_t pos = 0;
    Grid board, target;
    if (!readSection(bytes, size, pos, false, board, error) || !checkShape(board, 0, "board", error) ||
        !fillBoard(board, 0, out.puzzle, error)) {
        return false;
    }
    // Shape and cell errors of the target report this offset, the start of its section, and give
    // the row and column in the text.
    const size_t targetStart = pos;
    if (!readSection(bytes, size, pos, true, target, error) ||
        !checkShape(target, targetStart, "target", error) || !fillTarget(target, targetStart, out.puzzle, error) ||
        !readSolutions(bytes, size, pos, out.solutions, error)) {
        return false;
    }
    consumed = pos;
    return true;
}

// Appends without clearing, so repeated calls build up a table; the closing $ that decodeTable
// needs is left to the caller.
void encodePuzzle(const EncodedPuzzle& in, std::vector<uint8_t>& bytes) {
    const Puzzle& p = in.puzzle;
    for (int r = 0; r < p.height; ++r) {
        for (int c = 0; c < p.width; ++c) {
            const uint8_t v = p.at(r, c);
            // The wall test has to come before the lookup, as tacklo has 27 entries and a wall is
            // 31. Tacklo piece 3 is written as 103 and plain piece 3 as 3.
            const bool letter = v != 0 && v != Puzzle::kWall && p.tacklo[v];
            bytes.push_back(letter ? static_cast<uint8_t>(v + kLetterBase) : v);
        }
        bytes.push_back(kRowEnd);
    }
    bytes.push_back(kSectionEnd);
    // Starting from kFree keeps cells without a target apart from those with a target of piece 0,
    // which are written as 0. If two targets name the same cell, the later one wins.
    std::vector<uint8_t> target(p.cellCount(), kFree);
    for (const TargetCell& t : p.targets) {
        target[t.cell] = p.tacklo[t.piece] && t.piece != 0 ? static_cast<uint8_t>(t.piece + kLetterBase) : t.piece;
    }
    for (int r = 0; r < p.height; ++r) {
        bytes.insert(bytes.end(), target.begin() + r * p.width, target.begin() + (r + 1) * p.width);
        bytes.push_back(kRowEnd);
    }
    bytes.push_back(kSectionEnd);
    for (const Solution& s : in.solutions) {
        bytes.push_back(kSolutionStart);
        for (const Move& m : s) {
            bytes.push_back(m.key);
            bytes.push_back(dirByte(m.dir));
        }
    }
    bytes.push_back(kPuzzleEnd);
}

// Stops at the first $ and ignores what follows it. On failure out keeps the puzzles read before
// the bad one.
bool decodeTable(const uint8_t* bytes, size_t size, std::vector<EncodedPuzzle>& out, std::string& error) {
    out.clear();
    size_t pos = 0;
    while (pos < size && bytes[pos] != kTableEnd) {
        EncodedPuzzle p;
        size_t used = 0;
        if (!decodePuzzle(bytes + pos, size - pos, p, used, error)) {
            // The inner message counts bytes from the start of this puzzle, so "at offset 50, byte
            // 12" means byte 62 of the table.
            error = "puzzle " + std::to_string(out.size() + 1) + " at offset " + std::to_string(pos) + ", " + error;
            return false;
        }
        out.push_back(std::move(p));
        // A decoded puzzle has consumed at least its closing !, so used is above zero and the loop
        // moves on.
        pos += used;
    }
    if (pos >= size) {
        error = "table not closed by $";
        return false;
    }
    return true;
}

}  // namespace tacklo
