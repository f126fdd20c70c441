// The catalogue checks: the compiled catalogue passes them all, and fixture catalogues with a
// planted fault are caught for exactly that fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/PuzzleFile.h"
#include "engine/data/ShapeTables.h"
#include "tools/catalogue/ShapeCheck.h"
#include "tools/generator/Likeness.h"
#include "tools/generator/PuzzleAnalysis.h"
#include "tools/solver/PuzzleText.h"

namespace tacklo {
namespace {

TEST(Catalogue, CompiledCatalogueVerifies) {
    CatalogueReport report;
    const bool ok = verifyCatalogue(compiledCatalogue(), 2, report);
    for (const PuzzleFinding& f : report.findings) ADD_FAILURE() << genreName(f.genre) << " " << f.number << ": " << f.problem;
    EXPECT_TRUE(ok);
    EXPECT_GT(report.puzzles, 0);
}

// A small catalogue of its own: tables encoded from puzzles as stored, and level ratings.
class FixtureCatalogue {
public:
    FixtureCatalogue(std::vector<EncodedPuzzle> levels, std::vector<EncodedPuzzle> demo,
                     std::vector<EncodedPuzzle> tutorial, std::vector<double> ratings = {})
        : m_ratings(std::move(ratings)) {
        encodeTable(levels, m_levels);
        encodeTable(demo, m_demo);
        encodeTable(tutorial, m_tutorial);
        m_view = {{m_levels.data(), static_cast<int>(m_levels.size())},
                  {m_demo.data(), static_cast<int>(m_demo.size())},
                  {m_tutorial.data(), static_cast<int>(m_tutorial.size())},
                  m_ratings.data(),
                  static_cast<int>(m_ratings.size())};
    }
    // A one-puzzle level table built from a drawing and solutions in stored directions.
    FixtureCatalogue(const std::vector<std::string>& board, const std::vector<std::string>& target,
                     const std::vector<Solution>& solutions)
        : FixtureCatalogue({{drawnPuzzle(board, target), solutions}}, {}, {}) {}

    [[nodiscard]] CatalogueReport report() const {
        CatalogueReport report;
        (void)verifyCatalogue(m_view, 1, report);
        return report;
    }
    // What was found about single puzzles of one table (the fixture is far from a whole
    // catalogue, so what concerns the tables as a whole is left out).
    [[nodiscard]] std::vector<std::string> problems(Genre genre = Genre::Levels) const {
        std::vector<std::string> out;
        for (const PuzzleFinding& f : report().findings) {
            if (f.genre == genre && f.number > 0) out.push_back(std::to_string(f.number) + ": " + f.problem);
        }
        return out;
    }
    [[nodiscard]] std::vector<std::string> tableProblems() const {
        std::vector<std::string> out;
        for (const PuzzleFinding& f : report().findings) {
            if (f.number == 0) out.push_back(f.problem);
        }
        return out;
    }

    static Puzzle drawnPuzzle(const std::vector<std::string>& board, const std::vector<std::string>& target) {
        Puzzle p;
        std::string error;
        EXPECT_TRUE(puzzleFromDrawing(board, target, p, error)) << error;
        return p;
    }

private:
    static void encodeTable(const std::vector<EncodedPuzzle>& puzzles, std::vector<uint8_t>& bytes) {
        for (const EncodedPuzzle& p : puzzles) encodePuzzle(p, bytes);
        bytes.push_back('$');
    }

    std::vector<uint8_t> m_levels, m_demo, m_tutorial;
    std::vector<double> m_ratings;
    TPuzzleCatalogue m_view{};
};

bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems) {
        if (p.find(what) != std::string::npos) return true;
    }
    return false;
}

// Stored 4 x 5: the target piece must go right past the tacklo single b, which can only drop
// down the last column beside two plain bars.
const std::vector<std::string> kBoard = {"AA..b", "AA...", "DDDD.", "EEEEc"};
const std::vector<std::string> kTarget = {"...AA", "...AA", ".....", "....."};

Solution optimalSolution() {
    Puzzle p;
    std::string error;
    EXPECT_TRUE(puzzleFromDrawing(kBoard, kTarget, p, error));
    const SolveResult r = solvePuzzle(p);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    return r.moves;
}

