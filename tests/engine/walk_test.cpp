// Random walks through fixture puzzles, checking what must hold at every position: the key
// follows the tables, a move and its reverse give the key back, rewinding and fast-forwarding
// rebuild the same state, and the collapse never leaves a position twice in the history.
// Set TACKLO_SEED to replay a printed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "MovesFixture.h"

namespace {

using moves_fixture::samePosition;
using moves_fixture::TestEngine;

// The variable is read as a decimal number; text that doesn't start with one gives 0, which is
// still a usable seed.
std::uint32_t walkSeed() {
    if (const char* text = std::getenv("TACKLO_SEED")) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

// The key after moving group `key` by `delta`, straight from the tables; every index must lie
// inside them (true for every piece whose initial shape is not shape 0).
void expectedKey(CTackloEngine& engine, int key, int delta, std::uint32_t& k1, std::uint32_t& k2) {
    const CGameState& s = engine.m_gameState;
    // Starts from the current key and changes only what the move touches. The displacements read
    // below must be those before the move, so this has to run before the move is added.
    k1 = s.m_positionKey[0];
    k2 = s.m_positionKey[1];
    for (int p = 1; p <= s.m_highestPiece; ++p) {
        if (s.m_groupMap[p] != key) {
            continue;
        }
        const int from = s.m_displacement[p];
        const int to = from + delta;
        // A moving piece counts once under its initial shape and once under its group's key; a
        // piece with m_tacklo set counts a third time, under the tacklo row.
        const int rows[] = {s.m_initialShapeIndex[p], key, kKeyTableTackloRow};
        for (int r = 0; r < 3; ++r) {
            if (r == 2 && s.m_tacklo[p] == 0) {
                continue;
            }
            const int a = rows[r] * kKeyTableColumns + to;
            const int b = rows[r] * kKeyTableColumns + from;
            ASSERT_GE(std::min(a, b), 0);
            ASSERT_LT(std::max(a, b), kKeyTableEntries);
            // XOR with the old entry takes it out of the key and XOR with the new one puts it in,
            // so the opposite move restores the key.
            k1 ^= engine.m_T1[a] ^ engine.m_T1[b];
            // The second key leaves out the group row, so it doesn't depend on which key the group
            // carries.
            if (r != 1) {
                k2 ^= engine.m_T2[a] ^ engine.m_T2[b];
            }
        }
    }
}

void walk(const moves_fixture::TPuzzleText& puzzle, std::uint32_t seed, int steps) {
    std::mt19937 random(seed);
    TestEngine engine({puzzle});
    ASSERT_TRUE(engine.load(1));
    for (int step = 0; step < steps; ++step) {
        CGameSpecificMove* list = nullptr;
        const int count = engine->Px_GenerateMoves(EUserSide, &list);
        // Also guards the remainder below against a zero count.
        ASSERT_GT(count, 0);
        CGameSpecificMove move = list[random() % count];

        std::uint32_t k1 = 0;
        std::uint32_t k2 = 0;
        ASSERT_NO_FATAL_FAILURE(expectedKey(*engine, move.m_key, move.m_delta, k1, k2));
        const std::uint32_t before1 = engine.state().m_positionKey[0];
        const std::uint32_t before2 = engine.state().m_positionKey[1];
        ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, move, 0));
        ASSERT_EQ(engine.state().m_positionKey[0], k1) << "step " << step;
        ASSERT_EQ(engine.state().m_positionKey[1], k2) << "step " << step;

        if (move.m_join == 0) {
            // The same group goes back by the negated delta, so +1 is answered by -1. The cast is
            // needed because negation widens the value to int.
            CGameSpecificMove back(move.m_key, static_cast<signed char>(-move.m_delta));
            ASSERT_TRUE(engine->Px_IsMoveLegal(EUserSide, back)) << "step " << step;
            ASSERT_TRUE(engine->Px_AddMoveToHistory(EUserSide, back, 0));
            ASSERT_EQ(engine.state().m_positionKey[0], before1) << "step " << step;
            ASSERT_EQ(engine.state().m_positionKey[1], before2) << "step " << step;
            // Steps back over the reverse move, so the walk goes on from the position after the
            // chosen move.
            ASSERT_TRUE(engine->Px_RewindMoves(EUserSide, 1));
        }
        engine->Px_CollapseMoveHistory(EUserSide);

        const CGameState& s = engine.state();
        ASSERT_EQ(s.m_historyPosition, s.m_historyLength);
        // Holding 0 from the start means an entry with key 0 fails as well as a repeated key.
        std::set<std::uint32_t> seen = {0u};
        for (int i = 0; i < s.m_historyLength; ++i) {
            ASSERT_TRUE(seen.insert(s.m_history[i].m_positionKey).second) << "step " << step << " entry " << i;
        }

        // A real copy is needed: s refers to the live state, which the rewind changes, so
        // comparing against s would compare the state with itself.
        const auto here = std::make_unique<CGameState>(s);
        // Runs from 0, no rewind at all, to the whole history: with 4 entries the remainder by 5
        // gives 0 to 4. The added 1 also keeps an empty history from dividing by zero.
        const int back = static_cast<int>(random() % (s.m_historyLength + 1));
        ASSERT_TRUE(engine->Px_RewindMoves(EUserSide, back));
        ASSERT_TRUE(engine->Px_FastForwardMoves(EUserSide, back));
        ASSERT_TRUE(samePosition(*here, engine.state())) << "step " << step << " rewound " << back;
    }
}

TEST(RandomWalk, KeysReplaysAndCollapseHoldAtEveryStep) {
    const std::uint32_t seed = walkSeed();
    std::cout << "random walk seed " << seed << " (TACKLO_SEED=" << seed << " replays it)\n";
    ASSERT_NO_FATAL_FAILURE(walk(moves_fixture::joinsPuzzle(), seed, 300));
    // The second walk's seed derives from the first, so the one printed number replays both.
    ASSERT_NO_FATAL_FAILURE(walk(moves_fixture::openPuzzle(), seed + 1, 300));
}

}  // namespace
