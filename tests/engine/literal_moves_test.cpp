// Move generation and play on random boards crowded with tacklo pieces, against a plain
// cell-by-cell reading of the rules: the engine gathers each group's cells once and shifts
// them in place, and must list the same moves with the same join flags and leave the same
// board, group map and flags. Set TACKLO_SEED to replay a printed seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <vector>

#include "MovesFixture.h"

namespace {

using moves_fixture::TestEngine;

constexpr int kStride = 13;

struct TMove {
    int m_key;
    int m_delta;
    int m_join;
    bool operator==(const TMove&) const = default;
};

// Lists moves by ascending key, and for each key in the order left, right, down, up. The test
// compares whole vectors, so this order is part of what the engine must match. A number without
// cells of its own group, such as a piece absorbed by another, is passed over.
std::vector<TMove> literalMoves(const CGameState& s) {
    std::vector<TMove> moves;
    for (int k = 1; k <= s.m_highestPiece; ++k) {
        std::vector<int> cells;
        for (int r = 1; r <= s.m_height; ++r) {
            for (int c = 1; c <= s.m_width; ++c) {
                if (s.m_groupMap[s.m_board[r * kStride + c]] == k) {
                    cells.push_back(r * kStride + c);
                }
            }
        }
        if (cells.empty()) {
            continue;
        }
        for (int delta : {-1, 1, kStride, -kStride}) {
            bool free = true;
            for (int cell : cells) {
                // A group's own cells do not block it, since they move along; the nonzero border
                // stops it at the edge.
                const int b = s.m_board[cell + delta];
                free = free && (b == 0 || s.m_groupMap[b] == k);
            }
            if (!free) {
                continue;
            }
            int join = 0;
            // Runs only for a move found free, so the shifted cells lie inside the playing area
            // and a look one cell further still reads the grid. The limit of 27 keeps the outside
            // byte from counting as a neighbour.
            if (s.m_tacklo[k] != 0) {
                for (int cell : cells) {
                    for (int around : {1, -1, kStride, -kStride}) {
                        const int v = s.m_board[cell + delta + around];
                        if (v != k && v < 27 && s.m_tacklo[v] == 1) {
                            join = 1;
                        }
                    }
                }
            }
            moves.push_back({k, delta, join});
        }
    }
    return moves;
}

// The shift and the joins of a legal move, on copies of the board, group map and flags.
struct TBoard {
    std::uint8_t m_board[170];
    std::uint8_t m_groupMap[32];
    std::int32_t m_tacklo[32];
};

// Moves the group cell by cell on copies and settles joins as each cell lands. Moved cells are
// written with the group's key, so pieces joined earlier lose their own number on the board once
// they move.
TBoard literalPlay(const CGameState& s, const TMove& move) {
    TBoard out;
    std::memcpy(out.m_board, s.m_board, sizeof out.m_board);
    std::memcpy(out.m_groupMap, s.m_groupMap, sizeof out.m_groupMap);
    std::memcpy(out.m_tacklo, s.m_tacklo, sizeof out.m_tacklo);
    bool joined[32] = {};
    auto visit = [&](int cell) {
        const int b = out.m_board[cell];
        // A piece joined during this move already maps to the moving key. Without the joined check
        // the rest of the sweep would shift its cells too.
        if (out.m_groupMap[b] != move.m_key || joined[b]) {
            return;
        }
        const int destination = cell + move.m_delta;
        if (out.m_board[destination] != 0) {
            return;
        }
        out.m_board[destination] = static_cast<std::uint8_t>(move.m_key);
        out.m_board[cell] = 0;
        if (move.m_join == 0) {
            return;
        }
        // Has to come before the look around: with its flag still set, the group would find its
        // own cells as neighbours, mark itself joined and stop shifting halfway.
        out.m_tacklo[move.m_key] = 0;
        for (int around : {1, kStride, -1, -kStride}) {
            const int v = out.m_board[destination + around];
            if (v < 27 && out.m_tacklo[v] != 0) {
                out.m_tacklo[v] = 0;
                out.m_groupMap[v] = static_cast<std::uint8_t>(move.m_key);
                joined[v] = true;
            }
        }
    };
    // The sweep starts at the side the group moves towards, so the cell ahead is vacated first.
    // Going left, columns 2 and 3 move to 1 and then 2; in the other order column 3 would find
    // column 2 occupied and stay behind.
    if (move.m_delta < 0) {
        for (int c = 1; c <= s.m_width; ++c) {
            for (int r = 1; r <= s.m_height; ++r) {
                visit(r * kStride + c);
            }
        }
    } else {
        for (int c = s.m_width; c >= 1; --c) {
            for (int r = s.m_height; r >= 1; --r) {
                visit(r * kStride + c);
            }
        }
    }
    return out;
}

std::uint32_t testSeed() {
    if (const char* text = std::getenv("TACKLO_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

// A random board as the catalogue writes it: rows of piece characters, two in three of the
// pieces after the target tacklo, with gaps so that things can move.
moves_fixture::TPuzzleText randomPuzzle(std::mt19937& random) {
    const int width = 4 + static_cast<int>(random() % 4);
    const int height = 4 + static_cast<int>(random() % 4);
    std::vector<std::string> board(height, std::string(width, '.'));
    std::vector<std::string> target(height, std::string(width, '.'));
    board[0][0] = board[0][1] = board[1][0] = board[1][1] = '1';
    const int pieces = 2 + static_cast<int>(random() % 8);
    for (int p = 2; p <= pieces; ++p) {
        // Letters make tacklo pieces and digits plain ones. With at most nine pieces the digit
        // stays a single character: piece 4 is written 'd' or '4'.
        const char letter = random() % 3 != 0 ? static_cast<char>('a' + p - 1) : static_cast<char>('0' + p);
        int r = static_cast<int>(random() % height);
        int c = static_cast<int>(random() % width);
        // The bound is drawn anew at each test: the first step always runs, a second follows in
        // two of three cases, a third then in one of three, and a fourth is impossible. Occupied
        // cells are walked over without being written.
        for (int grown = 0; grown < 1 + static_cast<int>(random() % 3); ++grown) {
            if (board[r][c] == '.') {
                board[r][c] = letter;
            }
            (random() % 2 == 0 ? r : c) += random() % 2 == 0 ? 1 : -1;
            r = std::clamp(r, 0, height - 1);
            c = std::clamp(c, 0, width - 1);
        }
    }
    return {board, target, {}};
}

TEST(LiteralMoves, RandomPlayListsAndMakesTheMovesOfAPlainReading) {
    const std::uint32_t seed = testSeed();
    std::cout << "literal moves seed " << seed << " (TACKLO_SEED=" << seed << " replays it)\n";
    std::mt19937 random(seed);
    int joins = 0;
    for (int board = 0; board < 150; ++board) {
        const moves_fixture::TPuzzleText puzzle = randomPuzzle(random);
        TestEngine engine({puzzle});
        ASSERT_TRUE(engine.load(1)) << testing::PrintToString(puzzle.m_board);
        for (int step = 0; step < 40; ++step) {
            const CGameState& s = engine.state();
            const std::vector<TMove> expected = literalMoves(s);
            CGameSpecificMove* list = nullptr;
            const int count = engine->Px_GenerateMoves(EUserSide, &list);
            std::vector<TMove> got;
            for (int i = 0; i < count; ++i) {
                got.push_back({list[i].m_key, list[i].m_delta, list[i].m_join});
            }
            ASSERT_EQ(got, expected) << "board " << board << " step " << step;
            if (got.empty()) {
                break;
            }
            CGameSpecificMove move = list[random() % count];
            // s refers to the engine's live state, so the expected board must be computed before
            // the move is played; the comparisons below then read the same s after it.
            const TBoard after = literalPlay(s, {move.m_key, move.m_delta, move.m_join});
            joins += move.m_join;
            ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
            ASSERT_EQ(std::memcmp(after.m_board, s.m_board, sizeof after.m_board), 0) << "board " << board << " step " << step;
            ASSERT_EQ(std::memcmp(after.m_groupMap, s.m_groupMap, sizeof after.m_groupMap), 0) << "board " << board;
            ASSERT_EQ(std::memcmp(after.m_tacklo, s.m_tacklo, sizeof after.m_tacklo), 0) << "board " << board;
        }
    }
    // Guards against a run that passes without exercising joins.
    EXPECT_GT(joins, 50);
}

}  // namespace