EncodedPuzzle kBoardPuzzle() { return {FixtureCatalogue::drawnPuzzle(kBoard, kTarget), {optimalSolution()}}; }

TEST(Catalogue, PlantedFaultsAreFound) {
    const Solution best = optimalSolution();
    Solution longer = best;
    longer.insert(longer.begin(), {{1, Dir::Right}, {1, Dir::Left}});
    Solution illegal = best;
    illegal.insert(illegal.begin(), Move{1, Dir::Up});
    struct Case {
        const char* name;
        std::vector<Solution> solutions;
        const char* expect;  // nullptr: no problem about the solutions
    };
    const std::vector<Case> cases = {
        {"optimal", {best}, nullptr},
        {"not optimal", {longer}, "the optimum is"},
        {"illegal move", {illegal}, "move 1 is illegal"},
        {"shorter second", {longer, best}, "shorter than the first"},
        {"none stored", {}, "0 stored solutions"},
    };
    for (const Case& c : cases) {
        const auto problems = FixtureCatalogue(kBoard, kTarget, c.solutions).problems();
        if (c.expect) {
            EXPECT_TRUE(mentions(problems, c.expect)) << c.name << ": " << testing::PrintToString(problems);
        } else {
            // This small fixture is shorter than a level may be; only its length is remarked on.
            EXPECT_EQ(problems, (std::vector<std::string>{"1: solution 1 has 5 moves"})) << c.name;
        }
    }
    EXPECT_TRUE(mentions(FixtureCatalogue(kBoard, {"....A", "...AA", ".....", "....."}, {best})
                             .problems(),
                         "2 x 2 square"));
    EXPECT_TRUE(mentions(FixtureCatalogue({"AA..b", "AA...", "DDDD.", "bbEEc"}, kTarget, {best}).problems(),
                         "tacklo piece 2 has 3 cells"));
}

// The start: the target piece must need other pieces to move (except in the tutorial), and no
// two tacklo pieces may touch.
TEST(Catalogue, StartChecks) {
    const std::vector<std::string> open = {"AA...", "AA...", ".....", "DDDD."};
    const std::vector<std::string> touching = {"AA.bc", "AA...", "DDDD.", "EEEE."};
    Solution straight = {{1, Dir::Right}, {1, Dir::Right}, {1, Dir::Right}};
    const Solution touchingBest = [&] {
        const SolveResult r = solvePuzzle(FixtureCatalogue::drawnPuzzle(touching, kTarget));
        EXPECT_EQ(r.status, SolveStatus::Solved);
        return r.moves;
    }();
    struct Case {
        const char* name;
        EncodedPuzzle puzzle;
        Genre genre;
        const char* expect;
        bool found;
    };
    const std::vector<Case> cases = {
        {"target alone, level", {FixtureCatalogue::drawnPuzzle(open, kTarget), {straight}}, Genre::Levels,
         "solvable by the target piece alone", true},
        {"target alone, demo", {FixtureCatalogue::drawnPuzzle(open, kTarget), {straight}}, Genre::Demo,
         "solvable by the target piece alone", true},
        {"target alone, tutorial", {FixtureCatalogue::drawnPuzzle(open, kTarget), {straight}}, Genre::Tutorial,
         "solvable by the target piece alone", false},
        {"blocked", kBoardPuzzle(), Genre::Levels, "solvable by the target piece alone", false},
        {"touching", {FixtureCatalogue::drawnPuzzle(touching, kTarget), {touchingBest}}, Genre::Levels,
         "two tacklo pieces touch", true},
        {"apart", kBoardPuzzle(), Genre::Levels, "two tacklo pieces touch", false},
    };
    for (const Case& c : cases) {
        std::vector<EncodedPuzzle> tables[3];
        tables[static_cast<int>(c.genre) - 1] = {c.puzzle};
        const auto problems = FixtureCatalogue(tables[0], tables[1], tables[2]).problems(c.genre);
        EXPECT_EQ(mentions(problems, c.expect), c.found) << c.name << ": " << testing::PrintToString(problems);
    }
}

