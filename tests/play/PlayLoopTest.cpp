// The play loop driven the way a player drives it: catalogue puzzles on the real play scene,
// pieces dragged by injected touches along the first stored solution until the board is
// solved, and the drags that must not play what they seem to (blocked, back over the start,
// too short), joins, the history collapse, and the demonstration and solution playback.
#include "PlayFixture.h"

#include "services/System.h"
#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"
#include "play/LevelFrames.h"
#include "play/PlayScene.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/audio/RecordingAudioPlayer.h"
#include "progress/State.h"
#include "ui/Button.h"
#include "ui/Megaphone.h"
#include "ui/TLayer.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace {

struct Slot {
    int difficulty;
    int level;
};

// Loads every normal puzzle of the first difficulties once and keeps, per board size, the
// first few slots that show it, so each size is played without naming puzzle numbers that a
// new catalogue would move.
std::map<std::pair<int, int>, std::vector<Slot>> slotsBySize(int perSize) {
    std::map<std::pair<int, int>, std::vector<Slot>> sizes;
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        for (int level = 0; level < 100; ++level) {
            int puzzle = 0;
            double rating = 0.0;
            if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, 0, puzzle, rating)) continue;
            CNewGameSettings settings;
            settings.puzzleNumber = puzzle;
            if (!TBengine.Px_InitialiseNewGame(EUserSide, &settings)) continue;
            auto& slots = sizes[{TBengine.m_gameState.m_width, TBengine.m_gameState.m_height}];
            if (static_cast<int>(slots.size()) < perSize) slots.push_back({difficulty, level});
        }
    }
    return sizes;
}

struct Drag {
    int key;
    int delta;
    int cells;
};

// The first stored solution as the drags a player would make: consecutive moves of one group
// the same way are one drag, except that a joining move ends its drag (the engine never slides
// a piece past the cell where it joins).
std::vector<Drag> solutionDrags() {
    const CGameState& state = TBengine.m_gameState;
    std::vector<Drag> drags;
    bool lastJoined = true;
    for (int i = 0; i < state.m_solutionLength[0]; ++i) {
        const CGameSpecificMove& move = state.m_solutions[0][i];
        if (!lastJoined && !drags.empty() && drags.back().key == move.m_key && drags.back().delta == move.m_delta) {
            drags.back().cells += 1;
        } else {
            drags.push_back({move.m_key, move.m_delta, 1});
        }
        lastJoined = move.m_join != 0;
    }
    return drags;
}

// How many cells a shape of the shape table covers.
int patternCells(int shape) {
    int cells = 0;
    for (int i = 0; i < KShapePatternSize; ++i) cells += isFrameCode(KShapeList[shape * KShapePatternSize + i]) ? 1 : 0;
    return cells;
}

class PlayLoopTest : public PlayFixture {
protected:
    void openPuzzleWithRoom(std::initializer_list<int> deltas, int cells, int& key, int& delta);
};

struct Orientation {
    int width;
    int height;
    const char* name;
};

class SolveByTouchTest : public PlayFixture, public ::testing::WithParamInterface<Orientation> {};

