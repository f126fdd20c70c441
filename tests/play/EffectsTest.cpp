// The board's effects on a real level: finger bobs, both sparkle pools, floaters, and the
// clean-up before the play scene wipes the board on a rotation (run it under the sanitizers:
// a sprite left pointing into the old board is a use after free there).
#include "PlayExtrasFixture.h"

#include "engine/TackloEngine.h"
#include "progress/State.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

class EffectsTest : public PlayExtrasFixture {
protected:
    void SetUp() override {
        PlayExtrasFixture::SetUp();
        std::srand(7);
        const int level = findLevel(0, [](const CGameState& s) { return isGemKind(s.m_gemKind); });
        ASSERT_GE(level, 0);
        ASSERT_NE(startPuzzle(0, level), nullptr);
    }

    static int active(const Sparkle* pool) {
        return static_cast<int>(std::count_if(pool, pool + kSparklesPerPool, [](const Sparkle& s) { return s.m_active; }));
    }

    static int activeFloaters() {
        return static_cast<int>(std::count_if(std::begin(g_level->m_floaters), std::end(g_level->m_floaters),
                                              [](const Floater& f) { return f.m_active; }));
    }

    // Fills both pools: piece sparkles on every shape, gem sparkles at the gem.
    static void fillSparkles() {
        Level& l = *g_level;
        for (int i = 0; i < kSparklesPerPool; ++i) {
            l.m_sparkles[i].startSparkle(1 + i % live().m_shapeCount, 10.0f, -10.0f, l.m_boardNode);
            l.m_gemSparkles[i].startSparkle(0, 10.0f, 10.0f, l.m_boardNode);
        }
    }
};

TEST_F(EffectsTest, AFingerBobStaysLitWhileDraggingAndFadesOver25Frames) {
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(live().m_solutions[0][0].m_key, column, row));
    pressAndMove(cellCentre(column, row), {0.0f, 0.0f}, 30);
    const int shape = g_level->m_grabbedShape;
    ASSERT_EQ(g_level->m_uiMode, MODE_DRAG);
    EXPECT_FLOAT_EQ(g_level->giveShapesHighlightAlpha(shape), 1.0f);
    release();
    int frames = 1;
    while (g_level->giveShapesHighlightAlpha(shape) > 0.0f && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    g_level->initFingerBob(shape);
    g_level->killAllFingerBobs();
    EXPECT_EQ(g_level->giveShapesHighlightAlpha(shape), 0.0f);
    // Shapes outside the pool have no bob.
    g_level->initFingerBob(kFingerBobs);
    EXPECT_EQ(g_level->giveShapesHighlightAlpha(kFingerBobs), 0.0f);
}

TEST_F(EffectsTest, ASparkleGrowsForTenFramesAndIsGoneOnItsTwentyFourth) {
    Level& l = *g_level;
    for (bool tiny : {false, true}) {
        SCOPED_TRACE(tiny ? "tiny" : "default");
        Sparkle s;
        s.startSparkle(0, 0.0f, 0.0f, l.m_boardNode);
        if (tiny) s.setTiny();
        float peak = 0.0f;
        int frames = 0;
        while (s.m_active && frames < 100) {
            s.render(100.0f, 100.0f, l.m_cellSize, &l);
            peak = std::max(peak, s.m_scale);
            ++frames;
        }
        EXPECT_EQ(frames, 24);
        EXPECT_NEAR(peak, tiny ? 0.4f : 0.75f, 1e-4f);
        ASSERT_NE(s.m_sprite, nullptr);
        EXPECT_FALSE(s.m_sprite->isVisible()) << "an ended sparkle is hidden, its sprite kept for the next";
    }
}

TEST_F(EffectsTest, FullPoolsDropNewSparklesAndKillingPieceSparklesLeavesTheGemsAlone) {
    Level& l = *g_level;
    fillSparkles();
    EXPECT_EQ(active(l.m_sparkles), kSparklesPerPool);
    EXPECT_EQ(active(l.m_gemSparkles), kSparklesPerPool);
    for (int i = 0; i < 2000; ++i) {
        l.initSparkle(2, i % 2 == 0);
        l.initGemSparkle();
    }
    EXPECT_EQ(active(l.m_sparkles), kSparklesPerPool);
    l.killAllSparkles();
    EXPECT_EQ(active(l.m_sparkles), 0);
    EXPECT_EQ(active(l.m_gemSparkles), kSparklesPerPool);
    for (const Sparkle& s : l.m_sparkles) EXPECT_TRUE(s.m_sprite == nullptr || !s.m_sprite->isVisible());
}

