// The solver against the game engine itself: on random small puzzles loaded upright by the
// engine, the solver's optimum equals a plain breadth-first search that only generates, plays
// and tests moves through the engine, and every solution the solver returns replays legally in
// the engine to a solved board.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "engine/TackloEngine.h"
#include "tools/solver/PuzzleCodec.h"
#include "tools/solver/PuzzleText.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

// The parts of the live state that decide which moves exist and what they do.
std::string snapshot(const CGameState& s) {
    // The three arrays are joined as raw bytes in a fixed order, so the string serves both as a
    // key for states already seen and as a saved state that restore can copy back.
    std::string out(reinterpret_cast<const char*>(s.m_board), kGridBytes);
    out.append(reinterpret_cast<const char*>(s.m_groupMap), sizeof(s.m_groupMap));
    out.append(reinterpret_cast<const char*>(s.m_tacklo), sizeof(s.m_tacklo));
    return out;
}

// Reads the pieces at the offsets snapshot wrote them, so the two must change together.
void restore(CGameState& s, const std::string& snap) {
    std::memcpy(s.m_board, snap.data(), kGridBytes);
    std::memcpy(s.m_groupMap, snap.data() + kGridBytes, sizeof(s.m_groupMap));
    std::memcpy(s.m_tacklo, snap.data() + kGridBytes + sizeof(s.m_groupMap), sizeof(s.m_tacklo));
    // The snapshot leaves out the history position, so it is reset here; otherwise it would carry
    // over from whichever state was explored before.
    s.m_historyPosition = 0;
}

// Optimal length through the engine's own operations; -1 unsolvable, -2 beyond the limit.
int engineLength(CTackloEngine& e, size_t limit) {
    // A state enters this set when it is queued, not when it is expanded, so two routes to the
    // same position queue it once, at the smaller depth.
    std::set<std::string> seen{snapshot(e.m_gameState)};
    std::deque<std::pair<std::string, int>> queue{{snapshot(e.m_gameState), 0}};
    while (!queue.empty()) {
        const auto [snap, depth] = queue.front();
        queue.pop_front();
        restore(e.m_gameState, snap);
        // States leave the queue in order of depth, so the first solved one gives the shortest
        // length. A puzzle that starts solved returns 0.
        if (e.Px_TestGameState(EUserSide) == 2) return depth;
        CGameSpecificMove* list = nullptr;
        const int n = e.Px_GenerateMoves(EUserSide, &list);
        // The moves are copied out before any is played, so the loop does not depend on the
        // engine's list staying unchanged.
        const std::vector<CGameSpecificMove> moves(list, list + n);
        for (CGameSpecificMove m : moves) {
            // Each move must start from the parent state, which the previous pass has altered.
            restore(e.m_gameState, snap);
            e.Px_PlayMove(EUserSide, m, 2);
            std::string next = snapshot(e.m_gameState);
            if (seen.insert(next).second) queue.push_back({std::move(next), depth + 1});
        }
        // Checked after a state's moves are all tried, so the set can pass the limit by one
        // state's successors before the search gives up.
        if (seen.size() > limit) return -2;
    }
    return -1;
}

// An engine move is an offset in its grid, where one row down is kGridStride cells further on.
signed char deltaOf(Dir d) {
    switch (d) {
        case Dir::Left: return -1;
        case Dir::Right: return 1;
        case Dir::Down: return kGridStride;
        case Dir::Up: return -kGridStride;
    }
    return 0;
}