TEST_P(SolveByTouchTest, FirstStoredSolutionSolvesEveryBoardSize) {
    const Orientation o = GetParam();
    const auto sizes = slotsBySize(2);
    ASSERT_GE(sizes.size(), 3u) << "the catalogue shows fewer board sizes than expected";
    // The smallest and the largest boards the catalogue holds, upright.
    ASSERT_EQ(sizes.count({4, 5}), 1u);
    ASSERT_EQ(sizes.count({5, 7}), 1u);
    for (const auto& [size, slots] : sizes) {
        for (const Slot& slot : slots) {
            SCOPED_TRACE(::testing::Message() << o.name << " board " << size.first << "x" << size.second << " difficulty "
                                              << slot.difficulty << " level " << slot.level);
            playScreen(o.width, o.height);
            Level* level = startPuzzle(slot.difficulty, slot.level);
            ASSERT_NE(level, nullptr);
            ASSERT_EQ(level->m_columns, size.first);
            ASSERT_EQ(level->m_rows, size.second);
            ASSERT_TRUE(spritesMatchEngine());
            const std::vector<Drag> drags = solutionDrags();
            int played = 0;
            for (std::size_t d = 0; d < drags.size(); ++d) {
                const Drag& drag = drags[d];
                dragGroup(drag.key, drag.delta, drag.cells);
                played += drag.cells;
                ASSERT_EQ(live().m_historyLength, played) << "after drag " << d;
                ASSERT_EQ(live().m_historyPosition, played) << "after drag " << d;
                for (int i = 0; i < played; ++i) {
                    ASSERT_EQ(live().m_history[i].m_key, live().m_solutions[0][i].m_key);
                    ASSERT_EQ(live().m_history[i].m_delta, live().m_solutions[0][i].m_delta);
                }
                if (d + 1 < drags.size()) {
                    ASSERT_EQ(g_level->m_uiMode, MODE_IDLE) << "after drag " << d;
                    ASSERT_EQ(g_level->m_moves, played);
                    ASSERT_TRUE(spritesMatchEngine()) << "after drag " << d;
                }
            }
            EXPECT_EQ(TBengine.Px_TestGameState(EUserSide), 2);
            // The solving piece flies off and the level end screen opens over the board.
            EXPECT_TRUE(stepUntilMode(MODE_STOPPED, 600));
            EXPECT_EQ(g_level->m_moves, live().m_targetMoveCount);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, SolveByTouchTest,
                         ::testing::Values(Orientation{720, 1280, "portrait"}, Orientation{1280, 720, "landscape"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A group that can move `delta` exactly `cells` times from where it stands (at least `cells`
// times when `atLeast` is set), without joining.
bool findGroupWithRoom(int delta, int cells, int& key, bool atLeast = false) {
    const CGameState& state = TBengine.m_gameState;
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        CGameSpecificMove move(state.m_shapes[i].m_key, static_cast<signed char>(delta));
        if (!TBengine.Px_IsMoveLegal(EUserSide, move)) continue;
        const int times = TBengine.Px_HowManyTimes(EUserSide, move);
        if ((times == cells || (atLeast && times > cells)) && move.m_join == 0) {
            key = state.m_shapes[i].m_key;
            return true;
        }
    }
    return false;
}

// Opens the first difficulty's puzzles in turn, each on a new screen, until one has a group that
// can move one of `deltas` (tried in order) at least `cells` times without joining; `delta` is
// that way, 0 when none of the first 40 puzzles has one.
void PlayLoopTest::openPuzzleWithRoom(std::initializer_list<int> deltas, int cells, int& key, int& delta) {
    delta = 0;
    for (int level = 0; level < 40 && delta == 0; ++level) {
        playScreen(720, 1280);
        ASSERT_NE(startPuzzle(0, level), nullptr);
        for (int d : deltas) {
            if (findGroupWithRoom(d, cells, key, true)) {
                delta = d;
                break;
            }
        }
    }
}

TEST_F(PlayLoopTest, DragIntoABlockStopsAtTheLastFreeCell) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    int key = 0;
    int delta = 0;
    for (int d : {1, -1, 13, -13}) {
        if (findGroupWithRoom(d, 1, key)) {
            delta = d;
            break;
        }
    }
    ASSERT_NE(delta, 0) << "no group with room for exactly one cell";
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(key, column, row));
    // Three cells asked for, one free: the piece stops at the block under the finger and one
    // move is played.
    dragGroup(key, delta, 3);
    EXPECT_EQ(live().m_historyLength, 1);
    EXPECT_EQ(live().m_history[0].m_key, key);
    EXPECT_EQ(live().m_history[0].m_delta, delta);
    int newColumn = 0;
    int newRow = 0;
    ASSERT_TRUE(findKeyCell(key, newColumn, newRow));
    EXPECT_EQ((newRow - row) * 13 + (newColumn - column), delta);
    EXPECT_TRUE(spritesMatchEngine());
}

TEST_F(PlayLoopTest, DragOutAndBackToTheStartCellPlaysNothing) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    int key = 0;
    ASSERT_TRUE(findGroupWithRoom(1, 1, key) || findGroupWithRoom(-1, 1, key) || findGroupWithRoom(1, 2, key) ||
                findGroupWithRoom(-1, 2, key));
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(key, column, row));
    CGameSpecificMove right(static_cast<unsigned char>(key), 1);
    const float S = g_level->m_cellSize;
    const float away = TBengine.Px_IsMoveLegal(EUserSide, right) ? S : -S;
    // Out one cell and back to where the finger started: nothing moves.
    pressAndMove(cellCentre(column, row), {away, 0.0f}, 8);
    EXPECT_NE(g_level->m_dragX, 0.0f);
    headless().touchMoved(cellCentre(column, row));
    step();
    EXPECT_EQ(g_level->m_dragX, 0.0f);
    m_finger = cellCentre(column, row);
    release();
    EXPECT_TRUE(stepUntilMode(MODE_IDLE, 120));
    EXPECT_EQ(live().m_historyLength, 0);
    EXPECT_TRUE(spritesMatchEngine());
}

TEST_F(PlayLoopTest, DragBackOverTheStartCellGoesTheOtherWayOrStops) {
    // A group that can move one way along a row, and whether it can move the other way.
    int key = 0;
    int away = 0;
    ASSERT_NO_FATAL_FAILURE(openPuzzleWithRoom({1, -1}, 1, key, away));
    ASSERT_NE(away, 0);
    CGameSpecificMove back(static_cast<unsigned char>(key), static_cast<signed char>(-away));
    const bool otherWay = TBengine.Px_IsMoveLegal(EUserSide, back) && back.m_join == 0;
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(key, column, row));
    const float S = g_level->m_cellSize;
    const float sign = static_cast<float>(away);
    // One cell out, then across the start to one cell the other side, and let go there.
    pressAndMove(cellCentre(column, row), {sign * S, 0.0f}, 8);
    const Vec2 start = cellCentre(column, row);
    for (int i = 1; i <= 16; ++i) {
        m_finger = {start.x + sign * S - sign * 2.0f * S * static_cast<float>(i) / 16.0f, start.y};
        headless().touchMoved(m_finger);
        step();
    }
    // Never past what the engine allows on the far side.
    EXPECT_LE(std::fabs(g_level->m_dragX), otherWay ? S + 0.5f : 0.0f);
    release();
    EXPECT_TRUE(stepUntilMode(MODE_IDLE, 120));
    ASSERT_EQ(live().m_historyLength, otherWay ? 1 : 0);
    if (otherWay) {
        EXPECT_EQ(live().m_history[0].m_delta, -away);
    }
    EXPECT_TRUE(spritesMatchEngine());
}

TEST_F(PlayLoopTest, ShortDragsSlideBackAndLongOnesCarry) {
    int key = 0;
    int delta = 0;
    ASSERT_NO_FATAL_FAILURE(openPuzzleWithRoom({1, -1, 13, -13}, 2, key, delta));
    ASSERT_NE(delta, 0) << "no group with room for two cells";
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(key, column, row));
    const float S = g_level->m_cellSize;
    ASSERT_GT(0.5f * S, 30.0f) << "cells too small for the 20-unit rule to show";
    const Vec2 unit = delta == 1 ? Vec2{1, 0} : delta == -1 ? Vec2{-1, 0} : delta == 13 ? Vec2{0, -1} : Vec2{0, 1};
    struct Case {
        float distance;
        int moves;
    };
    // 25 units: past the 20-unit carry but short of half a cell, so it slides back; one cell
    // and 12 units is dropped to one cell; one cell and 30 units carries on to two.
    for (const Case c : {Case{25.0f, 0}, Case{S + 12.0f, 1}, Case{S + 30.0f, 2}}) {
        SCOPED_TRACE(c.distance);
        TBengine.Px_RepositionGame(EUserSide, 0);
        g_level->recreateLevelPieces();
        step();
        drag(cellCentre(column, row), {unit.x * c.distance, unit.y * c.distance}, 10);
        if (c.moves == 0) {
            EXPECT_EQ(g_level->m_uiMode, MODE_SNAP_BACK);
        }
        EXPECT_TRUE(stepUntilMode(MODE_IDLE, 200));
        EXPECT_EQ(live().m_historyPosition, c.moves);
        EXPECT_TRUE(spritesMatchEngine());
    }
}

TEST_F(PlayLoopTest, ADiagonalDragLocksToTheAxisThatFirstPassesATenthOfACell) {
    int key = 0;
    int delta = 0;
    ASSERT_NO_FATAL_FAILURE(openPuzzleWithRoom({13, -13}, 1, key, delta));
    ASSERT_NE(delta, 0) << "no group with room to move vertically";
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(key, column, row));
    const float S = g_level->m_cellSize;
    const float down = delta == 13 ? -1.0f : 1.0f;  // world y falls downward
    const Vec2 start = cellCentre(column, row);
    headless().touchBegan(start);
    step();
    // Mostly sideways but under a tenth of a cell: the larger, vertical, part does not lock yet.
    headless().touchMoved({start.x + 0.05f * S, start.y + down * 0.08f * S});
    step();
    EXPECT_FALSE(g_level->m_lockX);
    EXPECT_FALSE(g_level->m_lockY);
    // The vertical part passes a tenth first and locks; a later sideways sweep stays vertical.
    headless().touchMoved({start.x + 0.06f * S, start.y + down * 0.15f * S});
    step();
    EXPECT_TRUE(g_level->m_lockY);
    headless().touchMoved({start.x + 0.9f * S, start.y + down * 0.2f * S});
    step();
    EXPECT_EQ(g_level->m_dragX, 0.0f);
    EXPECT_NEAR(std::fabs(g_level->m_dragY), 0.2f * S, 1.5f);
    m_finger = {start.x + 0.9f * S, start.y + down * 0.2f * S};
    release();
    EXPECT_TRUE(stepUntilMode(MODE_IDLE, 200));
    // 0.2 of a cell is past the 20-unit carry only on large cells; either way nothing sideways.
    for (int i = 0; i < live().m_historyLength; ++i) EXPECT_EQ(live().m_history[i].m_delta, delta);
}