// Alike is the same board whatever the numbering, in either hand, and across tables.
TEST(Catalogue, AlikePuzzlesAreFound) {
    const EncodedPuzzle base = kBoardPuzzle();
    EncodedPuzzle renumbered = base;  // the bars D and E swap numbers
    for (uint8_t& v : renumbered.puzzle.cells) v = v == 2 ? 3 : v == 3 ? 2 : v;
    std::swap(renumbered.puzzle.tacklo[2], renumbered.puzzle.tacklo[3]);
    EncodedPuzzle mirror = base;
    mirror.puzzle = reflected(mirrored(reflected(base.puzzle)));
    EncodedPuzzle plainer = base;  // one tacklo piece fewer: a different puzzle
    for (int p = 2; p <= Puzzle::kMaxPiece; ++p) plainer.puzzle.tacklo[p] = false;
    struct Case {
        const char* name;
        std::vector<EncodedPuzzle> levels, demo;
        Genre genre;
        const char* expect;  // nullptr: nothing alike
    };
    const std::vector<Case> cases = {
        {"renumbered", {base, renumbered}, {}, Genre::Levels, "2: alike levels 1"},
        {"mirrored", {base, mirror}, {}, Genre::Levels, "2: alike levels 1"},
        {"across tables", {base}, {mirror}, Genre::Demo, "1: alike levels 1"},
        {"different tacklo", {base, plainer}, {}, Genre::Levels, nullptr},
    };
    for (const Case& c : cases) {
        const auto problems = FixtureCatalogue(c.levels, c.demo, {}).problems(c.genre);
        if (c.expect) {
            EXPECT_TRUE(mentions(problems, c.expect)) << c.name << ": " << testing::PrintToString(problems);
        } else {
            EXPECT_FALSE(mentions(problems, "alike")) << c.name << ": " << testing::PrintToString(problems);
        }
    }
}

// The compiled tutorial with one fault planted at a time.
TEST(Catalogue, TutorialRules) {
    std::vector<EncodedPuzzle> tutorial;
    std::string error;
    ASSERT_TRUE(decodeGenre(compiledCatalogue(), Genre::Tutorial, tutorial, error)) << error;
    ASSERT_EQ(tutorial.size(), 6u);
    auto withFault = [&](const std::function<void(std::vector<EncodedPuzzle>&)>& plant) {
        std::vector<EncodedPuzzle> t = tutorial;
        plant(t);
        return FixtureCatalogue({}, {}, t).problems(Genre::Tutorial);
    };
    auto clearPiece = [](Puzzle& p, uint8_t piece) {
        for (uint8_t& v : p.cells) v = v == piece ? 0 : v;
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<EncodedPuzzle>&)> plant;
        const char* expect;  // nullptr: the tutorial passes
    };
    const std::vector<Case> cases = {
        {"as compiled", [](std::vector<EncodedPuzzle>&) {}, nullptr},
        {"first tutorial's moves changed", [](auto& t) { t[0].solutions[0][4].dir = Dir::Up; },
         "1: is not the historic first tutorial"},
        {"second move shown", [](auto& t) { t[5].solutions[0].push_back(t[5].solutions[0][0]); },
         "6: does not carry a single move"},
        {"a second solution", [](auto& t) { t[1].solutions.push_back(t[1].solutions[0]); }, "2: 2 stored solutions"},
        // The bar over the gem goes, so nothing hides it.
        {"gem uncovered", [&](auto& t) { clearPiece(t[3].puzzle, 3); t[3].solutions[0] = {{2, Dir::Up}}; },
         "4: no piece hides column 3, row 3"},
        {"target piece in the mole's lesson",
         [](auto& t) {
             Puzzle& p = t[4].puzzle;
             const auto free = std::find(p.cells.begin(), p.cells.begin() + p.cellCount(), 0);
             *free = 1;
         },
         "5: has a piece 1"},
    };
    for (const Case& c : cases) {
        const auto problems = withFault(c.plant);
        if (c.expect) {
            EXPECT_TRUE(mentions(problems, c.expect)) << c.name << ": " << testing::PrintToString(problems);
        } else {
            EXPECT_EQ(problems, std::vector<std::string>{}) << c.name;
        }
    }
}

