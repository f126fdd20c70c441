// Classification and colouring of random boards against a slow, literal scan of the raw shape
// table: the engine's version works on precomputed cell lists with shortcuts, and must give the
// very same records, colours and generator state. Set TACKLO_SEED to replay a printed seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>

#include "engine/GameState.h"
#include "engine/data/ShapeTables.h"

namespace {

constexpr int kStride = 13;

// Holds what the literal scan expects the engine to produce. Records start at slot 1 and slot 0
// stays empty, while m_shapeIndex and m_colour are indexed by piece key. A key gets at most one
// record, so 27 slots are enough for keys up to 26.
struct TLiteral {
    int m_count = 0;
    TShapeLocation m_records[27] = {};
    int m_shapeIndex[27] = {};
    int m_colour[27] = {};
    int m_plain = 1;
    std::uint32_t m_random = 0;
};

// Judges a shape by the spelling of its name, case sensitively. Renaming a table entry can
// therefore change m_plain and the colours that tacklo pieces avoid.
bool special(int shape) {
    const char* name = KShapeName[shape];
    return std::strchr(name, 'O') != nullptr || std::strstr(name, "Diag") != nullptr;
}

// Index 0 of a row is the preferred colour; a higher index gives the shape's class at that level.
// Shapes with the same class share a colour, and 0 means that the shape has no class to share.
int scheme(int shape, int index) {
    return KColourScheme[shape][index];
}

// Tries the shapes in table order at each board position. A group is recorded under the first
// shape that fits and is then wiped from the scratch copy. Empty cells and the outside byte 0x1f
// pass unmapped, while joined pieces take the key of their group.
void literalRecords(const CGameState& s, TLiteral& out) {
    std::uint8_t scratch[kStride * kStride];
    for (int i = 0; i < kStride * kStride; ++i) {
        const std::uint8_t b = s.m_board[i];
        scratch[i] = (b == 0 || b == 0x1f) ? b : s.m_groupMap[b];
    }
    for (int k = 0; k < 27; ++k) {
        out.m_shapeIndex[k] = 229;
    }
    for (int shape = 0; shape < 229; ++shape) {
        const unsigned char* pattern = &KShapeList[shape * 25];
        if (pattern[0] == 0x1a) {
            break;
        }
        // Counts the '%' cells before the first filled cell of the pattern's top row. With two of
        // them f is 2, so at row 1, column 3 the key is read from cell 1 * 13 + 3 + 2 = 18.
        int f = 0;
        if (pattern[0] == '%') {
            while (f < 5 && pattern[f] == '%') {
                ++f;
            }
        }
        for (int r = 1; r <= s.m_height; ++r) {
            for (int c = 1; c <= s.m_width; ++c) {
                if (c + f > 12) {
                    continue;
                }
                const std::uint8_t k = scratch[r * kStride + c + f];
                if (k == 0 || k == 0x1f) {
                    continue;
                }
                bool fits = true;
                for (int i = 0; i < 25 && fits; ++i) {
                    // '%' cells are not compared, so a pattern also fits inside a larger group of
                    // the same key. Which shape such a group gets therefore depends on the order
                    // of the table.
                    if (pattern[i] == '%') {
                        continue;
                    }
                    const int rr = r + i / 5;
                    const int cc = c + i % 5;
                    fits = rr <= 12 && cc <= 12 && scratch[rr * kStride + cc] == k;
                }
                if (!fits) {
                    continue;
                }
                TShapeLocation& rec = out.m_records[++out.m_count];
                rec.m_key = k;
                rec.m_shape = shape;
                rec.m_anchor = r * kStride + c + f;
                rec.m_column = c;
                rec.m_row = r;
                rec.m_tacklo = s.m_tacklo[k];
                out.m_shapeIndex[k] = shape;
                // Wipes the whole group, including cells the pattern did not cover; this is what
                // limits a key to one record.
                for (std::uint8_t& cell : scratch) {
                    if (cell == k) {
                        cell = 0;
                    }
                }
            }
        }
    }
    for (int i = 1; i <= out.m_count; ++i) {
        if (special(out.m_records[i].m_shape)) {
            out.m_plain = 0;
        }
    }
    // Records were found shape by shape, so equal shapes already stand together and only each run
    // is ordered by key: keys 5 and 2 found under one shape become 2, 5. The colouring depends on
    // this order.
    for (int p = 1; p <= out.m_count - 1; ++p) {
        int m = p;
        for (int q = p + 1; q <= out.m_count; ++q) {
            if (out.m_records[q].m_shape == out.m_records[m].m_shape &&
                out.m_records[q].m_key < out.m_records[m].m_key) {
                m = q;
            }
        }
        std::swap(out.m_records[p], out.m_records[m]);
    }
}

// Needs the sorted records and m_plain from literalRecords. It settles the class level first, lets
// records inherit colours by key, hands out preferred and then free colours in two passes, and
// last draws colours for tacklo pieces.
void literalColours(const CGameState& s, TLiteral& out) {
    const int n = s.m_colourCount;
    const int count = out.m_count;
    TShapeLocation* rec = out.m_records;
    bool reserved[9] = {};
    int limit = n;
    if (count >= 5 && out.m_plain == 1) {
        // A row holds the class limit and then the colours to withhold, ending at a 0 or at the
        // row's end. Puzzle 14 gives 14 % 11 = 3: at most three classes, and of seven colours only
        // 1, 3 and 5 remain. Rows 0 and 10 withhold nothing.
        static const int kRows[11][6] = {{0},          {2, 2, 4, 5, 6, 7}, {2, 2, 3, 5, 6, 7}, {3, 2, 4, 6, 7},
                                         {2, 1, 3, 4, 5, 7}, {2, 2, 3, 5, 6, 7}, {2, 1, 2, 3, 4, 6},
                                         {3, 1, 2, 4, 6},    {3, 2, 3, 6, 7},    {2, 1, 3, 5, 6, 7}, {0}};
        const int v = s.m_puzzleNumber % 11;
        if (v >= 0 && kRows[v][0] != 0) {
            limit = kRows[v][0];
            for (int i = 1; i < 6 && kRows[v][i] != 0; ++i) {
                reserved[kRows[v][i]] = true;
            }
        }
    }
    int level = 7;
    for (int L = 1; L <= 7; ++L) {
        int classes = 0;
        if (L == 1) {
            bool single = false;
            for (int i = 1; i <= count; ++i) {
                if (rec[i].m_shape == 228) {
                    single = true;
                } else {
                    ++classes;
                }
            }
            // At level 1 all records of shape 228 count as one class and each other record as one
            // of its own: five records, three of them 228, make 2 + 1 = 3.
            classes += single ? 1 : 0;
        } else {
            bool seen[300] = {};
            int fresh = 0;
            for (int i = 1; i <= count; ++i) {
                if (rec[i].m_key == 1) {
                    continue;
                }
                int cls = scheme(rec[i].m_shape, L);
                if (cls == 0) {
                    cls = ++fresh;
                }
                if (!seen[cls]) {
                    seen[cls] = true;
                    ++classes;
                }
            }
        }
        if (classes <= limit) {
            level = L;
            break;
        }
    }
    if (s.m_initialShapeCount != 0) {
        for (int i = 1; i <= count; ++i) {
            for (int j = 1; j <= s.m_initialShapeCount; ++j) {
                if (s.m_initialShapes[j].m_key == rec[i].m_key) {
                    rec[i].m_colour = s.m_initialShapes[j].m_colour;
                    out.m_colour[rec[i].m_key] = rec[i].m_colour;
                    break;
                }
            }
        }
    }
    int classColour[300] = {};
    auto classOf = [&](int i) { return scheme(rec[i].m_shape, level) != 0 ? scheme(rec[i].m_shape, level) : i; };
    bool taken[9] = {};
    for (int c = 0; c < 9; ++c) {
        taken[c] = reserved[c];
    }
    auto skip = [&](int i) { return rec[i].m_key == 1 || rec[i].m_tacklo != 0 || rec[i].m_colour != 0; };
    int start = 1;
    // The first pass hands out preferred colours only. A record whose class already has a colour
    // shares it; one whose preferred colour is taken waits for the second pass. Running from the
    // last record down decides who gets a contested colour.
    for (int i = count; i >= 1; --i) {
        if (skip(i)) {
            continue;
        }
        const int pref = std::min(n, scheme(rec[i].m_shape, 0));
        if (level == 1 && rec[i].m_shape == 228) {
            rec[i].m_colour = 1;
            out.m_colour[rec[i].m_key] = 1;
            start = 2;
            continue;
        }
        const int byte = scheme(rec[i].m_shape, level);
        if (byte != 0 && classColour[byte] != 0) {
            rec[i].m_colour = classColour[byte];
        } else if (!taken[pref]) {
            rec[i].m_colour = pref;
            taken[pref] = true;
            classColour[classOf(i)] = pref;
        } else {
            continue;
        }
        out.m_colour[rec[i].m_key] = rec[i].m_colour;
    }
    for (int i = count; i >= 1; --i) {
        if (skip(i) || (level == 1 && rec[i].m_shape == 228)) {
            continue;
        }
        if (classColour[classOf(i)] != 0) {
            rec[i].m_colour = classColour[classOf(i)];
        } else {
            // Takes the lowest free colour: with 1 and 3 taken and start at 1, the record gets 2.
            // If none is free the colour stays 0, which the last loop turns into 1.
            for (int c = start; c <= n; ++c) {
                if (!taken[c]) {
                    taken[c] = true;
                    classColour[classOf(i)] = c;
                    rec[i].m_colour = c;
                    break;
                }
            }
        }
        if (rec[i].m_colour != 0) {
            out.m_colour[rec[i].m_key] = rec[i].m_colour;
        }
    }
    // A separate generator started from the board's seed leaves s untouched, so the engine can
    // make the same draws afterwards.
    CFRandom random(s.m_random.seed());
    if (s.m_initialShapeCount == 0) {
        bool marked[9] = {};
        for (int i = 1; i <= count; ++i) {
            if (special(rec[i].m_shape)) {
                marked[rec[i].m_colour] = true;
            }
        }
        for (int i = 1; i <= count; ++i) {
            if (s.m_tacklo[rec[i].m_key] == 0) {
                continue;
            }
            int t = 1;
            int c = random.Ra_GenRandomNumber(6) + 1;
            // A taken colour is refused up to the 19th draw and accepted from the 20th; a colour
            // worn by a special shape is refused up to the 99th and accepted at the 100th. The
            // loop thus ends whatever is drawn.
            while ((t <= 19 && taken[c]) || (marked[c] && t <= 99)) {
                ++t;
                c = random.Ra_GenRandomNumber(6) + 1;
            }
            taken[c] = true;
            rec[i].m_colour = c;
        }
    }
    out.m_random = random.seed();
    // Adjusts the records only: m_colour by key keeps the value it was given earlier.
    for (int i = 1; i <= count; ++i) {
        if (rec[i].m_key == 1) {
            continue;
        }
        if (rec[i].m_colour == 0) {
            rec[i].m_colour = 1;
        } else if (rec[i].m_colour == 8) {
            rec[i].m_colour = 7;
        }
    }
}

std::uint32_t testSeed() {
    if (const char* text = std::getenv("TACKLO_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

// A board of random pieces: each grows from a free cell into free neighbours, now and then
// with a stray cell elsewhere, so that split and irregular groups occur as well as plain ones.
std::unique_ptr<CGameState> randomBoard(std::mt19937& random) {
    auto s = std::make_unique<CGameState>();
    std::memset(static_cast<void*>(s.get()), 0, sizeof(CGameState));
    std::memset(s->m_board, 0x1f, sizeof s->m_board);
    for (int p = 0; p < 32; ++p) {
        s->m_groupMap[p] = static_cast<std::uint8_t>(p);
    }
    s->m_width = 3 + static_cast<int>(random() % 5);
    s->m_height = 3 + static_cast<int>(random() % 5);
    for (int r = 1; r <= s->m_height; ++r) {
        for (int c = 1; c <= s->m_width; ++c) {
            s->m_board[r * kStride + c] = 0;
        }
    }
    const int pieces = 1 + static_cast<int>(random() % 14);
    for (int p = 1; p <= pieces; ++p) {
        const int size = 1 + static_cast<int>(random() % 9);
        int cell = 0;
        for (int tries = 0; tries < 20 && cell == 0; ++tries) {
            const int c = (1 + static_cast<int>(random() % s->m_height)) * kStride + 1 + static_cast<int>(random() % s->m_width);
            if (s->m_board[c] == 0) {
                cell = c;
            }
        }
        // Giving up here, rather than skipping the number, keeps the piece numbers free of gaps up
        // to m_highestPiece.
        if (cell == 0) {
            break;
        }
        s->m_board[cell] = static_cast<std::uint8_t>(p);
        // A step onto an occupied or outside cell is lost, so a piece may end up smaller than
        // size.
        for (int grown = 1; grown < size; ++grown) {
            static const int kAround[4] = {1, -1, kStride, -kStride};
            const int next = random() % 8 == 0 ? (1 + static_cast<int>(random() % s->m_height)) * kStride + 1 +
                                                     static_cast<int>(random() % s->m_width)
                                               : cell + kAround[random() % 4];
            if (next >= 0 && next < 169 && s->m_board[next] == 0) {
                s->m_board[next] = static_cast<std::uint8_t>(p);
                cell = next;
            }
        }
        if (p > 1 && random() % 3 == 0) {
            s->m_tacklo[p] = s->m_tackloAtLoad[p] = 1;
        }
        s->m_highestPiece = static_cast<std::uint8_t>(p);
    }
    s->m_colourCount = 7;
    s->m_puzzleNumber = 1 + static_cast<int>(random() % 600);
    s->m_random.Ra_SetRandomSeed(1 + random() % 100000);
    return s;
}

// The count is compared first, since the loop relies on it. A failing ASSERT leaves only this
// function; the caller's ASSERT_NO_FATAL_FAILURE is what ends the test.
void expectSame(const CGameState& s, const TLiteral& want, int board) {
    ASSERT_EQ(s.m_shapeCount, want.m_count) << "board " << board;
    for (int i = 1; i <= want.m_count; ++i) {
        const TShapeLocation& a = s.m_shapes[i];
        const TShapeLocation& b = want.m_records[i];
        ASSERT_EQ(a.m_key, b.m_key) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_shape, b.m_shape) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_anchor, b.m_anchor) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_column, b.m_column) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_row, b.m_row) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_tacklo, b.m_tacklo) << "board " << board << " record " << i;
        ASSERT_EQ(a.m_colour, b.m_colour) << "board " << board << " record " << i;
    }
    for (int k = 0; k < 27; ++k) {
        ASSERT_EQ(s.m_shapeIndex[k], want.m_shapeIndex[k]) << "board " << board << " key " << k;
        ASSERT_EQ(s.m_colour[k], want.m_colour[k]) << "board " << board << " key " << k;
    }
    ASSERT_EQ(s.m_plainShapes, want.m_plain) << "board " << board;
    ASSERT_EQ(s.m_random.seed(), want.m_random) << "board " << board;
}