TEST_F(PlayLoopTest, ReturningToAnEarlierPositionCollapsesTheHistory) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    int key = 0;
    int delta = 0;
    for (int d : {1, -1, 13, -13}) {
        if (findGroupWithRoom(d, 1, key) || findGroupWithRoom(d, 2, key)) {
            delta = d;
            break;
        }
    }
    ASSERT_NE(delta, 0);
    dragGroup(key, delta, 1);
    ASSERT_EQ(live().m_historyLength, 1);
    dragGroup(key, -delta, 1);
    // Back at the start: the detour is dropped, not recorded as two moves.
    EXPECT_EQ(live().m_historyLength, 0);
    EXPECT_EQ(live().m_historyPosition, 0);
    EXPECT_EQ(g_level->m_moves, 0);
    EXPECT_TRUE(spritesMatchEngine());
}

// The first catalogue slot, in the order of the difficulties and levels, whose freshly loaded
// engine state passes the test; false when none does. Leaves the engine loaded with it.
bool findSlot(Slot& slot, const std::function<bool(const CGameState&)>& wanted) {
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        for (int level = 0; level < 100; ++level) {
            int puzzle = 0;
            double rating = 0.0;
            if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, 0, puzzle, rating)) continue;
            CNewGameSettings settings;
            settings.puzzleNumber = puzzle;
            if (!TBengine.Px_InitialiseNewGame(EUserSide, &settings)) continue;
            if (wanted(TBengine.m_gameState)) {
                slot = {difficulty, level};
                return true;
            }
        }
    }
    return false;
}

// The first catalogue slot whose first stored solution joins tacklo pieces, and the index of
// that joining move.
bool findJoiningSlot(Slot& slot, int& joinIndex) {
    return findSlot(slot, [&joinIndex](const CGameState& state) {
        for (int i = 0; i < state.m_solutionLength[0]; ++i) {
            if (state.m_solutions[0][i].m_join) {
                joinIndex = i;
                return true;
            }
        }
        return false;
    });
}

TEST_F(PlayLoopTest, AJoinShowsItsMarkersThenMovesAsOneGroup) {
    Slot slot{};
    int joinIndex = 0;
    ASSERT_TRUE(findJoiningSlot(slot, joinIndex));
    ASSERT_NE(startPuzzle(slot.difficulty, slot.level), nullptr);
    for (int i = 0; i < joinIndex; ++i) {
        const CGameSpecificMove& move = live().m_solutions[0][i];
        dragGroup(move.m_key, move.m_delta, 1);
    }
    ASSERT_EQ(live().m_historyLength, joinIndex);
    const CGameSpecificMove join = live().m_solutions[0][joinIndex];
    const int tackloShapesBefore = [] {
        int n = 0;
        for (int i = 1; i <= live().m_shapeCount; ++i) n += live().m_shapes[i].m_tacklo != 0;
        return n;
    }();
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(join.m_key, column, row));
    drag(cellCentre(column, row), wayOf(join.m_delta, 1.0f), 8);
    ASSERT_TRUE(stepUntilMode(MODE_TACKLO_MOVE, 60));
    step();
    // The markers stand on the edges the engine listed, and the move is not history yet.
    ASSERT_GE(g_level->m_joinCount, 1);
    EXPECT_EQ(live().m_historyPosition, joinIndex);
    EXPECT_EQ(g_level->m_overlaysShown, g_level->m_joinCount);
    for (int i = 0; i < g_level->m_overlaysShown; ++i) EXPECT_TRUE(g_level->m_overlays[i]->isVisible());
    EXPECT_EQ(takeEffects().back(), "wobble1.mp3");
    g_state->m_voiceOn = 1;
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 30));
    EXPECT_EQ(live().m_historyLength, joinIndex + 1);
    EXPECT_EQ(live().m_historyPosition, joinIndex + 1);
    EXPECT_EQ(g_level->m_overlaysShown, 0);
    int tackloShapesAfter = 0;
    for (int i = 1; i <= live().m_shapeCount; ++i) tackloShapesAfter += live().m_shapes[i].m_tacklo != 0;
    EXPECT_LT(tackloShapesAfter, tackloShapesBefore);
    // The stored solution forms this shape: no voice reacts to it.
    EXPECT_EQ(g_level->m_lastVoice, -1);
    EXPECT_TRUE(takeEffects().empty());
    // The new group was drawn again from the engine: sprites in its place and its colour.
    step();
    EXPECT_TRUE(spritesMatchEngine());
    const TShapeLocation group = live().GetShape(join.m_key);
    EXPECT_GE(group.m_colour, 1);
    EXPECT_LE(group.m_colour, 7);
}

// A joining move from the start position that forms a shape none of the stored solutions
// forms, or false.
bool findUnknownShapeJoin(CGameSpecificMove& found) {
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(EUserSide, &list);
    std::vector<CGameSpecificMove> moves(list, list + count);
    for (CGameSpecificMove move : moves) {
        if (!move.m_join) continue;
        TBengine.Px_AddMoveToHistory(EUserSide, move, 0);
        const bool unknown = TBengine.m_gameState.TestIfKnownSolnShape(move) != kNotAKnownShape;
        TBengine.Px_RepositionGame(EUserSide, 0);
        TBengine.m_gameState.m_historyLength = 0;
        if (unknown) {
            found = move;
            return true;
        }
    }
    return false;
}

TEST_F(PlayLoopTest, AVoiceReactsOnlyToAShapeNoSolutionForms) {
    g_state->m_voiceOn = 1;
    bool found = false;
    CGameSpecificMove join;
    for (int level = 0; level < 100 && !found; ++level) {
        playScreen(720, 1280);
        g_state->m_voiceOn = 1;
        ASSERT_NE(startPuzzle(1, level), nullptr);
        found = findUnknownShapeJoin(join);
    }
    ASSERT_TRUE(found) << "no puzzle starts with a join into an unknown shape";
    g_level->recreateLevelPieces();
    step();
    (void)takeEffects();
    dragGroup(join.m_key, join.m_delta, 1);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 60));
    // The wobble of the join, then one of the reaction voices.
    const std::vector<std::string> effects = takeEffects();
    ASSERT_EQ(effects.size(), 2u) << ::testing::PrintToString(effects);
    EXPECT_EQ(effects[0], "wobble1.mp3");
    EXPECT_NE(effects[1].find(".mp3"), std::string::npos);
    EXPECT_GE(g_level->m_lastVoice, 0);
}