// Ratings within their range, and ranked by the engine in table order.
TEST(Catalogue, RatingsAndRanking) {
    const std::vector<EncodedPuzzle> levels(3, kBoardPuzzle());
    struct Case {
        const char* name;
        std::vector<double> ratings;
        const char* expect;  // nullptr: neither a rating nor the ranking is remarked on
    };
    const std::vector<Case> cases = {
        {"rising", {1.0, 2.0, 3.0}, nullptr},
        // The engine's place bias (a hundredth per place) keeps equal ratings in table order.
        {"equal", {2.0, 2.0, 2.0}, nullptr},
        {"second easier", {2.0, 1.0, 3.0}, "the ranking leaves table order at slot 1 (puzzle 2), 2 slots"},
        {"a drop beyond the hundredth of bias", {1.0, 0.985, 3.0}, "leaves table order at slot 1"},
        {"a drop within the bias", {1.0, 0.995, 3.0}, nullptr},
        {"too hard", {1.0, 2.0, 7.5}, "3: rating 7.5 outside 0.3..7.0"},
        {"too easy", {0.2, 2.0, 3.0}, "1: rating 0.2 outside"},
    };
    for (const Case& c : cases) {
        const FixtureCatalogue f(levels, {}, {}, c.ratings);
        std::vector<std::string> problems = f.tableProblems();
        for (const std::string& p : f.problems()) problems.push_back(p);
        if (c.expect) {
            EXPECT_TRUE(mentions(problems, c.expect)) << c.name << ": " << testing::PrintToString(problems);
        } else {
            EXPECT_FALSE(mentions(problems, "rating ") || mentions(problems, "ranking")) << c.name << ": "
                                                                                    << testing::PrintToString(problems);
        }
        EXPECT_TRUE(mentions(problems, "3 ratings for 3 level puzzles, the game ranks 600")) << c.name;
    }
}