TEST(LiteralClassification, RandomBoardsGetTheRecordsAndColoursOfAPlainScan) {
    const std::uint32_t seed = testSeed();
    std::cout << "literal classification seed " << seed << " (TACKLO_SEED=" << seed << " replays it)\n";
    std::mt19937 random(seed);
    for (int board = 0; board < 3000; ++board) {
        auto s = randomBoard(random);
        TLiteral want;
        // The expected result has to be worked out before the engine runs, because reclassifying
        // changes the colours and the generator state that the literal version starts from.
        literalRecords(*s, want);
        literalColours(*s, want);
        s->ReClassifyShapesOnBoard(0);
        ASSERT_NO_FATAL_FAILURE(expectSame(*s, want, board));
        // After loading: the first records become the initial ones, some tacklo pieces have
        // joined a neighbour's group, and colours are inherited by key.
        s->m_initialShapeCount = s->m_shapeCount;
        std::copy(std::begin(s->m_shapes), std::end(s->m_shapes), s->m_initialShapes);
        for (int p = 2; p <= s->m_highestPiece; ++p) {
            if (s->m_tacklo[p] != 0 && random() % 2 == 0) {
                const int into = 1 + static_cast<int>(random() % s->m_highestPiece);
                // Only a piece that still heads its own group can be joined, and both flags are
                // cleared, so a piece that has gained members is passed over later. The group map
                // therefore stays one step deep: after 3 joins 5, piece 5 cannot move into another
                // group.
                if (into != 1 && s->m_groupMap[into] == into) {
                    s->m_groupMap[p] = static_cast<std::uint8_t>(into);
                    s->m_tacklo[p] = s->m_tacklo[into] = 0;
                }
            }
        }
        TLiteral after;
        literalRecords(*s, after);
        literalColours(*s, after);
        s->ReClassifyShapesOnBoard(0);
        ASSERT_NO_FATAL_FAILURE(expectSame(*s, after, board));
    }
}

}  // namespace
