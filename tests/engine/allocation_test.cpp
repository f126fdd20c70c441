// The engine must never allocate: this program counts every global allocation and checks that
// loading, classifying, playing and the hint and history services make none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"

namespace {

// Switches the counting on for the span of a CAllocationCount. The operators below serve the
// entire program, so without this flag the test framework's own allocations would be added too.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Memory comes from malloc because a new expression here would call the replaced operator and
// recurse. A size of 0 is raised to 1: malloc(0) may return null, which would be taken for
// exhausted memory and throw, while operator new has to return a non-null pointer for it.
void* countedAllocation(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Counts the allocations made while it is alive; no test assertion may run inside it.
class CAllocationCount {
public:
    CAllocationCount() {
        // Reset before counting starts, so that no allocation is counted and then wiped. The
        // counters are global: a second object alive at the same time would clear the first one's
        // count and, when destroyed, stop counting for both.
        g_allocations = 0;
        g_counting = true;
    }
    ~CAllocationCount() { g_counting = false; }
    [[nodiscard]] long count() const { return g_allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
// Replaced together with operator new, since pointers obtained from malloc must go back through
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Gives the zero in the next test its meaning: if the replaced operators were not in effect, that
// count would be zero whatever the engine did.
TEST(Allocation, TheCounterSeesAnAllocation) {
    long seen = 0;
    {
        CAllocationCount count;
        auto probe = std::make_unique<int>(3);
        seen = count.count();
    }
    EXPECT_EQ(seen, 1);
}

TEST(Allocation, EngineOperationsAllocateNothing) {
    auto engine = std::make_unique<CTackloEngine>();
    const CFixtureCatalogue catalogue({fixtures::largest(), fixtures::joins()}, {fixtures::severalSolutions()},
                                      {fixtures::tutorialOne()}, std::vector<double>(600, 2.5));
    const CNewGameSettings level = settingsFor(EPuzzleSetLevels, 1, 1, 1);
    CNewGameSettings joins = settingsFor(EPuzzleSetLevels, 2, 0, 0);
    joins.level = 7;
    const CNewGameSettings demo = settingsFor(EPuzzleSetDemo, 1, 1, 1);
    engine->setCatalogue(catalogue.view());
    ASSERT_TRUE(engine->Px_InitialiseNewGame(EUserSide, &level));  // first use of every static

    bool loaded = true;
    int played = 0;
    int answers = 0;  // keeps the queries' results alive
    long allocations = 0;
    {
        CAllocationCount count;
        engine->setCatalogue(catalogue.view());
        // The call stands to the left of &&, so it runs even when an earlier load has failed.
        loaded = engine->Px_InitialiseNewGame(EUserSide, &level) && loaded;
        loaded = engine->Px_InitialiseNewGame(EUserSide, &demo) && loaded;
        loaded = engine->Px_InitialiseNewGame(EUserSide, &joins) && loaded;
        CGameState& state = engine->m_gameState;
        state.ReClassifyShapesOnBoard(0);
        for (int i = 0; i < 6; ++i) {
            CGameSpecificMove* list = nullptr;
            const int n = engine->Px_GenerateMoves(EUserSide, &list);
            // Also keeps the modulo below from dividing by zero. The index wraps on short lists:
            // with n = 4, i = 5 takes entry 1.
            if (n == 0) {
                break;
            }
            CGameSpecificMove move = list[i % n];
            engine->Px_HowManyTimes(EUserSide, move);
            if (engine->Px_IsMoveLegal(EUserSide, move) && engine->Px_AddMoveToHistory(EUserSide, move, 0)) {
                ++played;
                state.CreateJoinList();
                answers += state.TestIfKnownSolnShape(move);
                engine->Px_CollapseMoveHistory(EUserSide);
            }
        }
        engine->Px_TestGameState(EUserSide);
        engine->Px_MergeWithSolution(EUserSide);
        engine->Px_RewindMoves(EUserSide, 2);
        engine->Px_FastForwardMoves(EUserSide, 1);
        answers += state.GetShape(2).m_shape;
        answers += state.GetButterfly();
        engine->Px_RateSort();
        int puzzle = 0;
        double rating = 0.0;
        loaded = engine->Px_SetPuzzle(3, 4, 100, 20, 0, puzzle, rating) && loaded;
        allocations = count.count();
    }
    EXPECT_TRUE(loaded);
    // A run in which no move was accepted would also allocate nothing, so the zero counts only if
    // something was played.
    EXPECT_GT(played, 0);
    EXPECT_GT(answers, 0);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
