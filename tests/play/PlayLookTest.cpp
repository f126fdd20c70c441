// What a player sees of the board: the smallest and the largest board in portrait and landscape
// at phone, tablet and desktop sizes, at the start, in the middle of a drag and just after a
// join, saved as PNG beside the build for a look, and checked where a fault would show: a
// piece's colour at its cell, the dragged piece drawn under the finger, the target area.
#include "PlayFixture.h"

#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Slot {
    int difficulty = -1;
    int level = -1;
    int joinIndex = -1;  // the first joining move of the first stored solution, -1 for none
};

// The first slot with a board of this size, preferring one whose first solution joins pieces.
Slot slotOfSize(int width, int height) {
    Slot first;
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        for (int level = 0; level < 100; ++level) {
            int puzzle = 0;
            double rating = 0.0;
            if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, 0, puzzle, rating)) continue;
            CNewGameSettings settings;
            settings.puzzleNumber = puzzle;
            if (!TBengine.Px_InitialiseNewGame(EUserSide, &settings)) continue;
            const CGameState& state = TBengine.m_gameState;
            if (state.m_width != width || state.m_height != height) continue;
            if (first.level < 0) first = {difficulty, level, -1};
            for (int i = 0; i < state.m_solutionLength[0]; ++i) {
                if (state.m_solutions[0][i].m_join) return {difficulty, level, i};
            }
        }
    }
    return first;
}

struct Shot {
    int boardWidth;
    int boardHeight;
    int screenWidth;
    int screenHeight;
};

std::string shotName(const Shot& s, const char* moment) {
    return UiFixture::lookDir() + "/look/play/board" + std::to_string(s.boardWidth) + "x" +
           std::to_string(s.boardHeight) + "-" + std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight) +
           "-" + moment + ".png";
}

// Whether a drawn pixel has the hue of a piece colour (the art's main tone of each).
bool looksLike(const std::string& colour, Color4B c) {
    if (colour == "blue") return c.b > c.r + 30 && c.b > c.g;
    if (colour == "green") return c.g > c.r + 30 && c.g > c.b + 30;
    if (colour == "yellow") return c.r > c.b + 60 && c.g > c.b + 60;
    if (colour == "orange") return c.r > c.g + 30 && c.g > c.b;
    if (colour == "pink" || colour == "purple") return c.b > c.g + 20 && c.r > c.g + 20;
    if (colour == "turquoise") return c.g > c.r + 30 && c.b > c.r + 30;
    return false;
}

class PlayLookTest : public PlayFixture, public ::testing::WithParamInterface<Shot> {
protected:
    // The centre of the first cell of the first plain (non-target, non-tacklo) shape, and
    // its colour name.
    bool plainCell(Vec2& at, std::string& colour) const {
        const CGameState& state = live();
        for (int i = 1; i <= state.m_shapeCount; ++i) {
            const TShapeLocation& shape = state.m_shapes[i];
            if (shape.m_key == 1 || shape.m_tacklo) continue;
            const unsigned char* pattern = &KShapeList[shape.m_shape * KShapePatternSize];
            for (int cell = 0; cell < KShapePatternSize; ++cell) {
                if (pattern[cell] < 39 || pattern[cell] > 58) continue;
                at = cellCentre(shape.m_column + cell % 5, shape.m_row + cell / 5);
                colour = Level::qvrColour(shape.m_colour);
                return true;
            }
        }
        return false;
    }
    // The centre of a cell no piece covers, inside the target area or outside it.
    bool freeCell(Vec2& at, bool inTarget) const {
        const CGameState& state = live();
        for (int r = 1; r <= state.m_height; ++r) {
            for (int c = 1; c <= state.m_width; ++c) {
                const unsigned char t = state.m_target[r * kGridStride + c];
                const bool target = t != 0 && t != kTargetFree;
                if (target == inTarget && g_level->cellXY(c, r) == 0) {
                    at = cellCentre(c, r);
                    return true;
                }
            }
        }
        return false;
    }
    bool freeTargetCell(Vec2& at) const { return freeCell(at, true); }
    // A pixel in a piece's own tone: red for the target piece, jelly green for a tacklo piece.
    static bool looksLikePiece(const TShapeLocation& shape, Color4B c) {
        if (shape.m_key == 1) return c.r > c.g + 60 && c.r > c.b + 60;
        if (shape.m_tacklo) return c.g > c.r && c.g > c.b + 40;
        return looksLike(Level::qvrColour(shape.m_colour), c);
    }
};

