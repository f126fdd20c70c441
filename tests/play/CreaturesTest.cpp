// Hidden gems and creatures on real puzzles: they appear where the engine placed them and only
// when the pieces above them move away, a tap collects each once and pays its credits once
// (however long the finger stays down), the catch is kept by the level end screen when the
// puzzle is finished, and the same puzzle played again offers nothing already found.
#include "PlayExtrasFixture.h"

#include "services/System.h"
#include "engine/TackloEngine.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "ui/Megaphone.h"
#include "play/PlayScene.h"
#include "screens/EndMenu.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CreaturesTest : public PlayExtrasFixture {
protected:
    // Starts a level with creatures switched on.
    // The engine sends a butterfly now and then (its draw is seeded by the clock); a first tap
    // on it in flight is taken for a question, not a drag, so it is sent away here.
    Level* startWithCreatures(int difficulty, int level) {
        playScreen(720, 1280);
        g_state->m_creaturesOn = 1;
        Level* l = startPuzzle(difficulty, level);
        if (l) sendButterflyAway(*l);
        return l;
    }

    // Frees the cell from every piece with the finger.
    void uncover(int column, int row) {
        const std::vector<CGameSpecificMove> moves = movesToUncover(column, row);
        ASSERT_TRUE(!moves.empty() || g_level->cellXY(column, row) == 0) << "cell " << column << "," << row;
        playMoves(moves, 0, static_cast<int>(moves.size()));
        ASSERT_EQ(g_level->cellXY(column, row), 0);
        ASSERT_EQ(g_level->m_uiMode, MODE_IDLE);
    }

    // A finger put down on the cell and kept there for `frames` frames before it lifts.
    void hold(int column, int row, int frames) {
        m_finger = cellCentre(column, row);
        headless().touchBegan(m_finger);
        step(frames);
        release();
        step();
    }

    // The same puzzle again, from the level end screen, as "replay" would start it.
    Level* playAgain(int difficulty, int level) {
        g_state->m_curDifficulty = difficulty;
        g_state->setPlayingLevel(level, false);
        PlayScene::startGame(LEVEL_NORMAL);
        if (!g_level) return nullptr;
        step();
        if (!stepUntilMode(MODE_IDLE)) return nullptr;
        return g_level;
    }

    // Plays the first stored solution from the start to the end screen.
    void finishFromTheStart() {
        g_level->startReset();
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        sendButterflyAway(*g_level);
        playMoves(firstSolution(), 0, static_cast<int>(firstSolution().size()));
        ASSERT_TRUE(stepUntilMode(MODE_STOPPED, 600));
    }

    static bool played(const std::vector<std::string>& effects, const char* file) {
        return std::any_of(effects.begin(), effects.end(),
                           [file](const std::string& f) { return f.find(file) != std::string::npos; });
    }

    int activeFloaters() const {
        return static_cast<int>(std::count_if(std::begin(g_level->m_floaters), std::end(g_level->m_floaters),
                                              [](const Floater& f) { return f.m_active; }));
    }
};

