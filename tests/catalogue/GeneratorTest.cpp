// The generator's measurements on small boards whose answers are known by hand, its likeness
// test, and that a run depends on its seed only, not on the number of threads.
#include <gtest/gtest.h>

#include "engine/data/Catalogue.h"
#include "tools/catalogue/CatalogueCheck.h"
#include "tools/generator/BoardMaker.h"
#include "tools/generator/Generator.h"
#include "tools/generator/PuzzleAnalysis.h"
#include "tests/solver/DrawnPuzzle.h"
#include "tools/solver/PuzzleText.h"

namespace tacklo {
namespace {

TEST(PuzzleAnalysis, ChecksOfTheStart) {
    struct Case {
        std::vector<std::string> board, target;
        bool targetAlone, touching;
    };
    const std::vector<Case> cases = {
        {{"AA..", "AA..", "....", "...."}, {"....", "....", "..AA", "..AA"}, true, false},
        {{"AA..", "AA..", "BB..", "BB.."}, {"....", "....", "AA..", "AA.."}, false, false},
        // The way round the block is open: the target piece alone gets there.
        {{"AA..", "AAB.", "....", "...."}, {"....", "....", "..AA", "..AA"}, true, false},
        {{"AA..", "AAB.", "..B.", "...."}, {"....", "....", "..AA", "..AA"}, false, false},
        {{"AAbc", "AA..", "....", "...."}, {"....", "....", "AA..", "AA.."}, true, true},
        {{"AAb.", "AA.c", "....", "...."}, {"....", "....", "AA..", "AA.."}, true, false},  // diagonal only
    };
    for (const Case& c : cases) {
        const Puzzle p = drawn(c.board, c.target);
        EXPECT_EQ(solvableByTargetAlone(p), c.targetAlone) << testing::PrintToString(c.board);
        EXPECT_EQ(tackloTouching(p), c.touching) << testing::PrintToString(c.board);
    }
}

// The target piece must come down past b and c. Joining b to c (an L of three) blocks the way
// for good, so that join is a trap; b and c joined as a straight bar still lead to the target.
TEST(PuzzleAnalysis, JoinShapesAreCoveredByStoredSolutions) {
    const Puzzle p = drawn({"AA.", "AA.", "b..", "...", ".c."}, {"...", "...", "...", "AA.", "AA."});
    const PuzzleAnalysis a = analysePuzzle(p, AnalysisLimits{});
    ASSERT_TRUE(a.ok) << a.reason;
    ASSERT_FALSE(a.solutions.empty());
    EXPECT_EQ(static_cast<int>(a.solutions[0].size()), a.length);
    EXPECT_EQ(a.coveredShapes, a.solvableShapes);
    for (size_t i = 1; i < a.solutions.size(); ++i) {
        EXPECT_GE(a.solutions[i].size(), a.solutions[0].size());
        std::vector<int> shapes;
        int joins = 0;
        ASSERT_TRUE(formedShapes(p, a.solutions[i], shapes, joins));
        EXPECT_GT(joins, 0) << "an extra solution is stored only for the join shape it forms";
    }
    EXPECT_GT(a.deadShare, 0.0);
    EXPECT_LT(a.deadShare, 1.0);
}

TEST(PuzzleAnalysis, RejectsWhatTheRulesForbid) {
    // Walls keep the target piece in its corner.
    EXPECT_EQ(analysePuzzle(drawn({"AA#.", "AA#.", "##..", "...."}, {"....", "....", "..AA", "..AA"}), AnalysisLimits{})
                  .reason,
              "unsolvable");
    AnalysisLimits tiny;
    tiny.maxStates = 5;
    EXPECT_EQ(analysePuzzle(drawn({"AA...", "AA...", "B.C..", "....."}, {".....", ".....", "...AA", "...AA"}), tiny)
                  .reason,
              "too large");
}

TEST(BoardMaker, LikenessIgnoresNumberingAndHand) {
    const Puzzle p = drawn({"AAB.", "AAC.", "dd.."}, {"....", "..AA", "..AA"});
    const Puzzle renumbered = drawn({"AAC.", "AAB.", "dd.."}, {"....", "..AA", "..AA"});
    const Puzzle mirror = drawn({".BAA", ".CAA", "..dd"}, {"....", "AA..", "AA.."});
    const Puzzle plain = drawn({"AAB.", "AAC.", "DD.."}, {"....", "..AA", "..AA"});
    EXPECT_EQ(likeness(p), likeness(renumbered));
    EXPECT_EQ(likeness(p), likeness(mirror));
    EXPECT_NE(likeness(p), likeness(plain));
}

TEST(BoardMaker, RandomBoardsKeepTheRules) {
    const uint64_t seed = 77;
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
    GenRandom rng(seed);
    const BoardRules rules{5, 6, 4, 20, 2, 12};
    const BoardMaker maker(rules);
    int made = 0;
    for (int i = 0; i < 300; ++i) {
        Puzzle b;
        if (!maker.randomBoard(rng, b)) continue;
        ++made;
        EXPECT_TRUE(maker.withinRules(b));
        for (int m = 0; m < 5; ++m) {
            if (maker.mutate(rng, b)) {
                EXPECT_TRUE(maker.withinRules(b));
            }
        }
    }
    EXPECT_GT(made, 30);
}

TEST(Generator, SameSeedSameCatalogueOnAnyThreadCount) {
    auto run = [](int threads) {
        GeneratorOptions o;
        o.seed = 5;
        o.threads = threads;
        o.climbSteps = 3;
        o.levelCount = 4;
        o.demoPool = 10;
        o.climbStates = 20'000;
        o.analysisStates = 40'000;
        GeneratedCatalogue c;
        GeneratorReport r;
        std::string error;
        EXPECT_TRUE(generateCatalogue(o, c, r, error)) << error;
        return writeCatalogueSource({}, c.levels) + writeCatalogueSource({}, c.demo) +
               writeCatalogueSource({}, c.tutorial);
    };
    EXPECT_EQ(run(1), run(4));
}

}  // namespace
}  // namespace tacklo