TEST_P(PlayLookTest, BoardAtStartMidDragAndAfterAJoin) {
    const Shot shot = GetParam();
    const Slot slot = slotOfSize(shot.boardWidth, shot.boardHeight);
    ASSERT_GE(slot.level, 0) << "no " << shot.boardWidth << "x" << shot.boardHeight << " board in the catalogue";
    std::filesystem::create_directories(lookDir() + "/look/play");
    playScreen(shot.screenWidth, shot.screenHeight, true);
    ASSERT_NE(startPuzzle(slot.difficulty, slot.level), nullptr);
    ASSERT_TRUE(headless().savePng(shotName(shot, "start")));

    Vec2 cell;
    std::string colour;
    ASSERT_TRUE(plainCell(cell, colour));
    EXPECT_TRUE(looksLike(colour, headless().pixelAt(cell)))
        << colour << " piece shows (" << int(headless().pixelAt(cell).r) << ", " << int(headless().pixelAt(cell).g)
        << ", " << int(headless().pixelAt(cell).b) << ")";
    Vec2 target;
    Vec2 plain;
    if (freeTargetCell(target) && freeCell(plain, false)) {
        // A free target square shows its star, which a plain free square does not.
        const Color4B a = headless().pixelAt(target);
        const Color4B b = headless().pixelAt(plain);
        EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 24)
            << "target (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ") plain (" << int(b.r) << ", "
            << int(b.g) << ", " << int(b.b) << ")";
    }

    // Mid-drag: the first solution move's piece half a cell along, drawn under the finger.
    const CGameSpecificMove first = live().m_solutions[0][0];
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(first.m_key, column, row));
    const float S = g_level->m_cellSize;
    const Vec2 unit = first.m_delta == 1 ? Vec2{1, 0} : first.m_delta == -1 ? Vec2{-1, 0} : first.m_delta == 13 ? Vec2{0, -1} : Vec2{0, 1};
    pressAndMove(cellCentre(column, row), {unit.x * 0.5f * S, unit.y * 0.5f * S}, 6);
    ASSERT_EQ(g_level->m_uiMode, MODE_DRAG);
    ASSERT_TRUE(headless().savePng(shotName(shot, "middrag")));
    // The piece moved with the finger: the point it left half uncovered now shows what was
    // beside it, and the piece's highlight follows it.
    const Vec2 grabbedAt = {cellCentre(column, row).x + unit.x * 0.5f * S, cellCentre(column, row).y + unit.y * 0.5f * S};
    const Color4B under = headless().pixelAt(grabbedAt);
    const TShapeLocation grabbed = live().GetShape(first.m_key);
    EXPECT_TRUE(looksLikePiece(grabbed, under))
        << "under the finger (" << int(under.r) << ", " << int(under.g) << ", " << int(under.b) << ")";
    EXPECT_GT(g_level->m_overlaysShown, 0) << "no highlight on the dragged piece";
    release();
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 120));

    if (slot.joinIndex < 0) return;
    TBengine.Px_RepositionGame(EUserSide, 0);
    g_level->recreateLevelPieces();
    for (int i = 0; i <= slot.joinIndex; ++i) {
        const CGameSpecificMove& move = live().m_solutions[0][i];
        dragGroup(move.m_key, move.m_delta, 1);
        if (i < slot.joinIndex) {
            ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
        }
    }
    ASSERT_EQ(live().m_historyPosition, slot.joinIndex + 1);
    step();
    ASSERT_TRUE(headless().savePng(shotName(shot, "afterjoin")));
    // The joined group is drawn in the colour its shape record carries.
    const TShapeLocation group = live().GetShape(live().m_solutions[0][slot.joinIndex].m_key);
    ASSERT_TRUE(findKeyCell(group.m_key, column, row));
    const Color4B joined = headless().pixelAt(cellCentre(column, row));
    EXPECT_TRUE(looksLike(Level::qvrColour(group.m_colour), joined))
        << Level::qvrColour(group.m_colour) << " group shows (" << int(joined.r) << ", " << int(joined.g) << ", "
        << int(joined.b) << ")";
}