TEST_F(CreaturesTest, AHiddenGemIsUncoveredCollectedOncePaidAndRemembered) {
    const int level = findLevel(0, [](const CGameState& s) {
        return isGemKind(s.m_gemKind) && solutionFreesGroup(s.KeyAt(s.m_gemRow * kGridStride + s.m_gemColumn));
    });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    const GemRecord& gem = g_level->m_gem;
    EXPECT_EQ(gem.kind, live().m_gemKind);
    EXPECT_EQ(gem.column, live().m_gemColumn);
    EXPECT_EQ(gem.row, live().m_gemRow);
    ASSERT_TRUE(gem.present);
    EXPECT_FALSE(gem.visible);  // the engine hides it under a piece

    (void)takeEffects();
    uncover(gem.column, gem.row);
    EXPECT_TRUE(gem.visible);
    EXPECT_TRUE(played(takeEffects(), "wand"));

    const int credits = g_state->m_credits;
    const int gemsFound = g_state->m_gemsFound;
    // An ordinary tap lasts a few frames, and the gem flies for several: it pays once.
    hold(gem.column, gem.row, 12);
    EXPECT_EQ(g_level->m_creditsEarned, gemCredits(gem.kind));
    EXPECT_EQ(g_state->m_gemsFound, gemsFound) << "counted only when the finished puzzle keeps it";
    EXPECT_EQ(g_state->m_achievements[ACH_GEM], 0);
    EXPECT_EQ(activeFloaters(), 1);
    EXPECT_EQ(std::find_if(std::begin(g_level->m_floaters), std::end(g_level->m_floaters),
                           [](const Floater& f) { return f.m_active; })->m_textIndex,
              gemFloaterText(gem.kind));
    for (int i = 0; i < 120 && !gem.collected; ++i) step();
    EXPECT_TRUE(gem.collected);
    EXPECT_FALSE(gem.flying);
    hold(gem.column, gem.row, 5);
    EXPECT_EQ(g_level->m_creditsEarned, gemCredits(gem.kind));
    // Credits reach the player only with a finished puzzle.
    EXPECT_EQ(g_state->m_credits, credits);
    EXPECT_EQ(g_level->m_levelInfo->gemFound, 0);

    // A restart keeps the gem collected; finishing pays it and marks it found.
    finishFromTheStart();
    EXPECT_TRUE(gem.collected);
    EXPECT_EQ(g_level->m_creditsEarned, gemCredits(gem.kind));
    const LevelInfo& record = g_state->giveLevelInfo(g_level->m_puzzleNumber);
    EXPECT_EQ(record.gemFound, 1);
    EXPECT_EQ(g_state->m_credits, credits + gemCredits(gem.kind));
    EXPECT_EQ(g_state->m_gemsFound, gemsFound + 1);
    EXPECT_EQ(g_state->m_achievements[ACH_GEM], 1);

    // Played again, the gem is no longer there to find.
    ASSERT_NE(playAgain(0, level), nullptr);
    EXPECT_FALSE(g_level->m_gem.present);
    EXPECT_TRUE(g_level->m_gem.enabled);
}

TEST_F(CreaturesTest, ACreatureIsCaughtOnceAndKeptOnlyWhenThePuzzleIsFinished) {
    const int level = findLevel(0, [](const CGameState& s) {
        // The creature's piece is the engine's choice; the cell on it varies from game to game,
        // so the solution must free all of that piece's cells.
        return isCreatureKind(s.m_creatureAKind) && s.m_creatureBKind == 0 && s.m_gemKind == 0 &&
               solutionFreesGroup(s.KeyAt(s.m_creatureARow * kGridStride + s.m_creatureAColumn));
    });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    const TGem kind = static_cast<TGem>(live().m_creatureAKind);
    CreatureRecord& creature = kind == GEM_FROG ? g_level->m_frog : kind == GEM_LADYBIRD ? g_level->m_ladybird : g_level->m_mole;
    const int bit = kind == GEM_FROG ? kFoundFrog : kind == GEM_LADYBIRD ? kFoundLadybird : kFoundMole;
    ASSERT_TRUE(creature.active);
    EXPECT_EQ(creature.column, live().m_creatureAColumn);
    EXPECT_EQ(creature.row, live().m_creatureARow);
    EXPECT_FALSE(creature.visible);

    (void)takeEffects();
    uncover(creature.column, creature.row);
    EXPECT_TRUE(creature.visible);
    const char* sounds[] = {"frog", "eek", "mole"};
    EXPECT_TRUE(played(takeEffects(), sounds[kind - GEM_FROG]));
    // The mole pops up a second after it is uncovered; only then can it be caught.
    if (kind == GEM_MOLE) {
        for (int i = 0; i < 120 && creature.state != 1; ++i) step();
        ASSERT_EQ(creature.state, 1);
    }
    const int caught = g_state->m_creaturesFound;
    hold(creature.column, creature.row, 12);
    EXPECT_EQ(g_level->m_creditsEarned, kCreatureCredits);
    EXPECT_EQ(g_state->m_creaturesFound, caught) << "counted only when the finished puzzle keeps it";
    EXPECT_EQ(g_level->creaturesFoundMask(), bit);
    EXPECT_EQ(activeFloaters(), 1);
    // The catch is not in the record yet: leaving the puzzle now must not lose its credits.
    const LevelInfo& record = g_state->giveLevelInfo(g_level->m_puzzleNumber);
    EXPECT_EQ(record.frogFound + record.ladybirdFound + record.moleFound, 0);
    for (int i = 0; i < 200 && creature.active; ++i) step();
    EXPECT_FALSE(creature.active);

    // A restart does not offer the creature a second time in the same level.
    finishFromTheStart();
    EXPECT_FALSE(creature.active);
    EXPECT_EQ(g_level->m_creditsEarned, kCreatureCredits);
    EXPECT_EQ(record.frogFound + record.ladybirdFound + record.moleFound, 1);
    EXPECT_EQ(kind == GEM_FROG ? record.frogFound : kind == GEM_LADYBIRD ? record.ladybirdFound : record.moleFound, 1);

    ASSERT_NE(playAgain(0, level), nullptr);
    const CreatureRecord& again = kind == GEM_FROG ? g_level->m_frog : kind == GEM_LADYBIRD ? g_level->m_ladybird : g_level->m_mole;
    EXPECT_FALSE(again.active);
    EXPECT_TRUE(again.foundBefore);
}