TEST_F(EffectsTest, NoSparkleStartsOnTheTargetPieceWhileTheEndScreenOpens) {
    Level& l = *g_level;
    int target = 0;
    for (int i = 1; i <= live().m_shapeCount; ++i) {
        if (live().m_shapes[i].m_key == 1) target = i;
    }
    ASSERT_NE(target, 0);
    int onTarget[2] = {0, 0};
    for (int mode : {MODE_IDLE, MODE_SOLVED_DONE}) {
        l.m_uiMode = mode;
        for (int i = 0; i < 4000; ++i) {
            l.initSparkle(2, false);
            for (Sparkle& s : l.m_sparkles) {
                if (s.m_active && s.m_shape == target) onTarget[mode == MODE_SOLVED_DONE] += 1;
            }
            l.killAllSparkles();
        }
    }
    l.m_uiMode = MODE_IDLE;
    EXPECT_GT(onTarget[0], 0);
    EXPECT_EQ(onTarget[1], 0);
}

TEST_F(EffectsTest, FloatersRiseFadeAndASixthIsNotShown) {
    Level& l = *g_level;
    for (int i = 0; i < 6; ++i) l.initFloater(100.0f + 10.0f * static_cast<float>(i), 300.0f, 175 + i % 4);
    EXPECT_EQ(activeFloaters(), kLevelFloaters);
    const Floater& first = l.m_floaters[0];
    ASSERT_NE(first.m_label, nullptr);
    EXPECT_EQ(first.m_label->getString(), giveASCII(175));
    EXPECT_EQ(first.m_label->getParent(), l.m_boardNode);
    for (int i = 0; i < Floater::kRiseFrames; ++i) l.serviveAndRenderFloaters();
    EXPECT_FLOAT_EQ(first.m_y, 300.0f + 2.0f * Floater::kRiseFrames);
    EXPECT_FLOAT_EQ(first.m_alpha, 1.0f);
    int frames = Floater::kRiseFrames;
    while (first.m_active && frames < 1000) {
        l.serviveAndRenderFloaters();
        ++frames;
    }
    // 199 or 200 fading steps take 1.0 below 0.01, depending on rounding.
    EXPECT_GE(frames, Floater::kRiseFrames + 199);
    EXPECT_LE(frames, Floater::kRiseFrames + 200);
    EXPECT_EQ(activeFloaters(), 0);
    EXPECT_EQ(first.m_label, nullptr);
}

// Turning the device with every effect alive: nothing may point into the wiped board.
TEST_F(EffectsTest, TurningTheDeviceEndsTheEffectsOnTheOldBoard) {
    Level& l = *g_level;
    g_state->m_creaturesOn = 1;
    l.resetButter(static_cast<TButterfly>(2));
    l.m_gem.visible = true;
    fillSparkles();
    for (int i = 0; i < 3; ++i) l.initFloater(200.0f, 200.0f, 175);
    step(5);
    ASSERT_NE(l.m_gem.sprite, nullptr);
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1280, 720}}) {
        turn(w, h);
        step();
        ASSERT_EQ(g_level, &l);
        EXPECT_EQ(activeFloaters(), 0);
        EXPECT_EQ(active(l.m_gemSparkles), 0);
        // What is drawn afterwards is made on the new board.
        step(30);
        for (TSprite* sprite : {l.m_gem.sprite, l.m_butter.sprite}) {
            if (sprite) {
                EXPECT_EQ(sprite->getParent(), l.m_boardNode);
            }
        }
        for (const Sparkle& s : l.m_sparkles) {
            if (s.m_sprite) {
                EXPECT_EQ(s.m_sprite->getParent(), l.m_boardNode);
            }
        }
        for (int i = 0; i < 3; ++i) l.initFloater(200.0f, 200.0f, 176);
        fillSparkles();
        step(2);
    }
    // The level still plays: a move after all that.
    playMoves(firstSolution(), 0, 1);
    EXPECT_EQ(live().m_historyPosition, 1);
    EXPECT_TRUE(spritesMatchEngine());
}

}  // namespace