INSTANTIATE_TEST_SUITE_P(Boards, PlayLookTest,
                         ::testing::Values(Shot{4, 5, 720, 1280}, Shot{4, 5, 1280, 720}, Shot{5, 7, 720, 1280},
                                           Shot{5, 7, 1280, 720}, Shot{5, 7, 1080, 2400}, Shot{5, 7, 2048, 1536},
                                           Shot{4, 5, 800, 600}, Shot{5, 7, 600, 800}),
                         [](const auto& tested) {
                             const Shot& s = tested.param;
                             return "board" + std::to_string(s.boardWidth) + "x" + std::to_string(s.boardHeight) + "_" +
                                    std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight);
                         });

}  // namespace

namespace {

// Where the target piece must go shows even when pieces cover every target square at the start
// (Novice 5 does): the outline of the target area is drawn over the pieces, faintly. Checked
// by the draw order and by the frame drawn with and without it, at the review sizes.
class TargetOutlineTest : public PlayFixture {};

bool everyTargetCellCovered() {
    const CGameState& state = TBengine.m_gameState;
    int targets = 0;
    for (int r = 1; r <= state.m_height; ++r) {
        for (int c = 1; c <= state.m_width; ++c) {
            const unsigned char t = state.m_target[r * kGridStride + c];
            if (t == 0 || t == kTargetFree) continue;
            ++targets;
            if (state.KeyAt(r * kGridStride + c) == 0) return false;
        }
    }
    return targets > 0;
}

// The first Novice level whose start covers every target square.
int coveredTargetLevel() {
    for (int level = 0; level < 100; ++level) {
        int puzzle = 0;
        double rating = 0.0;
        if (!TBengine.Px_SetPuzzle(1, level + 1, 100, 20, 0, puzzle, rating)) continue;
        CNewGameSettings settings;
        settings.puzzleNumber = puzzle;
        if (TBengine.Px_InitialiseNewGame(EUserSide, &settings) && everyTargetCellCovered()) return level;
    }
    return -1;
}

TEST_F(TargetOutlineTest, TheTargetAreaIsOutlinedOverThePiecesThatCoverIt) {
    const int level = coveredTargetLevel();
    ASSERT_GE(level, 0) << "no Novice puzzle starts with its target covered";
    std::filesystem::create_directories(lookDir() + "/look/play");
    for (const Vec2 size : {Vec2{720, 1280}, Vec2{1280, 720}, Vec2{800, 600}, Vec2{1080, 2400}}) {
        const std::string shape = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        SCOPED_TRACE(shape);
        playScreen(static_cast<int>(size.x), static_cast<int>(size.y), true);
        ASSERT_NE(startPuzzle(0, level), nullptr);
        ASSERT_TRUE(everyTargetCellCovered());
        step(30);  // the board's squares have faded in
        Node* outline = g_level->m_boardNode->getChildByName(Level::kTargetOutlineName);
        ASSERT_NE(outline, nullptr);
        for (const auto& shapeSprites : g_level->m_pieceSprites) {
            for (const Sprite* piece : shapeSprites) {
                if (piece) {
                    ASSERT_GT(outline->getGlobalZOrder(), piece->getGlobalZOrder()) << "drawn under a piece";
                }
            }
        }
        ASSERT_TRUE(headless().savePng(lookDir() + "/look/play/target-outline-" + shape + ".png"));
        // The area the outline spans: the target's two by two cells.
        const Rect box = outline->getBoundingBox();
        const float S = g_level->m_cellSize;
        EXPECT_NEAR(box.size.width, 2 * S, 1.0f);
        EXPECT_NEAR(box.size.height, 2 * S, 1.0f);
        std::vector<Color4B> with;
        for (float y = box.minY() + 1; y < box.maxY() - 1; y += 2) {
            for (float x = box.minX() + 1; x < box.maxX() - 1; x += 2) with.push_back(headless().pixelAt({x, y}));
        }
        outline->setVisible(false);
        headless().render();
        std::size_t changed = 0;
        std::size_t i = 0;
        for (float y = box.minY() + 1; y < box.maxY() - 1; y += 2) {
            for (float x = box.minX() + 1; x < box.maxX() - 1; x += 2) {
                const Color4B a = with[i++];
                const Color4B b = headless().pixelAt({x, y});
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) ++changed;
            }
        }
        // The dashed frame and the star cover about a tenth of the area; the pieces under it
        // would hide all of it if it were drawn below them.
        EXPECT_GT(changed, with.size() / 20) << changed << " of " << with.size() << " points show the outline";
        // Faint: the pieces show through it.
        EXPECT_LT(outline->getOpacity(), 200);
    }
}

}  // namespace