// A puzzle left before it is finished keeps nothing of its catch: no credits were paid, so the
// creature is there to be found again next time.
TEST_F(CreaturesTest, ACatchInAPuzzleLeftUnfinishedIsOfferedAgain) {
    const int level = findLevel(0, [](const CGameState& s) {
        return isCreatureKind(s.m_creatureAKind) && s.m_creatureBKind == 0 && s.m_gemKind == 0 &&
               solutionFreesGroup(s.KeyAt(s.m_creatureARow * kGridStride + s.m_creatureAColumn));
    });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    const TGem kind = static_cast<TGem>(live().m_creatureAKind);
    const auto creatureOf = [kind](Level& l) -> CreatureRecord& {
        return kind == GEM_FROG ? l.m_frog : kind == GEM_LADYBIRD ? l.m_ladybird : l.m_mole;
    };
    CreatureRecord& creature = creatureOf(*g_level);
    uncover(creature.column, creature.row);
    if (kind == GEM_MOLE) {
        for (int i = 0; i < 120 && creature.state != 1; ++i) step();
    }
    const int credits = g_state->m_credits;
    hold(creature.column, creature.row, 3);
    ASSERT_NE(g_level->creaturesFoundMask(), 0);

    ASSERT_NE(playAgain(0, level), nullptr);
    EXPECT_TRUE(creatureOf(*g_level).active);
    EXPECT_FALSE(creatureOf(*g_level).foundBefore);
    EXPECT_EQ(g_level->creaturesFoundMask(), 0);
    EXPECT_EQ(g_state->m_credits, credits);
}

// A gem collected in a puzzle left unfinished lies there again next time; collected again and
// kept with the finished puzzle, it is one gem found, not two.
TEST_F(CreaturesTest, AGemCollectedQuitAndCollectedAgainCountsOnce) {
    const int level = findLevel(0, [](const CGameState& s) {
        return isGemKind(s.m_gemKind) && solutionFreesGroup(s.KeyAt(s.m_gemRow * kGridStride + s.m_gemColumn));
    });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    const int gemsFound = g_state->m_gemsFound;
    uncover(g_level->m_gem.column, g_level->m_gem.row);
    hold(g_level->m_gem.column, g_level->m_gem.row, 3);
    ASSERT_TRUE(g_level->m_gem.flying || g_level->m_gem.collected);

    ASSERT_NE(playAgain(0, level), nullptr);
    ASSERT_TRUE(g_level->m_gem.present) << "the gem of an unfinished puzzle is offered again";
    EXPECT_EQ(g_state->m_gemsFound, gemsFound);
    EXPECT_EQ(g_state->m_achievements[ACH_GEM], 0);
    sendButterflyAway(*g_level);
    uncover(g_level->m_gem.column, g_level->m_gem.row);
    hold(g_level->m_gem.column, g_level->m_gem.row, 3);
    for (int i = 0; i < 120 && !g_level->m_gem.collected; ++i) step();
    ASSERT_TRUE(g_level->m_gem.collected);
    finishFromTheStart();
    EXPECT_EQ(g_state->m_gemsFound, gemsFound + 1);
    EXPECT_EQ(g_state->m_achievements[ACH_GEM], 1);
    EXPECT_EQ(g_state->giveLevelInfo(g_level->m_puzzleNumber).gemFound, 1);
}

