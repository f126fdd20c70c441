// The fixed class list and key layout of a join-free puzzle.
#include "tools/solver/FlatSearch.h"

#include <algorithm>
#include <immintrin.h>

namespace tacklo::detail {
namespace {

// Turns a puzzle into tables of 64-bit boards in which a piece is known by its anchor, the
// lowest-numbered cell it covers. buildFlatLayout groups pieces of equal shape and kind into
// classes, gives each class a field of the key, and works out its legal steps and goal anchors.
// classMovesOf then recasts a class's steps as shift counts, one column per direction. The move
// tests read those tables with the current anchors and empty cells to find what can move;
// chooseMoveTest picks the AVX2 or the scalar one, which give the same results.
struct Shape {
    std::vector<int> rows, cols;  // relative to the first cell
    int kind = 0;
    bool operator==(const Shape&) const = default;
};

// Whether the shape with its first cell at (row, col) lies on the board.
bool placementFits(const FlatLayout& l, const Shape& s, int row, int col) {
    // Row and column are checked apart because a cell index alone would wrap: on a board 5 wide,
    // one step right of cell 4 is cell 5, the start of the next row.
    for (size_t j = 0; j < s.rows.size(); ++j) {
        const int r = row + s.rows[j], c = col + s.cols[j];
        if (r < 0 || c < 0 || r >= l.height || c >= l.width) return false;
    }
    return true;
}

// Bits needed to number that many values from 0, at least one: 35 values take 6 bits, 64 also take
// 6, and 1 takes 1.
int bitsFor(int values) {
    int b = 1;
    while ((1 << b) < values) ++b;
    return b;
}

// Directions are left, right, down and up, in that order, in every table indexed by d. Offsets are
// cell indices relative to the anchor; the anchor is the piece's lowest cell, so none is negative
// and the shift into the mask is defined.
void fillMoves(FlatLayout& l, const Shape& s, FlatClass& fc) {
    const int dr[4] = {0, 0, 1, -1}, dc[4] = {-1, 1, 0, 0};
    for (size_t j = 0; j < s.rows.size(); ++j) {
        const int o = s.rows[j] * l.width + s.cols[j];
        fc.offsets.push(o);
        fc.mask |= 1ull << o;
    }
    for (int d = 0; d < 4; ++d) {
        for (size_t j = 0; j < s.rows.size(); ++j) {
            bool inside = false;
            for (size_t k = 0; k < s.rows.size(); ++k) {
                inside = inside || (s.rows[k] == s.rows[j] + dr[d] && s.cols[k] == s.cols[j] + dc[d]);
            }
            // Only cells the piece does not already cover must be empty for a step. For a flat
            // two-cell piece on a board 5 wide these are -1 to the left, 2 to the right, and 5 and
            // 6 downwards.
            if (!inside) fc.lead[d].push((s.rows[j] + dr[d]) * l.width + s.cols[j] + dc[d]);
        }
        for (int a = 0; a < l.cells; ++a) {
            const int r = a / l.width, c = a % l.width;
            // Both the start and the end of the step must lie on the board. This also keeps out
            // the anchors for which an entered cell's index would wrap into a neighbouring row.
            if (placementFits(l, s, r, c) && placementFits(l, s, r + dr[d], c + dc[d])) fc.valid[d] |= 1ull << a;
        }
    }
}

// Both tests gather the live bits of 16 classes at a time in a register and store them once: a
// store per class to an indexed word would wait on the one before.
inline int classesEnd(int classes, int word) { return std::min(classes, 16 * (word + 1)); }

// For each class and direction, movable gets the anchors that can step and live gets one bit
// telling whether there are any. Class c, direction d has bit 4 * (c % 16) + d of word c / 16, so
// class 17 moving down is bit 6 of word 1.
void testMovesScalar(const ClassMoves* moves, int classes, const uint64_t* anchors, uint64_t empty,
                     SkipBoards skip, uint64_t* movable, uint64_t* live) {
    for (int word = 0; 16 * word < classes; ++word) {
        uint64_t bits = 0;
        for (int c = 16 * word; c < classesEnd(classes, word); ++c) {
            const ClassMoves& cm = moves[c];
            for (int d = 0; d < 4; ++d) {
                uint64_t m = anchors[c] & cm.valid[d];
                // The shifts bring the entered cell's bit onto the anchor: for offset 5, bit a of
                // empty >> 5 is cell a + 5. One of the two counts is always zero, and padding rows
                // are all ones so that they rule nothing out.
                for (int l = 0; l < cm.leads; ++l) m &= ((empty << cm.shiftLeft[l][d]) >> cm.shiftRight[l][d]) | cm.pad[l][d];
                // A step is also dropped when its first entered cell is set in this direction's
                // skip board.
                m &= ~((skip.board(d) << cm.shiftLeft[0][d]) >> cm.shiftRight[0][d]);
                movable[4 * c + d] = m;
                bits |= static_cast<uint64_t>(m != 0) << (4 * (c & 15) + d);
            }
        }
        live[word] = bits;
    }
}

// This load requires 32-byte alignment, so the rows of ClassMoves must keep it.
#define TACKLO_ROW(r) _mm256_load_si256(reinterpret_cast<const __m256i*>((r).data()))

// The same with AVX2's per-lane shifts: one class's four directions in one register.
__attribute__((target("avx2"))) void testMovesAvx2(const ClassMoves* moves, int classes, const uint64_t* anchors,
                                                    uint64_t empty, SkipBoards skip, uint64_t* movable,
                                                    uint64_t* live) {
    const __m256i e = _mm256_set1_epi64x(static_cast<long long>(empty));
    // Row 0 sees the empty cells less the skipped ones: shifting that once tests both, as a cell
    // shifted in from off the board is neither.
    const __m256i skipped =
        skip.narrow ? _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(skip.words)))
                    : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(skip.words));
    const __m256i e0 = _mm256_andnot_si256(skipped, e);
    const __m256i zero = _mm256_setzero_si256();
    for (int word = 0; 16 * word < classes; ++word) {
        // The bits of the directions in which nothing moves, inverted once at the end.
        uint64_t stuck = 0;
        int at = 0;
        const int end = classesEnd(classes, word);
        for (int c = 16 * word; c < end; ++c, at += 4) {
            const ClassMoves& cm = moves[c];
            // Every move enters a cell, so row 0 is never padding; rows 0 and 1 are tested without
            // a loop, as most classes have no more (row 1 is padding for one-cell leads).
            __m256i m = _mm256_and_si256(_mm256_set1_epi64x(static_cast<long long>(anchors[c])), TACKLO_ROW(cm.valid));
            m = _mm256_and_si256(m, _mm256_srlv_epi64(_mm256_sllv_epi64(e0, TACKLO_ROW(cm.shiftLeft[0])), TACKLO_ROW(cm.shiftRight[0])));
            const __m256i entered1 =
                _mm256_srlv_epi64(_mm256_sllv_epi64(e, TACKLO_ROW(cm.shiftLeft[1])), TACKLO_ROW(cm.shiftRight[1]));
            m = _mm256_and_si256(m, _mm256_or_si256(entered1, TACKLO_ROW(cm.pad[1])));
            for (int l = 2; l < cm.leads; ++l) {
                const __m256i entered =
                    _mm256_srlv_epi64(_mm256_sllv_epi64(e, TACKLO_ROW(cm.shiftLeft[l])), TACKLO_ROW(cm.shiftRight[l]));
                m = _mm256_and_si256(m, _mm256_or_si256(entered, TACKLO_ROW(cm.pad[l])));
            }
            // An aligned store: movable must start on a 32-byte boundary, and four words per class
            // then keep every later store on one.
            _mm256_store_si256(reinterpret_cast<__m256i*>(movable + 4 * c), m);
            stuck |= static_cast<uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(m, zero)))) << at;
        }
        // Keeps only the bits of classes that exist: three classes in the last word leave at = 12
        // and a mask of 0xfff. A full word is handled apart because shifting by 64 is undefined.
        live[word] = ~stuck & (at == 64 ? ~0ull : (1ull << at) - 1);
    }
}