TEST_F(PlayLoopTest, TackloPiecesRippleOnTheirFourthFrame) {
    Slot slot{};
    int joinIndex = 0;
    ASSERT_TRUE(findJoiningSlot(slot, joinIndex));
    ASSERT_NE(startPuzzle(slot.difficulty, slot.level), nullptr);
    g_level->makeTackloList();
    int index = 0;
    for (int i = 1; i <= live().m_shapeCount && index == 0; ++i) {
        if (live().m_shapes[i].m_tacklo) index = i;
    }
    ASSERT_NE(index, 0);
    const int key = live().m_shapes[index].m_key;
    // The frames on which the ripple stepped, and whether its first sequence had ended.
    std::vector<std::pair<int, bool>> steps;
    int lastFrame = 0;
    int lastSeq = g_level->m_rippleSeq[key];
    for (int frame = 1; frame <= 200; ++frame) {
        const bool firstSequence = g_level->m_rippleDelay[key] == 3;
        g_level->renderLevel();
        if (g_level->m_rippleFrame[key] != lastFrame || g_level->m_rippleSeq[key] != lastSeq) {
            steps.emplace_back(frame, firstSequence);
        }
        lastFrame = g_level->m_rippleFrame[key];
        lastSeq = g_level->m_rippleSeq[key];
    }
    ASSERT_GT(steps.size(), 12u);
    EXPECT_EQ(steps[0].first, 4);
    bool laterSequences = false;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const int gap = steps[i].first - steps[i - 1].first;
        EXPECT_EQ(gap, steps[i].second ? 4 : 5) << "step " << i;
        laterSequences = laterSequences || !steps[i].second;
    }
    EXPECT_TRUE(laterSequences);
}

// The first puzzle whose start shows a tacklo piece of one cell (when `single`) or of more.
bool findTackloSlot(bool single, Slot& slot) {
    return findSlot(slot, [single](const CGameState& state) {
        for (int i = 1; i <= state.m_shapeCount; ++i) {
            if (state.m_shapes[i].m_tacklo && (patternCells(state.m_shapes[i].m_shape) == 1) == single) return true;
        }
        return false;
    });
}

// When a ripple sequence ends the next is drawn again and again until it differs from the one
// just ended, except that the still row 0 may follow itself: a one-cell piece draws from rows
// 0 to 4, a longer piece from its own rows 5 to 7 (row 0 is where every piece starts). Watched
// over some hundreds of sequences, every row of each set turns up, none outside it, no row but
// 0 twice running, and 0 after 0 does happen.
TEST_F(PlayLoopTest, AFinishedRippleDrawsAnotherRowOfItsOwnSet) {
    struct Case {
        const char* name;
        bool single;
        int first, last;  // the rows a finished sequence may be followed by
    };
    const Case cases[] = {{"one cell", true, 0, 4}, {"two cells", false, 5, 7}};
    constexpr unsigned kSeed = 20270103;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slot slot{};
        ASSERT_TRUE(findTackloSlot(c.single, slot));
        playScreen(720, 1280);
        ASSERT_NE(startPuzzle(slot.difficulty, slot.level), nullptr);
        std::srand(kSeed);
        g_level->makeTackloList();
        int key = 0;
        for (int i = 1; i <= live().m_shapeCount && key == 0; ++i) {
            const TShapeLocation& shape = live().m_shapes[i];
            if (shape.m_tacklo && (patternCells(shape.m_shape) == 1) == c.single) key = shape.m_key;
        }
        ASSERT_NE(key, 0);
        std::map<int, int> drawn;  // row -> how often it followed a finished sequence
        int zeroAfterZero = 0;
        int sequences = 0;
        for (int frame = 0; frame < 20000; ++frame) {
            const int row = g_level->m_rippleSeq[key];
            const int position = g_level->m_rippleFrame[key];
            g_level->renderLevel();
            const bool ended = g_level->m_rippleFrame[key] == 0 && position != 0;
            if (!ended) continue;
            const int next = g_level->m_rippleSeq[key];
            ++sequences;
            ++drawn[next];
            EXPECT_TRUE(next >= c.first && next <= c.last) << "row " << next << " after " << row;
            if (next == row) {
                EXPECT_EQ(next, 0) << "row " << row << " followed itself";
                ++zeroAfterZero;
            }
        }
        ASSERT_GT(sequences, 300);
        for (int row = c.first; row <= c.last; ++row) EXPECT_GT(drawn[row], 0) << "row " << row << " never drawn";
        if (c.single) {
            EXPECT_GT(zeroAfterZero, 0) << "the still row never followed itself";
        }
    }
}

// A host for a level of its own, driven the way the main menu drives its demonstration board.
class LevelHost : public TLayer {
public:
    // The level a test left running goes with its host.
    ~LevelHost() override { delete m_level; }
    void update(float dt) override {
        TLayer::update(dt);
        if (!m_level) return;
        if (m_level->playLevel() == 1) {
            m_finished = true;
            delete m_level;
            m_level = nullptr;
            return;
        }
        m_level->renderLevel();
    }
    Level* m_level = nullptr;
    Node* m_board = nullptr;
    bool m_finished = false;
};

TEST_F(PlayLoopTest, ADemonstrationPlaysItsSolutionToTheEndAndReportsIt) {
    LevelHost* host = createNode<LevelHost>();
    host->m_board = Node::create();
    host->addChild(host->m_board);
    Level::m_demoBoardPosInfo = {360.0f, 800.0f, 600.0f};
    show(host);
    const int inLevelBefore = g_state->m_inLevel;
    host->m_level = new Level(host, host->m_board, 0, 0, false, LEVEL_DEMO);
    Level* level = host->m_level;
    const int length = live().m_historyLength;
    ASSERT_GT(length, 0) << "a demonstration starts with its solution in the history";
    EXPECT_EQ(live().m_historyPosition, 0);
    host->scheduleUpdate();
    int lastPosition = 0;
    bool monotonic = true;
    for (int frame = 0; frame < 60 * 600 && !host->m_finished; ++frame) {
        step();
        if (host->m_level) {
            monotonic = monotonic && live().m_historyPosition >= lastPosition;
            lastPosition = live().m_historyPosition;
        }
        (void)level;
    }
    EXPECT_TRUE(host->m_finished);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(lastPosition, length);
    EXPECT_EQ(TBengine.Px_TestGameState(EUserSide), 2);
    // A demonstration never touches the progress state.
    EXPECT_EQ(g_state->m_inLevel, inLevelBefore);
}