// One puzzle in three without a gem of its own hides one in a creature (the engine's draw);
// here the draw is made for it. The gem comes out where the creature is caught, waits for the
// finger to lift, and is collected by a tap of its own.
TEST_F(CreaturesTest, AGemInsideACreatureComesOutWhenItIsCaught) {
    const int level = findLevel(0, [](const CGameState& s) {
        return isCreatureKind(s.m_creatureAKind) && s.m_creatureBKind == 0 && s.m_gemKind == 0 &&
               solutionFreesGroup(s.KeyAt(s.m_creatureARow * kGridStride + s.m_creatureAColumn));
    });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    const TGem kind = static_cast<TGem>(live().m_creatureAKind);
    CreatureRecord& creature = kind == GEM_FROG ? g_level->m_frog : kind == GEM_LADYBIRD ? g_level->m_ladybird : g_level->m_mole;
    GemRecord& gem = g_level->m_gem;
    gem = GemRecord{};
    gem.kind = GEM_RED;
    gem.inCreature = true;
    uncover(creature.column, creature.row);
    if (kind == GEM_MOLE) {
        for (int i = 0; i < 120 && creature.state != 1; ++i) step();
    }
    EXPECT_FALSE(gem.present);
    m_finger = cellCentre(creature.column, creature.row);
    headless().touchBegan(m_finger);
    step();
    EXPECT_TRUE(gem.present);
    EXPECT_FALSE(gem.inCreature);
    EXPECT_EQ(gem.column, creature.column);
    EXPECT_EQ(gem.row, creature.row);
    EXPECT_EQ(g_level->m_uiMode, MODE_WAIT_RELEASE);
    // The finger that caught the creature does not collect the gem too.
    step(10);
    EXPECT_FALSE(gem.flying);
    EXPECT_EQ(g_level->m_creditsEarned, kCreatureCredits);
    release();
    step();
    hold(gem.column, gem.row, 4);
    EXPECT_TRUE(gem.flying || gem.collected);
    EXPECT_EQ(g_level->m_creditsEarned, kCreatureCredits + gemCredits(GEM_RED));
}

// A screen that drives a level of its own, as the tutorial drives its steps.
class StepHost : public TLayer {
public:
    void update(float dt) override {
        TLayer::update(dt);
        if (!m_level || m_ended) return;
        if (m_level->playLevel() == 1) {
            m_ended = true;
            return;
        }
        m_level->renderLevel();
    }
    Level* m_level = nullptr;
    bool m_ended = false;
};

// In the tutorial the step that shows a find ends when the find is over: the gem's flight, or
// the caught mole fading away. Nothing is counted or remembered.
TEST_F(CreaturesTest, ATutorialStepEndsWithItsFind) {
    struct Step {
        int step;
        bool gem;
    };
    for (const Step s : {Step{3, true}, Step{4, false}}) {
        SCOPED_TRACE(s.gem ? "gem step" : "mole step");
        playScreen(720, 1280);
        g_state->m_creaturesOn = 0;  // the tutorial shows its finds whatever the option says
        StepHost* host = createNode<StepHost>();
        Node* board = Node::create();
        host->addChild(board);
        show(host);
        g_level = host->m_level = new Level(host, board, 0, s.step, false, LEVEL_TUTORIAL);
        host->scheduleUpdate();
        ASSERT_TRUE(stepUntilMode(MODE_IDLE));
        step(2);
        Level& l = *g_level;
        const int column = s.gem ? l.m_gem.column : l.m_mole.column;
        const int row = s.gem ? l.m_gem.row : l.m_mole.row;
        ASSERT_TRUE(s.gem ? l.m_gem.present : l.m_mole.active);
        uncover(column, row);
        if (!s.gem) {
            for (int i = 0; i < 120 && l.m_mole.state != 1; ++i) step();
            ASSERT_EQ(l.m_mole.state, 1);
        }
        const int gems = g_state->m_gemsFound;
        const int creatures = g_state->m_creaturesFound;
        hold(column, row, 3);
        for (int i = 0; i < 300 && !host->m_ended; ++i) step();
        EXPECT_TRUE(host->m_ended);
        EXPECT_TRUE(l.m_stepDone);
        EXPECT_EQ(g_state->m_gemsFound, gems);
        EXPECT_EQ(g_state->m_creaturesFound, creatures);
        EXPECT_EQ(l.creaturesFoundMask(), 0);
        if (s.gem) {
            EXPECT_FALSE(l.m_gem.present);
        }
        g_level = nullptr;
        delete host->m_level;
        host->m_level = nullptr;
    }
}

