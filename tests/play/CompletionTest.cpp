// Finishing a puzzle on the play screen: played to the end in fewer, as many and more moves
// than its target at each difficulty, the voice comment that the offscreen audio recorded
// follows the medal rule and the voice options; demonstrations, tutorials and bombs say
// nothing.
#include "PlayExtrasFixture.h"

#include "engine/TackloEngine.h"
#include "play/Medal.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "progress/State.h"
#include "ui/TLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The three takes of each grade (poor, bronze, silver, gold, perfect gold).
const std::vector<int> kLines[5] = {{20, 29, 27}, {24, 18, 21}, {16, 17, 22}, {25, 19, 26}, {30, 31, 32}};

class CompletionTest : public PlayExtrasFixture {
protected:
    // Plays `moves` to the end; `target` (when not 0) replaces the level's target just before
    // the solving move, as a puzzle with that target would have it. Returns the voices heard
    // from the solving move until the piece has flown off.
    std::vector<Voice> finish(const std::vector<CGameSpecificMove>& moves, int target = 0) {
        playMoves(moves, 0, static_cast<int>(moves.size()) - 1);
        if (target != 0) g_level->m_targetMoves = target;
        (void)takeEffects();
        playMoves(moves, static_cast<int>(moves.size()) - 1, 1);
        // Heard as the piece flies off, before the level end screen has its say.
        std::vector<Voice> voices = takeVoices();
        EXPECT_TRUE(stepUntilMode(MODE_STOPPED, 600));
        return voices;
    }
};

// The left column (1-based) at which the first stored solution leaves the target piece, when its
// last move is the target piece's own; 0 otherwise. The live state is left as it was.
CGameState s_flightKeep;
int targetColumnAtTheEnd(const CGameState&) {
    CGameState& state = TBengine.m_gameState;
    const int length = state.m_solutionLength[0];
    if (length < 1 || state.m_solutions[0][length - 1].m_key != 1) return 0;
    s_flightKeep = state;
    for (int i = 0; i < length; ++i) {
        CGameSpecificMove move = s_flightKeep.m_solutions[0][i];
        TBengine.Px_PlayMove(EUserSide, move, 0);
    }
    const int column = state.GetShape(1).m_column;
    state = s_flightKeep;
    return column;
}