TEST_F(PlayLoopTest, TheDemoBadgeCellOpensTheSocialPageAndOtherTapsAreIgnored) {
    LevelHost* host = createNode<LevelHost>();
    host->m_board = Node::create();
    host->addChild(host->m_board);
    Level::m_demoBoardPosInfo = {360.0f, 800.0f, 600.0f};
    show(host);
    host->scheduleUpdate();
    // A demonstration between two moves with the bottom-left cell, where the badge sits, free.
    const auto badgeCellFree = [&] {
        const Level* level = host->m_level;
        return level && level->m_uiMode == MODE_AUTO_NEXT && level->cellXY(1, level->m_rows) == 0;
    };
    bool found = false;
    for (int demo = 0; demo < 7 && !found; ++demo) {
        host->m_finished = false;
        host->m_level = new Level(host, host->m_board, 0, demo, false, LEVEL_DEMO);
        for (int i = 0; i < 60 * 300 && !host->m_finished && !found; ++i) {
            step();
            found = badgeCellFree();
        }
        if (!found && host->m_level) {
            delete host->m_level;
            host->m_level = nullptr;
        }
    }
    ASSERT_TRUE(found) << "no demonstration ever frees the badge cell";
    Level* level = host->m_level;
    ASSERT_NE(host->m_board->getChildByName("facebook"), nullptr);
    const float S = level->m_cellSize;
    const Vec2 badge{level->m_boardLeft + 0.5f * S, level->m_boardTop - (static_cast<float>(level->m_rows) - 0.5f) * S};
    headless().touchBegan(badge);
    step();
    EXPECT_EQ(level->m_uiMode, MODE_LINK_RELEASE);
    step(10);
    // Held: the demonstration waits for the finger to lift, then goes on.
    EXPECT_EQ(level->m_uiMode, MODE_LINK_RELEASE);
    headless().touchEnded(badge);
    step();
    EXPECT_NE(level->m_uiMode, MODE_LINK_RELEASE);
    // A tap on a piece does not stop a demonstration.
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(1, column, row));
    const Vec2 piece{level->m_boardLeft + (static_cast<float>(column) - 0.5f) * S,
                     level->m_boardTop - (static_cast<float>(row) - 0.5f) * S};
    headless().touchBegan(piece);
    step(5);
    EXPECT_NE(level->m_uiMode, MODE_LINK_RELEASE);
    EXPECT_NE(level->m_uiMode, MODE_LEAVE);
    headless().touchEnded(piece);
    step();
}

TEST_F(PlayLoopTest, ASolvedTutorialStepSlidesOutAndReportsTheEnd) {
    LevelHost* host = createNode<LevelHost>();
    host->m_board = Node::create();
    host->addChild(host->m_board);
    show(host);
    host->m_level = new Level(host, host->m_board, 0, 0, false, LEVEL_TUTORIAL);
    // The fixture's finger finds the board through g_level; the host owns the level.
    g_level = host->m_level;
    host->scheduleUpdate();
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 300));
    const int length = live().m_solutionLength[0];
    ASSERT_GT(length, 0);
    std::vector<CGameSpecificMove> moves(live().m_solutions[0], live().m_solutions[0] + length);
    for (const CGameSpecificMove& move : moves) {
        ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
        dragGroup(move.m_key, move.m_delta, 1);
    }
    bool sawExit = false;
    for (int i = 0; i < 600 && !host->m_finished; ++i) {
        if (host->m_level) sawExit = sawExit || host->m_level->m_uiMode == MODE_OUT_AND_END;
        step();
    }
    g_level = nullptr;
    EXPECT_TRUE(sawExit);
    EXPECT_TRUE(host->m_finished);
    EXPECT_EQ(host->m_level, nullptr);
}

TEST_F(PlayLoopTest, ASolutionViewPlaysToTheEndThenLeaves) {
    ASSERT_NE(startPuzzle(0, 3), nullptr);
    const int puzzle = g_level->m_puzzleNumber;
    g_state->m_inLevel = 0;
    const int timesPlayed = g_state->giveLevelInfo(puzzle).timesPlayed;
    PlayScene::startSolution();
    ASSERT_NE(g_level, nullptr);
    EXPECT_EQ(g_level->m_type, LEVEL_SOLUTION);
    EXPECT_EQ(g_level->m_puzzleNumber, puzzle);
    // Watching the answer is not playing: nothing says a game is in progress.
    EXPECT_EQ(g_state->m_inLevel, 0);
    EXPECT_EQ(g_state->giveLevelInfo(puzzle).timesPlayed, timesPlayed + 1);
    const int length = live().m_historyLength;
    EXPECT_EQ(length, live().m_solutionLength[0]);
    bool left = false;
    for (int frame = 0; frame < 60 * 600 && !left; ++frame) {
        step();
        left = g_level && g_level->m_uiMode == MODE_STOPPED;
    }
    EXPECT_TRUE(left);
    EXPECT_EQ(live().m_historyPosition, length);
    EXPECT_EQ(TBengine.Px_TestGameState(EUserSide), 2);
}

TEST_F(PlayLoopTest, ATouchDuringTheSolutionLeavesIt) {
    ASSERT_NE(startPuzzle(0, 3), nullptr);
    PlayScene::startSolution();
    ASSERT_NE(g_level, nullptr);
    ASSERT_TRUE(stepUntilMode(MODE_AUTO_SLIDE, 900));
    headless().touchBegan({10.0f, 10.0f});
    step();
    EXPECT_TRUE(g_level->m_uiMode == MODE_LEAVE || g_level->m_uiMode == MODE_STOPPED);
    EXPECT_LT(live().m_historyPosition, live().m_historyLength);
}

TEST_F(PlayLoopTest, ABonusPuzzleKeepsItsBonusCategory) {
    ASSERT_NE(startPuzzle(2, 0, true), nullptr);
    EXPECT_TRUE(g_level->m_bonus);
    EXPECT_EQ(g_level->m_levelInfo->category, 5);
    EXPECT_EQ(g_state->m_inLevel, 1);
    // A bonus puzzle's target piece has pictures of its own.
    const auto targetFrames = [] {
        std::vector<std::string> names;
        const CGameState& state = live();
        for (int i = 1; i <= state.m_shapeCount; ++i) {
            if (state.m_shapes[i].m_key != 1) continue;
            for (const Sprite* sprite : g_level->m_pieceSprites[i]) {
                if (sprite) names.push_back(sprite->getName());
            }
        }
        return names;
    };
    ASSERT_EQ(targetFrames().size(), 4u);
    for (const std::string& name : targetFrames()) EXPECT_NE(name.find("-MAIN8"), std::string::npos) << name;
    playScreen(720, 1280);
    ASSERT_NE(startPuzzle(2, 0, false), nullptr);
    EXPECT_EQ(g_level->m_levelInfo->category, 2);
    ASSERT_EQ(targetFrames().size(), 4u);
    for (const std::string& name : targetFrames()) {
        EXPECT_NE(name.find("-MAIN"), std::string::npos) << name;
        EXPECT_EQ(name.find("-MAIN8"), std::string::npos) << name;
    }
}