// Left alone, each creature goes its way: the frog croaks and hops off the screen, the ladybird
// walks under a neighbouring piece, the mole pops up and burrows to a covered cell.
TEST_F(CreaturesTest, UncaughtCreaturesGoTheirWay) {
    const int level = findLevel(0, [](const CGameState& s) { return s.m_targetMoveCount >= 4; });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    Level& l = *g_level;
    // A free cell with a covered neighbour.
    int column = 0;
    int row = 0;
    for (int c = 1; c <= l.m_columns && column == 0; ++c) {
        for (int r = 1; r <= l.m_rows && column == 0; ++r) {
            const bool neighbour = (r > 1 && l.cellXY(c, r - 1)) || (c < l.m_columns && l.cellXY(c + 1, r)) ||
                                   (r < l.m_rows && l.cellXY(c, r + 1)) || (c > 1 && l.cellXY(c - 1, r));
            if (l.cellXY(c, r) == 0 && neighbour) {
                column = c;
                row = r;
            }
        }
    }
    ASSERT_NE(column, 0);

    l.initCreature(column, row, GEM_FROG);
    step(2);
    EXPECT_TRUE(l.m_frog.visible);
    EXPECT_EQ(l.m_frog.state, 2);
    bool hopped = false;
    for (int i = 0; i < 60 * 5 && l.m_frog.active; ++i) {
        step();
        hopped = hopped || l.m_frog.state == 3;
    }
    EXPECT_TRUE(hopped);
    EXPECT_FALSE(l.m_frog.active);
    EXPECT_EQ(l.m_frog.sprite, nullptr);

    l.initCreature(column, row, GEM_LADYBIRD);
    step(2);
    ASSERT_TRUE(l.m_ladybird.visible);
    for (int i = 0; i < 60 * 5 && l.m_ladybird.state != 1; ++i) step();
    EXPECT_EQ(l.m_ladybird.state, 1);
    EXPECT_FALSE(l.m_ladybird.visible);
    EXPECT_NE(l.cellXY(l.m_ladybird.column, l.m_ladybird.row), 0);
    EXPECT_EQ(std::abs(l.m_ladybird.column - column) + std::abs(l.m_ladybird.row - row), 1);

    l.initCreature(column, row, GEM_MOLE);
    step(2);
    ASSERT_TRUE(l.m_mole.visible);
    bool popped = false;
    for (int i = 0; i < 60 * 5 && !(popped && l.m_mole.state == 0); ++i) {
        step();
        popped = popped || l.m_mole.state == 1;
    }
    EXPECT_TRUE(popped);
    EXPECT_EQ(l.m_mole.state, 0);
    EXPECT_TRUE(l.m_mole.active);
    EXPECT_NE(l.cellXY(l.m_mole.column, l.m_mole.row), 0);
    EXPECT_EQ(l.creaturesFoundMask(), 0);
}

