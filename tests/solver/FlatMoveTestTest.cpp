// The join-free search's bit-parallel move test, scalar and vector, against a cell-by-cell reading
// of the same rule: a group moves when it stays on the board and every cell it enters is empty,
// unless the move is one the caller asked to skip by the first cell it enters.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tests/solver/DrawnPuzzle.h"
#include "tools/solver/FlatSearch.h"

namespace tacklo {
namespace {

using detail::ClassMoves;
using detail::FlatClass;
using detail::FlatLayout;
using detail::MoveTest;

// The groups of class c that can move in direction d, one first cell at a time.
uint64_t movableByCells(const FlatClass& c, int d, uint64_t anchors, uint64_t empty, uint64_t skip) {
    uint64_t out = 0;
    for (uint64_t rest = anchors & c.valid[d]; rest; rest &= rest - 1) {
        const int a = __builtin_ctzll(rest);
        bool free = true;
        for (int o : c.lead[d]) free = free && ((empty >> (a + o)) & 1);
        const bool skipped = (skip >> (a + c.lead[d].at[0])) & 1;
        if (free && !skipped) out |= 1ull << a;
    }
    return out;
}

void expectSameAsCells(const FlatLayout& l, MoveTest test, std::mt19937_64& rng, const std::string& where) {
    std::vector<ClassMoves> moves;
    for (const FlatClass& c : l.classes) moves.push_back(detail::classMovesOf(c));
    const int n = static_cast<int>(l.classes.size());
    for (int trial = 0; trial < 3000; ++trial) {
        std::array<uint64_t, detail::kMaxGroups> anchors{};
        for (int c = 0; c < n; ++c) anchors[c] = rng() & rng() & l.all;  // sparse, as on a real board
        // Boards from nearly full to nearly empty.
        const uint64_t empty = (trial % 3 == 0 ? rng() : trial % 3 == 1 ? rng() & rng() : rng() | rng()) & l.all;
        // No skips at all, or a few cells per direction; on boards of up to 32 cells, every other
        // time packed two boards a word.
        std::array<uint64_t, 4> skip{};
        if (trial % 2) {
            for (uint64_t& s : skip) s = rng() & rng() & rng() & l.all;
        }
        const std::array<uint64_t, 2> packed = {skip[0] | skip[1] << 32, skip[2] | skip[3] << 32};
        const bool narrow = l.cells <= 32 && trial % 4 >= 2;
        alignas(32) std::array<uint64_t, 4 * detail::kMaxGroups> movable{};
        uint64_t live[2] = {0, 0};
        test(moves.data(), n, anchors.data(), empty, detail::SkipBoards{narrow ? packed.data() : skip.data(), narrow},
             movable.data(), live);
        for (int c = 0; c < n; ++c) {
            for (int d = 0; d < 4; ++d) {
                const int i = 4 * c + d;
                const uint64_t want = movableByCells(l.classes[c], d, anchors[c], empty, skip[d]);
                ASSERT_EQ(movable[i], want) << where << " trial " << trial << " class " << c << " direction " << d;
                ASSERT_EQ((live[i / 64] >> (i % 64)) & 1, want != 0) << where << " trial " << trial << " class " << c;
            }
        }
    }
}

TEST(FlatMoveTest, BothTestsMatchTheCellByCellRule) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool everyPieceTarget = false;  // each target piece is a class of its own
    };
    // Klotski; full 8 x 8 boards (cell 63, shifts of up to two rows) with an L, a T, bars across
    // and down, a 2 x 2 and singles; and more classes than one 64-bit word of rules holds.
    const std::vector<Case> cases = {
        {"klotski", {"BAAC", "BAAC", "DEEF", "DGHF", "I..J"}},
        {"shapes_8x8", {"AAB..CCC", "AAB...C.", "DDB.E...", "D...E..F", "D...E..F", "..GG...F", "H.GG.III", "H......J"}},
        {"mixed_8x8", {"AABCDDEE", "AABC.FFF", "GHIJ.KKK", "GHI.L..M", "N.I.L.MM", "N.OOO..P", "QQ.R.SSP", "QQ.R.S.."}},
        {"twenty_classes", {"A.B.C.D.", "..E.F...", "G..H.I.J", ".K......", "L.M.N..O", "...P..Q.", "R......S", ".T......"}, true},
    };
    const unsigned seed = std::random_device{}();
    std::printf("move test seed %u\n", seed);
    std::mt19937_64 rng(seed);
    for (const Case& c : cases) {
        std::vector<std::string> target(c.board.size(), std::string(c.board[0].size(), '.'));
        if (c.everyPieceTarget) target = c.board;
        const Puzzle p = drawn(c.board, target);
        FlatLayout l;
        ASSERT_TRUE(detail::buildFlatLayout(p, l)) << c.name;
        if (c.everyPieceTarget) {
            ASSERT_GT(l.classes.size(), 16u) << c.name;
        }
        const std::string where = std::string(c.name) + " seed " + std::to_string(seed);
        expectSameAsCells(l, detail::scalarMoveTest(), rng, where + " scalar");
        if (const MoveTest vector = detail::vectorMoveTest()) expectSameAsCells(l, vector, rng, where + " vector");
    }
}

}  // namespace
}  // namespace tacklo