// Stored the catalogue's way: never taller than wide, the 2 x 2 target piece, dominoes and
// singles, about half of them tacklo pieces.
Puzzle randomStoredPuzzle(std::mt19937& rng) {
    // The width is raised to at least the height: sides 5 and 3 give a 5 x 5 board.
    std::uniform_int_distribution<int> side(3, 5), kind(0, 2), coin(0, 1);
    Puzzle p;
    p.height = side(rng);
    p.width = std::max(p.height, side(rng));
    auto place = [&](int piece, int h, int w) {
        // Gives up after 30 random spots, so a crowded board simply gets fewer pieces.
        for (int attempt = 0; attempt < 30; ++attempt) {
            const int r = std::uniform_int_distribution<int>(0, p.height - h)(rng);
            const int c = std::uniform_int_distribution<int>(0, p.width - w)(rng);
            bool free = true;
            // Index i walks the piece row by row: for a 2 x 1 piece, i = 1 is row 1, column 0.
            // Zero marks an empty cell.
            for (int i = 0; i < h * w; ++i) free = free && p.cells[(r + i / w) * p.width + c + i % w] == 0;
            if (!free) continue;
            for (int i = 0; i < h * w; ++i) p.cells[(r + i / w) * p.width + c + i % w] = static_cast<uint8_t>(piece);
            return true;
        }
        return false;
    };
    (void)place(1, 2, 2);
    // The target square is drawn without regard to where piece 1 lies, so the two may overlap or
    // coincide.
    const int tr = std::uniform_int_distribution<int>(0, p.height - 2)(rng);
    const int tc = std::uniform_int_distribution<int>(0, p.width - 2)(rng);
    for (int i = 0; i < 4; ++i) p.targets.push_back({1, static_cast<uint8_t>((tr + i / 2) * p.width + tc + i % 2)});
    // A 3 x 3 board tries 2 or 3 extra pieces, a 5 x 5 board 2 to 11.
    const int extra = std::uniform_int_distribution<int>(2, p.width * p.height / 2 - 1)(rng);
    int piece = 2;
    for (int i = 0; i < extra; ++i) {
        const int k = kind(rng);
        // The number advances only when a piece was placed, which keeps piece numbers consecutive.
        if (place(piece, k == 1 ? 2 : 1, k == 2 ? 2 : 1)) p.tacklo[piece++] = coin(rng) == 1;
    }
    return p;
}

class EngineCrossCheck : public testing::Test {
protected:
    void load(const std::vector<uint8_t>& table, int number) {
        // The catalogue holds a pointer into this vector, so the table is copied into the fixture
        // first and stays there while the engine uses it.
        m_levels = table;
        m_catalogue = TPuzzleCatalogue{{m_levels.data(), static_cast<int>(m_levels.size())},
                                       {m_empty, 1},
                                       {m_empty, 1},
                                       nullptr,
                                       0};
        m_engine->setCatalogue(m_catalogue);
        CNewGameSettings settings;
        settings.seed = 1;
        settings.puzzleNumber = number;
        settings.portrait = 1;
        ASSERT_TRUE(m_engine->Px_InitialiseNewGame(EUserSide, &settings));
    }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    std::vector<uint8_t> m_levels;
    const unsigned char m_empty[1] = {'$'};
    TPuzzleCatalogue m_catalogue{};
};

TEST_F(EngineCrossCheck, SolverAgreesWithTheEngine) {
    // A new seed each run covers new puzzles; it is printed so that a failing run can be repeated.
    const unsigned seed = std::random_device{}();
    std::printf("engine cross-check seed %u\n", seed);
    std::mt19937 rng(seed);
    int compared = 0, solved = 0;
    for (int i = 0; i < 150; ++i) {
        const Puzzle stored = randomStoredPuzzle(rng);
        std::vector<uint8_t> table;
        encodePuzzle({stored, {}}, table);
        table.push_back('$');
        load(table, 1);
        const int expected = engineLength(*m_engine, 40000);
        // Puzzles too large for the plain search are skipped and do not count as compared.
        if (expected == -2) continue;
        ++compared;
        // The engine loads the stored puzzle in portrait, so the solver gets the reflected one;
        // otherwise its keys and directions would not fit the engine's board.
        const Puzzle upright = reflected(stored);
        const SolveResult r = solvePuzzle(upright);
        const std::string where = "seed " + std::to_string(seed) + " puzzle " + std::to_string(i) + "\n" +
                                  testing::PrintToString(drawBoard(stored));
        ASSERT_EQ(r.length, expected) << where;
        if (expected < 0) continue;
        ++solved;
        // The search left the engine in some other state, so the puzzle is loaded afresh before
        // the replay.
        load(table, 1);
        for (const Move& m : r.moves) {
            CGameSpecificMove move(m.key, deltaOf(m.dir));
            ASSERT_TRUE(m_engine->Px_IsMoveLegal(EUserSide, move)) << where;
            ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, move, 0)) << where;
        }
        EXPECT_EQ(m_engine->Px_TestGameState(EUserSide), 2) << where;
    }
    // These floors keep the test from passing when nearly all of the 150 puzzles were skipped or
    // unsolvable.
    EXPECT_GT(compared, 100);
    EXPECT_GT(solved, 20);
}

}  // namespace
}  // namespace tacklo