// A tap on the butterfly in flight tells, once per level, to catch it when it lands.
TEST_F(CreaturesTest, TheFlyingButterflyExplainsItselfOnce) {
    const int level = findLevel(0, [](const CGameState& s) { return s.m_targetMoveCount >= 4; });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    Level& l = *g_level;
    l.resetButter(static_cast<TButterfly>(1));
    ButterflyRecord& b = l.m_butter;
    for (int i = 0; i < 60 && (b.state != 1 || b.y < 100.0f); ++i) step();
    ASSERT_EQ(b.state, 1);
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap == 0 ? "first tap" : "second tap");
        b.landAfter = g_system->getMillis() + 100000;
        g_megaphone->clean();
        step();
        (void)takeEffects();
        m_finger = {b.x, g_system->originY() + g_system->renderHeight() - b.y};
        headless().touchBegan(m_finger);
        step();
        EXPECT_EQ(b.alertShown, true);
        EXPECT_EQ(g_megaphone->isPending(), tap == 0);
        EXPECT_EQ(played(takeEffects(), "eek"), tap == 0);
        if (tap == 0) {
            EXPECT_EQ(l.m_uiMode, MODE_WAIT_RELEASE);
        }
        release();
        step(3);
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(l.m_creditsEarned, 0);
    }
}

// A butterfly that wanders off any edge of the screen comes back in from the top centre, the
// bottom edge included (left out, it could be lost below the screen for good).
TEST_F(CreaturesTest, AButterflyOffAnyEdgeComesBackFromTheTop) {
    const int level = findLevel(0, [](const CGameState& s) { return s.m_targetMoveCount >= 4; });
    ASSERT_GE(level, 0);
    ASSERT_NE(startWithCreatures(0, level), nullptr);
    Level& l = *g_level;
    const float W = g_system->renderWidth();
    const float H = g_system->renderHeight();
    struct Edge {
        const char* name;
        float x;
        float y;
    };
    for (const Edge& e : {Edge{"left", -200.0f, 0.5f * H}, Edge{"right", W + 200.0f, 0.5f * H},
                          Edge{"top", 0.5f * W, -200.0f}, Edge{"bottom", 0.5f * W, H + 200.0f}}) {
        SCOPED_TRACE(e.name);
        l.resetButter(static_cast<TButterfly>(2));
        step(2);
        ButterflyRecord& b = l.m_butter;
        ASSERT_EQ(b.state, 1);
        b.x = e.x;
        b.y = e.y;
        step(6);
        EXPECT_LT(b.y, 0.0f);
        EXPECT_NEAR(b.x, 0.5f * W, 2.0f * W / 100.0f);
    }
}

TEST_F(CreaturesTest, WithCreaturesSwitchedOffOnlyThePuzzlesOwnGemIsPlaced) {
    const int level = findLevel(0, [](const CGameState& s) { return isGemKind(s.m_gemKind) && s.m_creatureAKind != 0; });
    ASSERT_GE(level, 0);
    playScreen(720, 1280);
    g_state->m_creaturesOn = 0;
    ASSERT_NE(startPuzzle(0, level), nullptr);
    EXPECT_TRUE(g_level->m_gem.present);
    EXPECT_FALSE(g_level->m_frog.active);
    EXPECT_FALSE(g_level->m_ladybird.active);
    EXPECT_FALSE(g_level->m_mole.active);
    EXPECT_FALSE(g_level->m_butter.active);
}