// Novice's first four normal slots come after its twenty bonus slots; with those four of the
// four sizes, Novice has the mix, the other difficulties (empty here) do not.
TEST(Catalogue, BoardSizesMixPerDifficulty) {
    auto sized = [](int rows, int cols) {
        std::vector<std::string> board(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
        std::vector<std::string> target = board;
        board[0].replace(0, 2, "AA");
        board[1].replace(0, 2, "AA");
        target[0].replace(static_cast<size_t>(cols - 2), 2, "AA");
        target[1].replace(static_cast<size_t>(cols - 2), 2, "AA");
        return EncodedPuzzle{FixtureCatalogue::drawnPuzzle(board, target), {}};
    };
    std::vector<EncodedPuzzle> levels(20, sized(4, 5));
    for (const auto& [r, c] : {std::pair{4, 5}, {5, 5}, {5, 6}, {5, 7}}) levels.push_back(sized(r, c));
    std::vector<double> ratings(levels.size());
    for (size_t i = 0; i < ratings.size(); ++i) ratings[i] = 1.0 + 0.1 * static_cast<double>(i);
    const auto mixed = FixtureCatalogue(levels, {}, {}, ratings).tableProblems();
    EXPECT_FALSE(mentions(mixed, "Novice")) << testing::PrintToString(mixed);
    EXPECT_TRUE(mentions(mixed, "Easy normal puzzles have no 4 x 5 board")) << testing::PrintToString(mixed);
    levels.back() = sized(5, 5);
    const auto unmixed = FixtureCatalogue(levels, {}, {}, ratings).tableProblems();
    EXPECT_TRUE(mentions(unmixed, "Novice normal puzzles have no 5 x 7 board")) << testing::PrintToString(unmixed);
    EXPECT_FALSE(mentions(unmixed, "Novice normal puzzles have no 5 x 5")) << testing::PrintToString(unmixed);
}

// Demonstrations: 1 to 3 solutions of 12 to 65 moves, and their joins reported.
TEST(Catalogue, DemonstrationLimitsAndJoins) {
    // Upright, the target piece comes down past the tacklo pieces; the shortest way joins b to
    // c, so the demonstration shows one join.
    const Puzzle upright = FixtureCatalogue::drawnPuzzle({"AA..", "AA..", "bb..", "...c", "...."},
                                                         {"....", "....", "....", "AA..", "AA.."});
    const PuzzleAnalysis a = analysePuzzle(upright, AnalysisLimits{});
    ASSERT_TRUE(a.ok) << a.reason;
    EncodedPuzzle demo{reflected(upright), {}};
    for (const Solution& s : a.solutions) {
        Solution stored;
        for (const Move& m : s) stored.push_back({m.key, reflected(m.dir)});
        demo.solutions.push_back(stored);
    }
    const FixtureCatalogue f({}, {demo}, {});
    const CatalogueReport r = f.report();
    ASSERT_EQ(r.demoJoins.size(), 1u);
    EXPECT_EQ(r.demoJoins[0], a.joinsInOptimal);
    EXPECT_GT(r.demoJoins[0], 0);
    const auto problems = f.problems(Genre::Demo);
    EXPECT_TRUE(mentions(problems, std::to_string(a.solutions.size()) + " stored solutions"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(mentions(problems, "solution 1 has " + std::to_string(a.length) + " moves"))
        << testing::PrintToString(problems);
}

// A puzzle is short of coverage when a join shape that can still reach the target is formed by
// none of its stored solutions.
TEST(Catalogue, JoinShapeCoverage) {
    const Puzzle upright = FixtureCatalogue::drawnPuzzle({"AA..", "AA..", "bb..", "...c", "...."},
                                                         {"....", "....", "....", "AA..", "AA.."});
    const PuzzleAnalysis a = analysePuzzle(upright, AnalysisLimits{});
    ASSERT_TRUE(a.ok) << a.reason;
    ASSERT_GT(a.solutions.size(), 1u) << "the fixture needs shapes off the optimal path";
    EncodedPuzzle all{reflected(upright), {}};
    for (const Solution& s : a.solutions) {
        Solution stored;
        for (const Move& m : s) stored.push_back({m.key, reflected(m.dir)});
        all.solutions.push_back(stored);
    }
    EncodedPuzzle firstOnly = all;
    firstOnly.solutions.resize(1);
    EXPECT_TRUE(FixtureCatalogue({all}, {}, {}).report().shortOfCoverage.empty());
    const auto shortOnes = FixtureCatalogue({firstOnly}, {}, {}).report().shortOfCoverage;
    ASSERT_EQ(shortOnes.size(), 1u);
    EXPECT_EQ(shortOnes[0].genre, Genre::Levels);
    EXPECT_EQ(shortOnes[0].number, 1);
}

TEST(ShapeCheck, GroupsDrawnWholeOrNot) {
    GroupClass square{{0, 0, 1, 1}, {0, 1, 0, 1}, GroupClass::kPlain};
    EXPECT_EQ(classifyGroup(square), KShapeSquare);
    EXPECT_TRUE(drawnWhole(square));
    GroupClass single{{0}, {0}, GroupClass::kPlain};
    EXPECT_EQ(classifyGroup(single), KShapeSingle);
    // Two cells far apart: the single fits first but leaves the other cell undrawn.
    GroupClass apart{{0, 0}, {0, 4}, GroupClass::kPlain};
    EXPECT_FALSE(drawnWhole(apart));
}

TEST(PuzzleFile, ErrorsPointAtLineAndColumn) {
    Puzzle p;
    std::string error;
    EXPECT_TRUE(parsePuzzleText("f", "; c\nboard\nAA.\nAA.\ntarget\n.AA\n.AA\n", p, error)) << error;
    EXPECT_FALSE(parsePuzzleText("f", "board\nAA.\nA?.\ntarget\n...\n...\n", p, error));
    EXPECT_EQ(error.rfind("f:3:2: ", 0), 0u) << error;
    EXPECT_FALSE(parsePuzzleText("f", "board\nAA.\nAA.\ntarget\n...\n..x\n", p, error));
    EXPECT_EQ(error.rfind("f:6:3: ", 0), 0u) << error;
    EXPECT_FALSE(parsePuzzleText("f", "AA.\n", p, error));
    EXPECT_EQ(error.rfind("f:1:1: ", 0), 0u) << error;
}

}  // namespace
}  // namespace tacklo
