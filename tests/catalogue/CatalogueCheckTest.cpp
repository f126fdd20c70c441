// The catalogue checks: the compiled catalogue passes them all, and fixture catalogues with a
// planted fault are caught for exactly that fault.
#include <gtest/gtest.h>

#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/PuzzleFile.h"
#include "engine/data/ShapeTables.h"
#include "tools/catalogue/ShapeCheck.h"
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

// A one-puzzle level table built from a drawing and solutions in stored directions.
class FixtureCatalogue {
public:
    FixtureCatalogue(const std::vector<std::string>& board, const std::vector<std::string>& target,
                     const std::vector<Solution>& solutions) {
        Puzzle p;
        std::string error;
        EXPECT_TRUE(puzzleFromDrawing(board, target, p, error)) << error;
        encodePuzzle({p, solutions}, m_levels);
        m_levels.push_back('$');
        m_view = {{m_levels.data(), static_cast<int>(m_levels.size())}, {m_end, 1}, {m_end, 1}, nullptr, 0};
    }
    [[nodiscard]] std::vector<std::string> problems() const {
        CatalogueReport report;
        (void)verifyCatalogue(m_view, 1, report);
        std::vector<std::string> out;
        for (const PuzzleFinding& f : report.findings) out.push_back(f.problem);
        return out;
    }

private:
    std::vector<uint8_t> m_levels;
    const unsigned char m_end[1] = {'$'};
    TPuzzleCatalogue m_view{};
};

bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems) {
        if (p.find(what) != std::string::npos) return true;
    }
    return false;
}

// Stored 4 x 5: the target piece must go from the left to the right past the tacklo singles b
// and c, which can only drop into the gap beside two plain bars.
const std::vector<std::string> kBoard = {"AA..b", "AA..c", "DDDD.", "EEEE."};
const std::vector<std::string> kTarget = {"...AA", "...AA", ".....", "....."};

Solution optimalSolution() {
    Puzzle p;
    std::string error;
    EXPECT_TRUE(puzzleFromDrawing(kBoard, kTarget, p, error));
    const SolveResult r = solvePuzzle(p);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    return r.moves;
}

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
            EXPECT_EQ(problems, (std::vector<std::string>{"solution 1 has 6 moves"})) << c.name;
        }
    }
    EXPECT_TRUE(mentions(FixtureCatalogue(kBoard, {"....A", "...AA", ".....", "....."}, {best})
                             .problems(),
                         "2 x 2 square"));
    EXPECT_TRUE(mentions(FixtureCatalogue({"AA..b", "AA..c", "DDDD.", "bbEE."}, kTarget, {best}).problems(),
                         "tacklo piece 2 has 3 cells"));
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