// The butterfly: it lands only on a piece that is not a tacklo piece, takes off when the board
// is tapped elsewhere, pays when caught on its cell, and survives turning the device.
TEST_F(CreaturesTest, TheButterflyLandsFliesAndIsCaughtInBothOrientations) {
    const int level = findLevel(0, [](const CGameState& s) {
        int tacklo = 0;
        for (int i = 1; i <= s.m_shapeCount; ++i) tacklo += s.m_shapes[i].m_tacklo ? 1 : 0;
        return tacklo >= 2 && s.m_targetMoveCount >= 6;
    });
    ASSERT_GE(level, 0);
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        playScreen(w, h);
        g_state->m_creaturesOn = 1;
        ASSERT_NE(startPuzzle(0, level), nullptr);
        g_level->resetButter(static_cast<TButterfly>(3));
        ButterflyRecord& b = g_level->m_butter;

        // Several landings, each on a plain piece.
        for (int landing = 0; landing < 3; ++landing) {
            for (int i = 0; i < 60 * 120 && b.state != 2; ++i) step();
            ASSERT_EQ(b.state, 2) << "landing " << landing;
            const int piece = live().m_board[b.landRow * kGridStride + b.landColumn];
            EXPECT_NE(piece, 0);
            EXPECT_EQ(live().m_tacklo[piece], 0);
            ASSERT_NE(b.sprite, nullptr);
            EXPECT_EQ(b.sprite->getParent(), g_level->m_boardNode);
            if (landing == 2) break;
            // A tap on another cell scares it off.
            const int other = b.landColumn == 1 ? 2 : 1;
            hold(other, b.landRow, 2);
            EXPECT_EQ(b.state, 1);
        }

        // Turning the device while it sits: it takes off from its cell on the new board.
        turn(h, w);
        step(3);
        ASSERT_EQ(g_system->isLandscape(), h > w);
        ASSERT_TRUE(b.active);
        EXPECT_EQ(b.state, 1);
        ASSERT_NE(b.sprite, nullptr);
        EXPECT_EQ(b.sprite->getParent(), g_level->m_boardNode);
        for (int i = 0; i < 60 * 120 && b.state != 2; ++i) step();
        ASSERT_EQ(b.state, 2);

        const int credits = g_level->m_creditsEarned;
        hold(b.landColumn, b.landRow, 10);
        EXPECT_EQ(b.state, 3);
        EXPECT_EQ(g_level->m_creditsEarned, credits + kButterflyCredits);
        EXPECT_EQ(g_level->creaturesFoundMask() & kFoundButterfly, kFoundButterfly);
        for (int i = 0; i < 120 && b.active; ++i) step();
        EXPECT_FALSE(b.active);
        EXPECT_EQ(g_level->m_levelInfo->butterflyCaught, 0);
    }
}

}  // namespace

namespace {

// Each kind of creature, caught and kept by finishing its puzzle, shows its own reward text and
// wins its own trophy: the frog 211 and trophy 1, the ladybird 213 and trophy 20, the mole 212 and
// trophy 22; no other creature's trophy comes with it.
TEST_F(CreaturesTest, EachKindIsCaughtWithItsTextAndWinsItsTrophy) {
    struct Kind {
        TGem gem;
        int text;
        int trophy;
    } kinds[] = {{GEM_FROG, 211, 1}, {GEM_LADYBIRD, 213, 20}, {GEM_MOLE, 212, 22}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(testing::Message() << "creature " << k.gem);
        const int level = findLevel(0, [&k](const CGameState& s) {
            return s.m_creatureAKind == k.gem && s.m_creatureBKind == 0 && s.m_gemKind == 0 &&
                   solutionFreesGroup(s.KeyAt(s.m_creatureARow * kGridStride + s.m_creatureAColumn));
        });
        ASSERT_GE(level, 0);
        ASSERT_NE(startWithCreatures(0, level), nullptr);
        for (const Kind& other : kinds) g_state->m_achievements[other.trophy] = 0;
        CreatureRecord& creature = k.gem == GEM_FROG ? g_level->m_frog : k.gem == GEM_LADYBIRD ? g_level->m_ladybird
                                                                                                 : g_level->m_mole;
        uncover(creature.column, creature.row);
        if (k.gem == GEM_MOLE) {
            for (int i = 0; i < 120 && creature.state != 1; ++i) step();
            ASSERT_EQ(creature.state, 1);
        }
        hold(creature.column, creature.row, 12);
        const auto shown = std::find_if(std::begin(g_level->m_floaters), std::end(g_level->m_floaters),
                                        [](const Floater& f) { return f.m_active; });
        ASSERT_NE(shown, std::end(g_level->m_floaters));
        EXPECT_EQ(shown->m_textIndex, k.text);
        for (int i = 0; i < 200 && creature.active; ++i) step();
        finishFromTheStart();
        for (const Kind& other : kinds) {
            EXPECT_EQ(g_state->m_achievements[other.trophy], other.trophy == k.trophy ? 1 : 0) << "trophy " << other.trophy;
        }
    }
}

}  // namespace