// The solved piece leaves the board the short way: from the rightmost column it can stand in
// it flies off to the right, from any other it flies up. A piece one column short of the edge
// flies up too.
TEST_F(CompletionTest, TheSolvedPieceFliesRightFromTheRightEdgeAndUpFromAnywhereElse) {
    struct Case {
        const char* name;
        int fromEdge;  // the piece's left column is the board's width less this
        bool right;
    };
    const Case cases[] = {{"at the right edge", 1, true}, {"one column short of it", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int difficulty = 0;
        int level = -1;
        for (; difficulty < 5 && level < 0; ++difficulty) {
            level = findLevel(difficulty, [&c](const CGameState& s) {
                return targetColumnAtTheEnd(s) == s.m_width - c.fromEdge;
            });
        }
        --difficulty;
        ASSERT_GE(level, 0) << "no puzzle of the catalogue ends so";
        playScreen(720, 1280);
        ASSERT_NE(startPuzzle(difficulty, level), nullptr);
        const std::vector<CGameSpecificMove> moves = firstSolution();
        playMoves(moves, 0, static_cast<int>(moves.size()));
        ASSERT_EQ(g_level->m_uiMode, MODE_SOLVED_EXIT);
        int index = 0;
        for (int i = 1; i <= live().m_shapeCount; ++i) {
            if (live().m_shapes[i].m_key == 1) index = i;
        }
        ASSERT_NE(index, 0);
        const Sprite* piece = nullptr;
        for (const Sprite* sprite : g_level->m_pieceSprites[index]) piece = piece ? piece : sprite;
        ASSERT_NE(piece, nullptr);
        const Vec2 from = piece->getPosition();
        step(6);
        ASSERT_EQ(g_level->m_uiMode, MODE_SOLVED_EXIT);
        const Vec2 to = piece->getPosition();
        if (c.right) {
            EXPECT_GT(to.x, from.x);
            EXPECT_FLOAT_EQ(to.y, from.y);
        } else {
            EXPECT_FLOAT_EQ(to.x, from.x);
            EXPECT_GT(to.y, from.y);
        }
    }
}

// At every difficulty the comment on the solving move follows the grade: in fewer moves than
// the target or exactly as many a perfect gold, one move over it a gold, and about twice the
// target silver where the difficulty allows that much (Hard, Difficult) and bronze elsewhere.
TEST_F(CompletionTest, TheVoiceFollowsTheMedalRuleAtEveryDifficulty) {
    struct Finish {
        const char* name;
        int (*target)(int made);  // the target the solving move is graded against
        MedalGrade grades[5];     // Novice .. Difficult
    };
    const Finish finishes[] = {
        {"fewer", [](int m) { return m + 3; }, {GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD,
                                                GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD}},
        {"equal", [](int m) { return m; }, {GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD,
                                            GRADE_PERFECT_GOLD, GRADE_PERFECT_GOLD}},
        // m of m - 1: a ratio of at most 1.2 (six moves or more), inside every difficulty's gold.
        {"one more", [](int m) { return m - 1; }, {GRADE_GOLD, GRADE_GOLD, GRADE_GOLD, GRADE_GOLD, GRADE_GOLD}},
        // m of (m + 1) / 2: a ratio from 1.75 to 2, past silver up to Medium (1.25, 1.7, 1.75),
        // inside it on Hard (2.36) and Difficult (2.97).
        {"twice as many", [](int m) { return (m + 1) / 2; },
         {GRADE_BRONZE, GRADE_BRONZE, GRADE_BRONZE, GRADE_SILVER, GRADE_SILVER}},
    };
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        const int level = findLevel(difficulty, [](const CGameState& s) { return s.m_targetMoveCount >= 6; });
        ASSERT_GE(level, 0);
        for (const Finish& f : finishes) {
            SCOPED_TRACE(f.name);
            playScreen(720, 1280);
            g_state->m_voiceOn = 1;
            g_state->m_maleVoice = 1;
            ASSERT_NE(startPuzzle(difficulty, level), nullptr);
            const std::vector<CGameSpecificMove> moves = firstSolution();
            ASSERT_GE(moves.size(), 6u);
            const std::vector<Voice> voices = finish(moves, f.target(static_cast<int>(moves.size())));
            ASSERT_EQ(voices.size(), 1u);
            EXPECT_TRUE(voices[0].male);
            const std::vector<int>& takes = kLines[f.grades[difficulty]];
            EXPECT_NE(std::find(takes.begin(), takes.end(), voices[0].number), takes.end())
                << "line " << voices[0].number << " for " << gradeWord(f.grades[difficulty]);
        }
    }
}