TEST_F(PlayLoopTest, TheFirstFrameShowsEveryPieceInItsColour) {
    Slot slot{};
    int joinIndex = 0;
    ASSERT_TRUE(findJoiningSlot(slot, joinIndex));
    ASSERT_NE(startPuzzle(slot.difficulty, slot.level), nullptr);
    const CGameState& state = live();
    int tacklo = 0;
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        const TShapeLocation& shape = state.m_shapes[i];
        if (shape.m_key == 1) continue;
        // The engine colours a tacklo piece in its shape record only; the per-key colour is 0.
        EXPECT_GE(shape.m_colour, 1) << "shape " << i;
        tacklo += shape.m_tacklo != 0;
        for (int cell = 0; cell < Level::kPatternCells; ++cell) {
            const Sprite* sprite = g_level->m_pieceSprites[i][cell];
            if (!sprite) continue;
            EXPECT_EQ(sprite->getName().find("error"), std::string::npos) << sprite->getName();
            if (!shape.m_tacklo) {
                EXPECT_NE(sprite->getName().find(Level::qvrColour(shape.m_colour)), std::string::npos) << sprite->getName();
            } else {
                EXPECT_NE(sprite->getName().find("-tacklo_Rip"), std::string::npos) << sprite->getName();
            }
        }
    }
    EXPECT_GT(tacklo, 0);
    // One sprite per pattern cell of every shape, and nothing else under the piece node.
    int cells = 0;
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        const unsigned char* pattern = &KShapeList[state.m_shapes[i].m_shape * KShapePatternSize];
        for (int cell = 0; cell < KShapePatternSize; ++cell) cells += pattern[cell] >= 39 && pattern[cell] <= 58;
    }
    EXPECT_EQ(static_cast<int>(g_level->m_pieceNode->getChildrenCount()), cells);
}

TEST_F(PlayLoopTest, NothingIsDrawnOverThePiecesWhenNothingIsHighlightedOrJoining) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    const CGameSpecificMove first = live().m_solutions[0][0];
    dragGroup(first.m_key, first.m_delta, 1);
    g_level->killAllFingerBobs();
    step();
    EXPECT_EQ(g_level->m_overlaysShown, 0);
    for (const Node* child : g_level->m_tackloNode->getChildren()) EXPECT_FALSE(child->isVisible());
}

// Taps a play button where it is drawn.
void tapButton(PlayFixture& fixture, Headless& headless, const Button* button) {
    ASSERT_NE(button, nullptr);
    headless.tap({button->m_posX, button->m_posY}, 2);
    (void)fixture;
}

class ControlsFlowTest : public PlayFixture {
protected:
    // Starts the first puzzle and plays its first stored move by dragging.
    void startAndPlayFirstMove() {
        ASSERT_NE(startPuzzle(0, 0), nullptr);
        const CGameSpecificMove first = live().m_solutions[0][0];
        dragGroup(first.m_key, first.m_delta, 1);
        ASSERT_EQ(live().m_historyPosition, 1);
        ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
        step(2);
    }
};

TEST_F(ControlsFlowTest, TakeBackSlidesThePieceHomeAndRewindsTheEngine) {
    startAndPlayFirstMove();
    tapButton(*this, headless(), g_level->m_btnRewind);
    EXPECT_EQ(live().m_historyPosition, 0);
    EXPECT_TRUE(g_level->m_uiMode == MODE_TAKE_BACK || g_level->m_uiMode == MODE_IDLE);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 60));
    step();
    EXPECT_TRUE(spritesMatchEngine());
}

TEST_F(ControlsFlowTest, AResetSlidesOutAndBackAtTheStart) {
    startAndPlayFirstMove();
    g_level->startReset();
    ASSERT_TRUE(stepUntilMode(MODE_SLIDE_IN, 120));
    EXPECT_EQ(live().m_historyPosition, 0);
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 120));
    // The slide in ends exactly where the board was laid out.
    EXPECT_EQ(g_level->m_slideX, 0.0f);
    step();
    EXPECT_TRUE(spritesMatchEngine());
}

TEST_F(ControlsFlowTest, AHintReplaysTheStoredSolutionFromWhereThePlayerLeftIt) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    g_state->m_hints = 3;
    tapButton(*this, headless(), g_level->m_btnHint);
    ASSERT_EQ(g_level->m_uiMode, MODE_HINT_OUT);
    EXPECT_EQ(g_state->m_hints, 2);
    bool replayed = false;
    for (int i = 0; i < 60 * 60 && g_level->m_uiMode != MODE_IDLE; ++i) {
        replayed = replayed || g_level->m_uiMode == MODE_REPLAY_SLIDE;
        step();
    }
    ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
    EXPECT_TRUE(replayed);
    EXPECT_EQ(g_level->m_hintsUsed, 1);
    const int shown = live().m_historyPosition;
    ASSERT_GT(shown, 0);
    for (int i = 0; i < shown; ++i) {
        EXPECT_EQ(live().m_history[i].m_key, live().m_mainSolution[i].m_key) << i;
        EXPECT_EQ(live().m_history[i].m_delta, live().m_mainSolution[i].m_delta) << i;
    }
    step();
    EXPECT_TRUE(spritesMatchEngine());
}

// One move before the end the hint has nothing to show: it says so, and costs nothing.
TEST_F(ControlsFlowTest, AHintWithOneMoveToGoSaysSoAndSpendsNoHint) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    g_state->m_hints = 3;
    const int moves = live().m_solutionLength[0];
    ASSERT_GT(moves, 1);
    for (int i = 0; i + 1 < moves; ++i) {
        const CGameSpecificMove& move = live().m_solutions[0][i];
        dragGroup(move.m_key, move.m_delta, 1);
    }
    ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
    tapButton(*this, headless(), g_level->m_btnHint);
    EXPECT_EQ(g_level->m_uiMode, MODE_IDLE);
    EXPECT_EQ(g_state->m_hints, 3);
    ASSERT_TRUE(g_megaphone->isPending());
    EXPECT_EQ(g_megaphone->m_entries[g_megaphone->m_current].text, g_text->findString("hintLastMove"));
}