#undef TACKLO_ROW

}  // namespace

MoveTest scalarMoveTest() { return testMovesScalar; }

// Null when the processor lacks AVX2, so a caller must check before using it.
MoveTest vectorMoveTest() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? testMovesAvx2 : nullptr;
}

MoveTest chooseMoveTest() {
    const MoveTest vector = vectorMoveTest();
    return vector ? vector : scalarMoveTest();
}

ClassMoves classMovesOf(const FlatClass& c) {
    ClassMoves cm;
    for (int d = 0; d < 4; ++d) {
        const OffsetList& lead = c.lead[d];
        cm.valid[d] = c.valid[d];
        cm.leads = std::max(cm.leads, lead.count);
        // Rows beyond a direction's own leads are filled too, since the AVX2 test reads row 1
        // whatever the count, and leads is the largest count of the four directions.
        for (int l = 0; l < OffsetList::kMax; ++l) {
            const int o = l < lead.count ? lead.at[l] : 0;
            cm.shiftLeft[l][d] = o < 0 ? static_cast<uint64_t>(-o) : 0;
            cm.shiftRight[l][d] = o > 0 ? static_cast<uint64_t>(o) : 0;
            cm.pad[l][d] = l < lead.count ? 0 : ~0ull;
        }
    }
    return cm;
}