// On Hard (gold below a ratio of 1.4533, silver below 2.36, bronze below 4.54) each grade is
// reached with a target chosen for it, and the line is one of that grade's takes.
TEST_F(CompletionTest, TheVoiceLineMatchesTheGradeWord) {
    const int level = findLevel(3, [](const CGameState& s) { return s.m_targetMoveCount >= 12; });
    ASSERT_GE(level, 0);
    struct Case {
        MedalGrade grade;
        double divisor;  // the target is the moves made over this
        double low, high;  // the ratio band of the grade on Hard
    } cases[] = {{GRADE_PERFECT_GOLD, 1.0, 0.0, 1.0001}, {GRADE_GOLD, 1.3, 1.0001, 1.4533},
                 {GRADE_SILVER, 2.0, 1.4534, 2.36},     {GRADE_BRONZE, 3.5, 2.3601, 4.54},
                 {GRADE_POOR, 6.0, 4.5401, 100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(gradeWord(c.grade));
        playScreen(720, 1280);
        g_state->m_voiceOn = 1;
        g_state->m_maleVoice = 1;
        ASSERT_NE(startPuzzle(3, level), nullptr);
        const std::vector<CGameSpecificMove> moves = firstSolution();
        const int made = static_cast<int>(moves.size());
        ASSERT_GE(made, 12);
        const int target = std::max(1, static_cast<int>(std::lround(made / c.divisor)));
        const double ratio = static_cast<double>(made) / target;
        ASSERT_TRUE(ratio >= c.low && ratio < c.high) << made << " of " << target;
        const std::vector<Voice> voices = finish(moves, target);
        ASSERT_EQ(voices.size(), 1u);
        const std::vector<int>& takes = kLines[c.grade];
        EXPECT_NE(std::find(takes.begin(), takes.end(), voices[0].number), takes.end())
            << "line " << voices[0].number;
    }
}

TEST_F(CompletionTest, TheVoiceOptionsChooseTheRecordingOrSilence) {
    const int level = findLevel(0, [](const CGameState& s) { return s.m_targetMoveCount >= 4; });
    ASSERT_GE(level, 0);
    struct Case {
        int voiceOn;
        int male;
        int heard;
        bool maleHeard;
    };
    for (const Case& c : {Case{1, 1, 1, true}, Case{1, 0, 1, false}, Case{0, 1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voiceOn << " male " << c.male);
        playScreen(720, 1280);
        g_state->m_voiceOn = static_cast<std::uint8_t>(c.voiceOn);
        g_state->m_maleVoice = static_cast<std::uint8_t>(c.male);
        ASSERT_NE(startPuzzle(0, level), nullptr);
        const std::vector<Voice> voices = finish(firstSolution());
        ASSERT_EQ(static_cast<int>(voices.size()), c.heard);
        if (c.heard == 0) continue;
        EXPECT_EQ(voices[0].male, c.maleHeard);
        EXPECT_NE(std::find(kLines[GRADE_PERFECT_GOLD].begin(), kLines[GRADE_PERFECT_GOLD].end(), voices[0].number),
                  kLines[GRADE_PERFECT_GOLD].end());
    }
}

TEST_F(CompletionTest, ABombSaysNothingAndSetsTheMovesToTheTarget) {
    const int level = findLevel(0, [](const CGameState& s) { return s.m_targetMoveCount >= 4; });
    ASSERT_GE(level, 0);
    g_state->m_voiceOn = 1;
    ASSERT_NE(startPuzzle(0, level), nullptr);
    playMoves(firstSolution(), 0, 1);
    g_state->m_bombs = 1;
    headless().audio()->clear();
    press(g_level->m_btnBomb);
    EXPECT_EQ(g_level->m_uiMode, MODE_BOMB_WAIT);
    // Completion stops the effects that are playing; the bang must come after that, not be cut.
    const std::vector<AudioCall> calls = headless().audio()->calls();
    const auto bang = std::find_if(calls.begin(), calls.end(), [](const AudioCall& c) {
        return c.kind == AudioCall::Kind::PlayEffect && c.file.find("bomb") != std::string::npos;
    });
    ASSERT_NE(bang, calls.end());
    EXPECT_TRUE(std::none_of(bang, calls.end(),
                             [](const AudioCall& c) { return c.kind == AudioCall::Kind::StopAllEffects; }));
    ASSERT_TRUE(stepUntilMode(MODE_STOPPED, 600));
    EXPECT_TRUE(takeVoices().empty());
    EXPECT_EQ(g_level->m_moves, g_level->m_targetMoves);
}

// A demonstration or a tutorial step that reaches its end is finished without a comment, with
// the voice on: only a player's own normal puzzle is graded aloud.
TEST_F(CompletionTest, DemonstrationsAndTutorialStepsFinishWithoutAComment) {
    g_state->m_voiceOn = 1;
    g_state->m_maleVoice = 1;
    TLayer* host = createNode<TLayer>();
    Node* board = Node::create();
    host->addChild(board);
    Level::m_demoBoardPosInfo = {360.0f, 800.0f, 600.0f};
    show(host);
    for (const LEVEL_TYPE type : {LEVEL_DEMO, LEVEL_TUTORIAL}) {
        SCOPED_TRACE(type == LEVEL_DEMO ? "demonstration" : "tutorial");
        Level* level = new Level(host, board, 0, 1, false, type);
        (void)takeEffects();
        level->setLevelComplete();
        EXPECT_EQ(level->m_uiMode, MODE_SOLVED_EXIT);
        EXPECT_TRUE(takeVoices().empty());
        delete level;
    }
}

}  // namespace