TEST_F(ControlsFlowTest, ABombShakesBurstsAndOpensTheEndScreenOnce) {
    ASSERT_NE(startPuzzle(0, 0), nullptr);
    g_state->m_bombs = 2;
    tapButton(*this, headless(), g_level->m_btnBomb);
    ASSERT_EQ(g_level->m_uiMode, MODE_BOMB_WAIT);
    EXPECT_EQ(g_state->m_bombs, 1);
    // A second tap while the board shakes spends nothing: the puzzle is already paid for.
    tapButton(*this, headless(), g_level->m_btnBomb);
    EXPECT_EQ(g_state->m_bombs, 1);
    // The shake jolts every shape, but the board's corner is back in place after each frame.
    const float left = g_level->m_boardLeft;
    const float top = g_level->m_boardTop;
    step(30);
    EXPECT_EQ(g_level->m_uiMode, MODE_BOMB_WAIT);
    EXPECT_EQ(g_level->m_boardLeft, left);
    EXPECT_EQ(g_level->m_boardTop, top);
    ASSERT_TRUE(stepUntilMode(MODE_BOMB_BURST, 60 * 4));
    // The burst pushes a piece away from the middle; a column at exactly half the width counts
    // as the left half.
    g_level->m_slideX = 100.0f;
    float x = 0.0f;
    float y = 0.0f;
    g_level->nukeAdjust(x, y, g_level->m_columns / 2, g_level->m_rows);
    EXPECT_FLOAT_EQ(x, -30.0f);
    EXPECT_FLOAT_EQ(y, -30.0f);
    x = y = 0.0f;
    g_level->nukeAdjust(x, y, g_level->m_columns / 2 + 1, 1);
    EXPECT_FLOAT_EQ(x, 30.0f);
    EXPECT_FLOAT_EQ(y, 30.0f);
    g_level->m_slideX = 0.0f;
    ASSERT_TRUE(stepUntilMode(MODE_STOPPED, 120));
    EXPECT_EQ(g_level->m_moves, g_level->m_targetMoves);
    // Outside the burst nothing is pushed.
    x = y = 0.0f;
    g_level->nukeAdjust(x, y, 1, 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(ControlsFlowTest, TurningOrResizingDuringPlayRebuildsTheBoardAndKeepsThePosition) {
    struct Case {
        const char* name;
        int width, height;
    };
    // A turned phone, and a desktop window dragged wider and narrower without turning.
    for (const Case& c : {Case{"turned", 1280, 720}, Case{"resized wider", 1000, 1280},
                          Case{"resized narrower", 500, 1100}}) {
        SCOPED_TRACE(c.name);
        turn(720, 1280);
        startAndPlayFirstMove();
        const float cellBefore = g_level->m_cellSize;
        turn(c.width, c.height);
        step(2);
        ASSERT_NE(g_level, nullptr);
        EXPECT_NE(g_level->m_cellSize, cellBefore);
        EXPECT_EQ(live().m_historyPosition, 1);
        EXPECT_EQ(g_level->m_uiMode, MODE_IDLE);
        EXPECT_TRUE(spritesMatchEngine());
        // And play goes on at the new size.
        const CGameSpecificMove second = live().m_solutions[0][1];
        step(60);
        dragGroup(second.m_key, second.m_delta, 1);
        EXPECT_EQ(live().m_historyPosition, 2);
    }
}

// Levels that play themselves or teach leave the player's progress and music alone.
TEST_F(PlayLoopTest, DemoAndTutorialLevelsTouchNoProgressAndStartNoMusic) {
    for (const LEVEL_TYPE type : {LEVEL_DEMO, LEVEL_TUTORIAL}) {
        SCOPED_TRACE(type);
        playScreen(720, 1280);
        LevelHost* host = createNode<LevelHost>();
        host->m_board = Node::create();
        host->addChild(host->m_board);
        Level::m_demoBoardPosInfo = {360.0f, 800.0f, 600.0f};
        show(host);
        headless().audio()->clear();
        const int started = g_state->m_puzzlesStarted;
        host->m_level = new Level(host, host->m_board, 0, 1, false, type);
        EXPECT_EQ(g_state->m_puzzlesStarted, started);
        EXPECT_EQ(g_state->m_inLevel, 0);
        EXPECT_EQ(host->m_level->m_puzzleNumber, 0);
        EXPECT_EQ(host->m_level->m_levelInfo, &host->m_level->m_dummyInfo);
        EXPECT_EQ(host->m_level->m_levelInfo->category, 0);
        for (const AudioCall& call : headless().audio()->calls()) {
            EXPECT_NE(call.kind, AudioCall::Kind::PlayMusic) << call.file;
        }
        EXPECT_EQ(host->m_level->m_uiMode, type == LEVEL_DEMO ? MODE_AUTO_SLIDE_IN : MODE_SLIDE_IN);
        delete host->m_level;
        host->m_level = nullptr;
    }
}

TEST_F(PlayLoopTest, PiecesStandInPlaceBeforeTheFirstUpdate) {
    showBaseScene();
    PlayScene::startGame(LEVEL_NORMAL);
    ASSERT_NE(g_level, nullptr);
    // The scene is drawn once before its first update: the pieces must already be on the
    // board (slid out to the right), not at the screen's corner.
    const float slide = g_level->m_slideX;
    ASSERT_GT(slide, 0.0f);
    const CGameState& state = live();
    int checked = 0;
    for (int index = 1; index <= state.m_shapeCount; ++index) {
        const TShapeLocation& shape = state.m_shapes[index];
        for (int cell = 0; cell < Level::kPatternCells; ++cell) {
            const Sprite* sprite = g_level->m_pieceSprites[index][cell];
            if (!sprite) continue;
            const float x = g_level->m_boardLeft + static_cast<float>(shape.m_column - 1 + cell % 5) * g_level->m_cellSize;
            EXPECT_FLOAT_EQ(sprite->getPositionX(), x + slide);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(PlayLoopTest, TheGridShowsBrighterOnTheBrightBackground) {
    struct Case {
        int background;
        int opacity;
    };
    for (const Case c : {Case{11, 192}, Case{0, 64}, Case{3, 64}}) {
        SCOPED_TRACE(c.background);
        playScreen(720, 1280);
        g_state->m_background = c.background;
        ASSERT_NE(startPuzzle(0, 0), nullptr);
        int squares = 0;
        for (const Node* child : g_level->m_boardNode->getChildren()) {
            if (child->getName() != "grid") continue;
            EXPECT_EQ(child->getOpacity(), c.opacity);
            ++squares;
        }
        // A grid square per cell, and the target squares under them.
        EXPECT_GT(squares, g_level->m_columns * g_level->m_rows);
        // Changing the background in the options sets the grid to match at once.
        g_state->m_background = c.background == 11 ? 0 : 11;
        g_level->setGridOpacity();
        for (const Node* child : g_level->m_boardNode->getChildren()) {
            if (child->getName() == "grid") {
                EXPECT_EQ(child->getOpacity(), c.background == 11 ? 64 : 192);
            }
        }
    }
}

// Every demonstration and tutorial puzzle, laid out by its owner's rules in both orientations,
// stays on screen (the demonstrations inside the area the main menu gives them).
TEST_F(PlayLoopTest, DemonstrationAndTutorialBoardsFitTheirArea) {
    struct Case {
        LEVEL_TYPE type;
        int count;
    };
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        playScreen(w, h);
        LevelHost* host = createNode<LevelHost>();
        host->m_board = Node::create();
        host->addChild(host->m_board);
        show(host);
        const float W = g_system->renderWidth();
        const float H = g_system->renderHeight();
        // The main menu gives its demonstration the middle of the screen, a square of half the
        // shorter side.
        const float extent = 0.5f * std::min(W, H);
        Level::m_demoBoardPosInfo = {0.5f * W, 0.5f * H, extent};
        for (const Case c : {Case{LEVEL_DEMO, 7}, Case{LEVEL_TUTORIAL, 6}}) {
            for (int n = 0; n < c.count; ++n) {
                SCOPED_TRACE(::testing::Message() << w << "x" << h << " type " << c.type << " number " << n);
                Level level(host, host->m_board, 0, n, false, c.type);
                ASSERT_GT(level.m_columns, 0);
                const float width = level.m_cellSize * static_cast<float>(level.m_columns);
                const float height = level.m_cellSize * static_cast<float>(level.m_rows);
                EXPECT_GE(level.m_boardLeft, g_system->originX());
                EXPECT_LE(level.m_boardLeft + width, g_system->originX() + W);
                EXPECT_LE(level.m_boardTop, g_system->originY() + H);
                EXPECT_GE(level.m_boardTop - height, g_system->originY());
                if (c.type == LEVEL_DEMO && (w > h || level.m_columns < level.m_rows)) {
                    EXPECT_FLOAT_EQ(level.m_cellSize, extent / static_cast<float>(level.m_rows + 2));
                    EXPECT_FLOAT_EQ(level.m_boardTop - 0.5f * height, 0.5f * H);
                }
                EXPECT_EQ(level.m_uiMode, c.type == LEVEL_DEMO ? MODE_AUTO_SLIDE_IN : MODE_SLIDE_IN);
            }
        }
    }
}

// A slot that names no puzzle (a damaged record) must still give a board that can be drawn
// and played, never a state the loader refused: the difficulty's first puzzle, or the first
// of the demonstration or tutorial set.
TEST_F(PlayLoopTest, ASlotWithoutAPuzzleStartsTheFirstPuzzleThere) {
    LevelHost* host = createNode<LevelHost>();
    host->m_board = Node::create();
    host->addChild(host->m_board);
    show(host);
    struct Case {
        LEVEL_TYPE type;
        int level;
    };
    for (const Case c : {Case{LEVEL_NORMAL, 150}, Case{LEVEL_TUTORIAL, 40}, Case{LEVEL_DEMO, 99}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " level " << c.level);
        Level level(host, host->m_board, 0, c.level, false, c.type);
        int first = 1;
        double rating = 0.0;
        if (c.type == LEVEL_NORMAL) {
            ASSERT_TRUE(TBengine.Px_SetPuzzle(1, 1, 100, 20, 0, first, rating));
        }
        EXPECT_EQ(level.m_settings.puzzleNumber, first);
        EXPECT_GE(level.m_columns, 1);
        EXPECT_LE(level.m_columns, Level::kMaxBoardCells);
        EXPECT_GE(level.m_rows, 1);
        EXPECT_LE(level.m_rows, Level::kMaxBoardCells);
        EXPECT_GT(live().m_shapeCount, 0);
        EXPECT_LT(live().m_shapeCount, kShapeSlots);
        if (c.type == LEVEL_NORMAL) {
            EXPECT_EQ(level.m_puzzleNumber, first);
        }
    }
}

TEST_F(PlayLoopTest, LayoutFollowsTheScreenFormulas) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{720, 1280}, Case{1280, 720}, Case{1080, 2400}, Case{2048, 1536}, Case{800, 600}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        playScreen(c.w, c.h);
        ASSERT_NE(startPuzzle(0, 0), nullptr);
        const Level& level = *g_level;
        const float W = g_system->renderWidth();
        const float H = g_system->renderHeight();
        const float R = static_cast<float>(level.m_rows);
        const float C = static_cast<float>(level.m_columns);
        if (c.w > c.h) {
            EXPECT_FLOAT_EQ(level.m_cellSize, H / (R + 2.0f));
            EXPECT_FLOAT_EQ(level.m_boardTop, g_system->originY() + 0.5f * H + 0.5f * level.m_cellSize * R);
        } else {
            // Portrait: the band between the button rows, unless that is wider than the screen.
            const Button& moves = *level.m_btnMoves;
            const Button& hint = *level.m_btnHint;
            const float hintTop = hint.m_posY + static_cast<float>(static_cast<int>(0.5f * hint.m_drawH));
            const float band = moves.m_posY - static_cast<float>(static_cast<int>(0.5f * moves.m_drawH)) - hintTop;
            const float byBand = band / (R + 3.0f);
            const float expected = level.m_columns < level.m_rows && byBand * C <= W ? byBand : W / (C + 1.0f);
            EXPECT_FLOAT_EQ(level.m_cellSize, expected);
            EXPECT_FLOAT_EQ(level.m_boardMidY, hintTop + 0.5f * band);
            EXPECT_FLOAT_EQ(level.m_boardTop, level.m_boardMidY + 0.5f * level.m_cellSize * R);
        }
        EXPECT_FLOAT_EQ(level.m_boardLeft + 0.5f * level.m_cellSize * C, g_system->originX() + 0.5f * W);
        // The whole board is on screen and clear of the buttons.
        EXPECT_GE(level.m_boardLeft, g_system->originX());
        EXPECT_LE(level.m_boardLeft + C * level.m_cellSize, g_system->originX() + W);
        EXPECT_LE(level.m_boardTop, g_system->originY() + H);
        EXPECT_GE(level.m_boardTop - R * level.m_cellSize, g_system->originY());
        EXPECT_FLOAT_EQ(level.m_fastStep, 0.15f * level.m_cellSize);
        EXPECT_FLOAT_EQ(level.m_slowStep, 0.05f * level.m_cellSize);
    }
}

}  // namespace
