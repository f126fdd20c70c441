// What the game state knows about its own board: which shape each group has, what colour it is
// drawn in, where tacklo pieces have just met, and the draws that decide the butterfly.
#include "engine/GameState.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cstring>

#include "engine/NewGameSettings.h"
#include "engine/ShapeCatalogue.h"

namespace {

// The record with this key is passed over by both colouring passes and by finish(), so its colour
// may stay 0.
constexpr int kTargetKey = 1;
constexpr int kColourSlots = 32;     // colours 0..31; the game uses 1..7
constexpr int kClassSlots = 256;     // class numbers are scheme bytes or record numbers
// Columns 1 to 7 of a shape's row in KColourScheme give its class at each grouping level; column 0
// holds its preferred colour.
constexpr int kLevels = 7;

// Colours the puzzle number reserves (and the class limit) when a board has many plain shapes,
// indexed by puzzle number mod 11. A limit of 0 means "the colour count".
struct TPalette {
    // A reserved colour is one withheld from the board: run() copies these flags into m_taken, so
    // the passes treat it as already used.
    std::uint8_t m_reserved[kColourSlots];
    int m_limit;
};

// In every listed case the limit equals the number of colours from 1 to 7 left unreserved. Variant
// 3 reserves 2, 4, 6 and 7, which leaves 1, 3 and 5 and a limit of 3. Variants 0 and 10 take the
// default and return an all-zero palette, so nothing is reserved.
TPalette paletteFor(int variant) {
    TPalette palette{};
    auto reserve = [&palette](std::initializer_list<int> colours, int limit) {
        for (int c : colours) {
            palette.m_reserved[c] = 1;
        }
        palette.m_limit = limit;
    };
    switch (variant) {
    case 1: reserve({2, 4, 5, 6, 7}, 2); break;
    case 2:
    case 5: reserve({2, 3, 5, 6, 7}, 2); break;
    case 3: reserve({2, 4, 6, 7}, 3); break;
    case 4: reserve({1, 3, 4, 5, 7}, 2); break;
    case 6: reserve({1, 2, 3, 4, 6}, 2); break;
    case 7: reserve({1, 2, 4, 6}, 3); break;
    case 8: reserve({2, 3, 6, 7}, 3); break;
    case 9: reserve({1, 3, 5, 6, 7}, 2); break;
    default: break;
    }
    return palette;
}

// The cast matters because plain char may be signed: a scheme byte above 127 would turn negative,
// and callers use the result as an array index.
int schemeByte(int shape, int index) {
    return static_cast<unsigned char>(KColourScheme[shape][index]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colour assignment: a small pass object over one state's freshly classified records.

namespace {

// Built for one run over records that have a key, shape and tacklo flag. run() picks a grouping
// level, copies colours already known, then colours class by class: first by preference, then by
// the lowest free colour. A record's colour of 0 means "not coloured yet" throughout, which is how
// one step leaves work for the next. The clamp on the colour count keeps every colour index inside
// m_taken.
class CColourer {
public:
    explicit CColourer(CGameState& state)
        : m_state(state), m_count(state.m_shapeCount),
          m_colours(std::clamp(state.m_colourCount, 0, kColourSlots - 1)) {}

    void run() {
        TPalette palette{};
        int limit = m_colours;
        // Takes a palette only with five or more records and no special shape among them. Puzzle
        // 14, for example, gives 14 mod 11 = 3, so colours 2, 4, 6 and 7 are reserved and the
        // limit drops to 3.
        if (m_count >= 5 && m_state.m_plainShapes == 1) {
            palette = paletteFor(m_state.m_puzzleNumber % 11);
            if (palette.m_limit != 0) {
                limit = palette.m_limit;
            }
        }
        m_level = chooseLevel(limit);
        // Must come before the passes, since skipped() leaves alone a record that already has a
        // colour.
        inherit();
        std::copy(std::begin(palette.m_reserved), std::end(palette.m_reserved), m_taken);
        firstPass();
        secondPass();
        // Once initial shapes are recorded, a tacklo piece takes its colour from them in
        // inherit(); drawing again would replace that colour with a random one.
        if (m_state.m_initialShapeCount == 0) {
            colourTackloRecords();
        }
        finish();
    }

private:
    TShapeLocation& record(int i) { return m_state.m_shapes[i]; }
    bool isSingle(int i) const { return m_state.m_shapes[i].m_shape == KShapeSingle; }

    // Classes at one grouping level; level 1 has every record alone except the single blocks.
    int classCount(int level) const {
        bool seen[kClassSlots] = {};
        int classes = 0;
        int fresh = 0;
        bool anySingle = false;
        for (int i = 1; i <= m_count; ++i) {
            const TShapeLocation& r = m_state.m_shapes[i];
            // Singles share one class here, so three other shapes and two singles count as 3 + 1 =
            // 4.
            if (level == 1) {
                if (r.m_shape == KShapeSingle) {
                    anySingle = true;
                } else {
                    ++classes;
                }
                continue;
            }
            if (r.m_key == kTargetKey) {
                continue;
            }
            // Fresh classes count 1, 2, 3... and may land on a number a scheme class uses.
            int cls = schemeByte(r.m_shape, level);
            // A scheme byte of 0 means the shape shares its class with no other, so it gets a
            // fresh number. Bytes 0, 0 and 2 give classes 1, 2 and 2, counted as two.
            if (cls == 0) {
                cls = ++fresh;
            }
            if (!seen[cls]) {
                seen[cls] = true;
                ++classes;
            }
        }
        return level == 1 ? classes + (anySingle ? 1 : 0) : classes;
    }

    // Takes the lowest level whose classes fit the limit: with a limit of 2 and counts of 5, 3 and
    // 2, level 3 is chosen. If none fits, the last level is used anyway, and classes left without
    // a colour are settled in finish().
    int chooseLevel(int limit) const {
        for (int level = 1; level <= kLevels; ++level) {
            if (classCount(level) <= limit) {
                return level;
            }
        }
        return kLevels;
    }

    // After loading, every key keeps the colour its piece was first given.
    void inherit() {
        if (m_state.m_initialShapeCount == 0) {
            return;
        }
        for (int i = 1; i <= m_count; ++i) {
            TShapeLocation& r = record(i);
            for (int j = 1; j <= m_state.m_initialShapeCount; ++j) {
                // Matches by key and not by shape, so a piece keeps its colour even when its group
                // now classifies as a different shape. A key absent from the initial list stays at
                // 0 and goes on to the passes.
                if (m_state.m_initialShapes[j].m_key == r.m_key) {
                    r.m_colour = m_state.m_initialShapes[j].m_colour;
                    m_state.m_colour[r.m_key] = r.m_colour;
                    break;
                }
            }
        }
    }

    // A shape without a scheme class is keyed by its own record number, which sets it apart from
    // the other classless records.
    int classOf(int i) const {
        const int cls = schemeByte(m_state.m_shapes[i].m_shape, m_level);
        return cls != 0 ? cls : i;
    }

    bool skipped(int i) const {
        const TShapeLocation& r = m_state.m_shapes[i];
        return r.m_key == kTargetKey || r.m_tacklo != 0 || r.m_colour != 0;
    }

    // Writes the record and the per-key table together so that the two agree after either pass.
    void give(int i, int colour) {
        record(i).m_colour = colour;
        m_state.m_colour[record(i).m_key] = colour;
    }

    // Walks from the last record to the first, so when two classes prefer the same colour the
    // higher record number wins it. The loser stays at 0 for secondPass().
    void firstPass() {
        for (int i = m_count; i >= 1; --i) {
            if (skipped(i)) {
                continue;
            }
            if (m_level == 1 && isSingle(i)) {
                give(i, 1);
                // Keeps secondPass() from handing the singles' colour 1 to another shape.
                m_searchStart = 2;
                continue;
            }
            const int scheme = schemeByte(record(i).m_shape, m_level);
            // A preference above the colour count falls back to the highest colour: with 5
            // colours, a preference of 7 becomes 5. A preference of 0 gives colour 0, which still
            // counts as uncoloured, so secondPass() takes that record up.
            const int pref = std::min(m_colours, schemeByte(record(i).m_shape, 0));
            // A class member seen earlier in this pass has already fixed the colour, so this one
            // follows it whatever its own preference.
            if (scheme != 0 && m_classColour[scheme] != 0) {
                give(i, m_classColour[scheme]);
            } else if (pref >= 0 && !m_taken[pref]) {
                give(i, pref);
                m_taken[pref] = 1;
                m_classColour[classOf(i)] = pref;
            }
        }
    }

    // Has to follow the whole first pass: a record passed over there may belong to a class that
    // got its colour from a lower-numbered member, and here it picks that colour up.
    void secondPass() {
        for (int i = m_count; i >= 1; --i) {
            if (skipped(i) || (m_level == 1 && isSingle(i))) {
                continue;
            }
            const int cls = classOf(i);
            if (m_classColour[cls] != 0) {
                give(i, m_classColour[cls]);
                continue;
            }
            // Classes take the lowest free colours in turn; with 2, 4, 5, 6 and 7 taken, the first
            // gets 1 and the next 3. When none is free the record stays at 0.
            for (int c = m_searchStart; c <= m_colours; ++c) {
                if (!m_taken[c]) {
                    m_taken[c] = 1;
                    m_classColour[cls] = c;
                    give(i, c);
                    break;
                }
            }
        }
    }

    // Tacklo pieces get random colours, avoiding taken ones for a while and the colours of the
    // specially drawn shapes for longer, so that a piece that will join stands out.
    void colourTackloRecords() {
        const CShapeCatalogue& shapes = CShapeCatalogue::instance();
        // Collected before any random colour is given, so it holds only the colours that the
        // special shapes got from the earlier steps.
        std::uint8_t marked[kColourSlots] = {};
        for (int i = 1; i <= m_count; ++i) {
            const int colour = record(i).m_colour;
            if (shapes.isSpecial(record(i).m_shape) && colour >= 0 && colour < kColourSlots) {
                marked[colour] = 1;
            }
        }
        for (int i = 1; i <= m_count; ++i) {
            if (m_state.m_tacklo[record(i).m_key] == 0) {
                continue;
            }
            int tries = 1;
            int c = m_state.m_random.Ra_GenRandomNumber(6) + 1;
            // A merely taken colour is redrawn up to tries = 19 and a marked one up to tries = 99.
            // After that the last draw stands, so the loop ends even when every colour is in use.
            while ((tries <= 19 && m_taken[c]) || (marked[c] && tries <= 99)) {
                ++tries;
                c = m_state.m_random.Ra_GenRandomNumber(6) + 1;
            }
            m_taken[c] = 1;
            record(i).m_colour = c;
        }
    }

    // Brings each record except the target's into the drawable colours. 0 is left where the passes
    // ran out of colours; 8 can come from a colour count of 8, and such a record then shares
    // colour 7.
    void finish() {
        for (int i = 1; i <= m_count; ++i) {
            TShapeLocation& r = record(i);
            if (r.m_key == kTargetKey) {
                continue;
            }
            if (r.m_colour == 0) {
                r.m_colour = 1;
            } else if (r.m_colour == 8) {
                r.m_colour = 7;
            }
        }
    }

    CGameState& m_state;
    int m_count;
    int m_colours;
    int m_level = 1;
    int m_searchStart = 1;
    std::uint8_t m_taken[kColourSlots] = {};
    int m_classColour[kClassSlots] = {};
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Classification.

namespace {

// The board with every cell replaced by its key, padded with "outside" so that patterns laid
// near the edge need no bounds checks.
struct TKeyGrid {
    std::uint8_t m_cell[kPaddedBytes];
    int m_remaining[256];  // unclassified cells per key; only 1..26 occur in a sound state
};

void buildKeyGrid(const CGameStateSave& state, TKeyGrid& grid) {
    // Fills the padding and the playing area alike with "outside"; the loops below then overwrite
    // only the board's own rows and columns, at the wider stride.
    std::memset(grid.m_cell, kCellOutside, sizeof grid.m_cell);
    std::memset(grid.m_remaining, 0, sizeof grid.m_remaining);
    for (int r = 0; r < kGridStride; ++r) {
        for (int c = 0; c < kGridStride; ++c) {
            const std::uint8_t b = state.m_board[r * kGridStride + c];
            // Empty and outside pass through unchanged; a piece number becomes the key of its
            // group, so pieces joined into one group look like a single shape to fits().
            const std::uint8_t key = (b == kCellEmpty || b == kCellOutside) ? b : state.m_groupMap[b];
            grid.m_cell[r * kPaddedStride + c] = key;
            if (key != kCellEmpty && key != kCellOutside) {
                ++grid.m_remaining[key];
            }
        }
    }
}

int largestRemaining(const TKeyGrid& grid) {
    return *std::max_element(grid.m_remaining, grid.m_remaining + kPieceSlots);
}

// Checks only the shape's own cells. A group with more cells than the shape can match too, so the
// catalogue's order decides which shape such a group gets.
bool fits(const TKeyGrid& grid, const TShapeCells& shape, int origin, std::uint8_t key) {
    for (int i = 0; i < shape.m_cellCount; ++i) {
        if (grid.m_cell[origin + shape.m_offset[i]] != key) {
            return false;
        }
    }
    return true;
}

// Keys live only inside the playing area; the padding around it holds "outside".
void clearKey(TKeyGrid& grid, std::uint8_t key, int width, int height) {
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            std::uint8_t& cell = grid.m_cell[r * kPaddedStride + c];
            if (cell == key) {
                cell = kCellEmpty;
            }
        }
    }
    // With the count at zero the key no longer holds up largestRemaining(), which lets the search
    // skip big shapes and stop early.
    grid.m_remaining[key] = 0;
}

}  // namespace

// Rebuilds the shape records from the board: shapes are tried in catalogue order at every
// position, and the first that fits claims the whole group, so a key gets one record at most.
// Records start at 1; slot 0 is left alone because GetShape() returns it for a key without a
// record. Ordering and colouring follow once the list is complete.
void CGameState::ReClassifyShapesOnBoard(int) {
    for (int k = 0; k < kKeySlots; ++k) {
        // Keys no longer on the board must not keep the shape or colour of the previous
        // classification.
        m_shapeIndex[k] = kNoShape;
        m_colour[k] = 0;
    }
    m_shapeCount = 0;

    TKeyGrid grid;
    buildKeyGrid(*this, grid);
    const CShapeCatalogue& shapes = CShapeCatalogue::instance();
    int largest = largestRemaining(grid);
    for (int s = 0; s < shapes.count() && largest > 0; ++s) {
        const TShapeCells& shape = shapes.shape(s);
        // A shape larger than every unclassified group cannot fit anywhere.
        if (shape.m_cellCount > largest) {
            continue;
        }
        for (int r = 1; r <= m_height; ++r) {
            for (int c = 1; c <= m_width; ++c) {
                const int origin = r * kPaddedStride + c;
                // The top left corner of a shape's box need not belong to the shape, so the key is
                // read at the anchor column of its first row.
                const std::uint8_t key = grid.m_cell[origin + shape.m_anchorColumn];
                // The cheap tests come first and fits() runs only for a group with enough cells.
                // The last test keeps the increment below from passing the final slot.
                if (key == kCellEmpty || key == kCellOutside || grid.m_remaining[key] < shape.m_cellCount ||
                    !fits(grid, shape, origin, key) || m_shapeCount >= kShapeSlots - 1) {
                    continue;
                }
                TShapeLocation& rec = m_shapes[++m_shapeCount];
                // Drops what an earlier classification left in the slot; a leftover colour would
                // make the colouring passes skip this record.
                rec = TShapeLocation{};
                rec.m_key = key;
                rec.m_shape = s;
                // Uses the board's stride, not the padded one used for the search, so the anchor
                // indexes m_board directly.
                rec.m_anchor = r * kGridStride + c + shape.m_anchorColumn;
                rec.m_column = c;
                rec.m_row = r;
                rec.m_tacklo = m_tacklo[key];
                m_shapeIndex[key] = s;
                // Removes the group at once, so that no later position or shape can record the
                // same key again.
                clearKey(grid, key, m_width, m_height);
                largest = largestRemaining(grid);
            }
        }
    }

    // Read by the colouring step to decide on a palette, so it must be settled before that runs.
    m_plainShapes = 1;
    for (int i = 1; i <= m_shapeCount; ++i) {
        if (shapes.isSpecial(m_shapes[i].m_shape)) {
            m_plainShapes = 0;
        }
    }

    // Records of one shape are listed by ascending key, in the slots that shape already holds.
    for (int p = 1; p < m_shapeCount; ++p) {
        // A selection sort that swaps only records of equal shape: keys 9 and 4 of one shape
        // become 4 and 9. The search finds groups by position, so without this a move could
        // reorder them and change which one is coloured first.
        int m = p;
        for (int q = p + 1; q <= m_shapeCount; ++q) {
            if (m_shapes[q].m_shape == m_shapes[m].m_shape && m_shapes[q].m_key < m_shapes[m].m_key) {
                m = q;
            }
        }
        std::swap(m_shapes[p], m_shapes[m]);
    }

    CColourer(*this).run();
}

// ---------------------------------------------------------------------------------------------
// Queries the play screen makes.

TShapeLocation CGameStateSave::GetShape(unsigned char key) const {
    for (int i = 1; i <= m_shapeCount; ++i) {
        if (m_shapes[i].m_key == key) {
            return m_shapes[i];
        }
    }
    // Callers recognise "no record" by the key of slot 0, which is 0 in an image that passed
    // shapesUsable().
    return m_shapes[0];
}

int CGameStateSave::CreateJoinList() {
    auto joinable = [this](std::uint8_t b, std::uint8_t c) {
        // The range test on the neighbour comes before it is used as an index, which keeps
        // "outside" and empty cells away from the table.
        return c >= 1 && c <= kMaxPieces && c != b && m_tackloPrevious[b] != 0 && m_tackloPrevious[c] != 0;
    };
    m_joinCount = 0;
    for (int i = 1; i <= m_width; ++i) {
        for (int k = 1; k <= m_height; ++k) {
            const std::uint8_t b = m_board[k * kGridStride + i];
            if (b == kCellEmpty) {
                continue;
            }
            // Looks only right and down, so each shared cell edge is listed once. Cells (3,5) and
            // (4,5) give a join of kind 1 at 3.5, 5; cells (3,5) and (3,6) give kind 0 at 3, 5.5.
            // Joins beyond kMaxJoins are dropped.
            if (i < m_width && joinable(b, m_board[k * kGridStride + i + 1]) && m_joinCount < kMaxJoins) {
                m_joins[m_joinCount++] = {1, static_cast<float>(i) + 0.5f, static_cast<float>(k)};
            }
            if (k < m_height && joinable(b, m_board[(k + 1) * kGridStride + i]) && m_joinCount < kMaxJoins) {
                m_joins[m_joinCount++] = {0, static_cast<float>(i), static_cast<float>(k) + 0.5f};
            }
        }
    }
    return m_joinCount;
}

// Answers with the shape of the moved key only when the move joined pieces and that shape's flag
// in m_knownSolutionShape is still 0; a shape already flagged gives kNotAKnownShape.
int CGameStateSave::TestIfKnownSolnShape(CGameSpecificMove move) const {
    if (move.m_join != 1) {
        return kNotAKnownShape;
    }
    for (int i = 1; i <= m_shapeCount; ++i) {
        if (m_shapes[i].m_key == move.m_key) {
            const int s = m_shapes[i].m_shape;
            // Shapes from 220 on are too small to be worth remarking on.
            return (s < 220 && m_knownSolutionShape[s] == 0) ? s : kNotAKnownShape;
        }
    }
    return kNotAKnownShape;
}

// Returns 0 for no butterfly. In the tutorial only puzzle 6 has one, without a chance draw;
// elsewhere the draw must come out 0. The range runs from 2 on a board without gem or creatures to
// 5 + 3 + 3 = 11 with all of them.
int CGameStateSave::GetButterfly() {
    if (m_genre == EPuzzleSetTutorial) {
        if (m_puzzleNumber != 6) {
            return 0;
        }
    } else {
        int range = m_gemKind != 0 ? 5 : 2;
        range += m_creatureAKind != 0 ? 3 : 0;
        range += m_creatureBKind != 0 ? 3 : 0;
        if (m_random.Ra_GenRandomNumber(range) != 0) {
            return 0;
        }
    }
    int kind = m_random.Ra_GenRandomNumber(6) + 1;
    // Redraws until the kind differs from the last two shown. With 3 and 5 remembered, a 3 is
    // rejected and a 2 accepted, after which 2 and 3 are remembered.
    while (kind == m_lastButterfly || kind == m_previousButterfly) {
        kind = m_random.Ra_GenRandomNumber(6) + 1;
    }
    m_previousButterfly = m_lastButterfly;
    m_lastButterfly = kind;
    return kind;
}

// ---------------------------------------------------------------------------------------------
// Checking an image that came from outside the program.

namespace {

// Both ends are included.
bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Cell values index the piece tables, as in buildKeyGrid(), so a number above kMaxPieces other
// than "outside" is refused.
bool gridUsable(const std::uint8_t* grid) {
    for (int i = 0; i < kGridBytes; ++i) {
        if (grid[i] > kMaxPieces && grid[i] != kCellOutside) {
            return false;
        }
    }
    return true;
}

// Target cells name the piece that must cover them; the rest are free or outside.
bool targetGridUsable(const std::uint8_t* grid) {
    for (int i = 0; i < kGridBytes; ++i) {
        if (grid[i] > kMaxPieces && grid[i] != kCellOutside && grid[i] != kTargetFree) {
            return false;
        }
    }
    return true;
}

// Accepts single steps only: one column (1) or one row (kGridStride) either way. The caller must
// have checked the count against the array first.
bool movesUsable(const CGameSpecificMove* moves, int count) {
    for (int i = 0; i < count; ++i) {
        const int delta = moves[i].m_delta;
        if (!inRange(moves[i].m_key, 1, kMaxPieces) ||
            (delta != 1 && delta != -1 && delta != kGridStride && delta != -kGridStride)) {
            return false;
        }
    }
    return true;
}

// Record 0 answers every lookup of a key without a record, so it must say "no key" and still
// name a real shape.
bool shapesUsable(const TShapeLocation* shapes, int count) {
    if (shapes[0].m_key != 0 || !inRange(shapes[0].m_shape, 0, KShapeCount - 1)) {
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        if (!inRange(shapes[i].m_key, 1, kMaxPieces) || !inRange(shapes[i].m_shape, 0, KShapeCount - 1) ||
            !inRange(shapes[i].m_colour, 0, 8)) {
            return false;
        }
    }
    return true;
}

// Positions are checked even when the kind is 0, so an absent gem or creature still needs
// coordinates on the board.
bool placementUsable(const CGameStateSave& s) {
    auto onBoard = [&s](int column, int row) { return inRange(column, 1, s.m_width) && inRange(row, 1, s.m_height); };
    auto creature = [](int kind) { return kind == 0 || inRange(kind, 5, 7); };
    return inRange(s.m_gemKind, 0, 4) && onBoard(s.m_gemColumn, s.m_gemRow) && creature(s.m_creatureAKind) &&
           onBoard(s.m_creatureAColumn, s.m_creatureARow) && creature(s.m_creatureBKind) &&
           onBoard(s.m_creatureBColumn, s.m_creatureBRow);
}

bool pieceTablesUsable(const CGameStateSave& s) {
    if (s.m_groupMap[kCellEmpty] != kCellEmpty || s.m_groupMap[kCellOutside] != kCellOutside) {
        return false;
    }
    // Every piece must map to a key in the piece range, because keys index the per-key tables and
    // the cell counts.
    for (int p = 1; p <= kMaxPieces; ++p) {
        if (!inRange(s.m_groupMap[p], 1, kMaxPieces)) {
            return false;
        }
    }
    for (int p = 0; p < kKeySlots; ++p) {
        if (!inRange(s.m_initialShapeIndex[p], 0, 238)) {
            return false;
        }
    }
    return s.m_highestPiece <= kMaxPieces;
}

// Each length is tested before the moves it covers are read; the order of the conditions is what
// keeps a bad length from running past the array.
bool solutionsUsable(const CGameStateSave& s) {
    if (!inRange(s.m_solutionCount, 0, kMaxSolutions) || !inRange(s.m_mainSolutionLength, 0, kMaxSolutionMoves) ||
        !movesUsable(s.m_mainSolution, s.m_mainSolutionLength)) {
        return false;
    }
    for (int i = 0; i < s.m_solutionCount; ++i) {
        if (!inRange(s.m_solutionLength[i], 0, kMaxSolutionMoves) ||
            !movesUsable(s.m_solutions[i], s.m_solutionLength[i])) {
            return false;
        }
    }
    return true;
}

bool targetUsable(const CGameStateSave& s) {
    if (!inRange(s.m_targetCount, 0, kMaxTargetCells)) {
        return false;
    }
    for (int i = 0; i < s.m_targetCount; ++i) {
        if (s.m_targetCells[i].m_piece > kMaxPieces || !inRange(s.m_targetCells[i].m_cell, 0, kGridBytes - 2)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Only reads the image and stops at the first failed test. The order matters: each count is
// checked before the array it measures, and width and height before the positions compared with
// them. An image whose history position is not 0 is refused.
bool CGameState::IsSaveImageUsable() const {
    return inRange(m_width, 1, 11) && inRange(m_height, 1, 11) && inRange(m_colourCount, 1, 8) &&
           gridUsable(m_board) && gridUsable(m_startBoard) && targetGridUsable(m_target) && pieceTablesUsable(*this) &&
           inRange(m_shapeCount, 0, kShapeSlots - 1) && shapesUsable(m_shapes, m_shapeCount) &&
           inRange(m_initialShapeCount, 0, kShapeSlots - 1) &&
           shapesUsable(m_initialShapes, m_initialShapeCount) && targetUsable(*this) &&
           solutionsUsable(*this) && inRange(m_joinCount, 0, kMaxJoins) && placementUsable(*this) &&
           inRange(m_historyLength, 0, kMaxHistory) && m_historyPosition == 0 &&
           movesUsable(m_history, m_historyLength);
}