// False when the board has more than 64 cells or a piece has more than OffsetList::kMax; in the
// second case l is already partly filled and must not be used.
bool buildFlatLayout(const Puzzle& p, FlatLayout& l) {
    if (p.cellCount() > 64) return false;
    l = FlatLayout{};
    l.width = p.width;
    l.height = p.height;
    l.cells = p.cellCount();
    l.all = l.cells == 64 ? ~0ull : (1ull << l.cells) - 1;
    l.pieceClass.fill(-1);
    std::array<uint64_t, Puzzle::kMaxPiece + 1> cells{};
    for (int i = 0; i < l.cells; ++i) {
        if (p.cells[i] != 0 && p.cells[i] != Puzzle::kWall) cells[p.cells[i]] |= 1ull << i;
    }
    std::vector<Shape> shapes;
    std::vector<int> counts;
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        if (!cells[piece]) continue;
        if (__builtin_popcountll(cells[piece]) > OffsetList::kMax) return false;
        Shape s;
        s.kind = kindOf(p, piece);
        const int a = lowBit(cells[piece]);
        for (uint64_t b = cells[piece]; b; b &= b - 1) {
            const int i = lowBit(b);
            s.rows.push_back(i / l.width - a / l.width);
            s.cols.push_back(i % l.width - a % l.width);
        }
        // Pieces that match in shape and kind share a class, so swapping two of them does not make
        // a new position.
        size_t c = 0;
        while (c < shapes.size() && !(shapes[c] == s)) ++c;
        if (c == shapes.size()) {
            shapes.push_back(s);
            counts.push_back(0);
        }
        ++counts[c];
        l.pieceClass[piece] = static_cast<int>(c);
    }
    int pos = 0;
    for (size_t c = 0; c < shapes.size(); ++c) {
        FlatClass fc;
        fc.classId = static_cast<int>(c);
        fc.single = counts[c] == 1;
        // A lone piece needs just its anchor's number, while several need one bit per cell. On 35
        // cells that is 6 bits against 35.
        fc.fieldBits = fc.single ? bitsFor(l.cells) : l.cells;
        fc.fieldMask = fc.fieldBits == 64 ? ~0ull : (1ull << fc.fieldBits) - 1;
        fc.fieldPos = pos;
        pos += fc.fieldBits;
        fillMoves(l, shapes[c], fc);
        l.classes.push_back(fc);
        GroupClass info;
        info.rows = shapes[c].rows;
        info.cols = shapes[c].cols;
        info.kind = shapes[c].kind;
        l.info.push_back(info);
    }
    l.bits = pos;
    for (const TargetCell& t : p.targets) {
        if (t.piece == 0) {
            l.emptyReq |= 1ull << t.cell;
        } else if (l.pieceClass[t.piece] < 0) {
            // The target names a piece that is not on the board, so no sequence of moves can meet
            // it.
            l.unreachableTarget = true;
        }
    }
    for (int piece = 1; piece <= Puzzle::kMaxPiece; ++piece) {
        if (l.pieceClass[piece] < 0 || kindOf(p, piece) < GroupClass::kTargetBase) continue;
        uint64_t want = 0;
        for (const TargetCell& t : p.targets) {
            if (t.piece == piece) want |= 1ull << t.cell;
        }
        FlatClass& fc = l.classes[l.pieceClass[piece]];
        fc.target = true;
        for (int a = 0; a < l.cells; ++a) {
            // The fit test comes first because the shifted mask could otherwise wrap round a board
            // edge and seem to match. The piece may cover more than the wanted cells; with none
            // wanted, every placement that fits is a goal.
            if (placementFits(l, shapes[l.pieceClass[piece]], a / l.width, a % l.width) && ((fc.mask << a) & want) == want) {
                fc.goalAnchors |= 1ull << a;
            }
        }
    }
    return true;
}

}  // namespace tacklo::detail
