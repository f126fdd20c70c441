// The question the level end screen asks before the first solution view, driven by taps on the
// real screens: seeing the solution locks the puzzle's replay, so the first view asks; no and the
// back key keep the replay; "yes, don't ask" is kept in the progress file across a restart; and
// the solution view's stop button brings the player back to the end screen.
#include "MenuFixture.h"

#include "engine/TackloEngine.h"
#include "platform/app/Director.h"
#include "platform/events/KeyCode.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/EndMenu.h"
#include "screens/SolutionQuestionLayer.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/VantleText.h"

#include <cstdint>
#include <vector>

namespace {

// Where the progress file keeps the answer "don't ask again".
constexpr std::size_t kSkipQuestionOffset = 57818;
// The darkening takes 0.6 s; answers count after it.
constexpr int kDarkeningFrames = 45;

class SolutionQuestionTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        g_state->m_rated = 1;  // no rate prompt in the way
    }
    // A Novice puzzle played on the real play screen and finished: its end screen, idle.
    EndMenu* finish(int level) {
        g_state->m_rated = 1;
        g_state->m_curDifficulty = 0;
        g_state->setPlayingLevel(level, false);
        PlayScene::startGame(LEVEL_NORMAL);
        if (!g_level) return nullptr;
        step(2);
        LevelResult r;
        r.moves = 20;
        r.targetMoves = 20;
        r.gameTime = 42000;
        open(EndMenu::createScene(r));
        EndMenu* menu = g_levelEndMenu;
        for (int i = 0; i < 600 && menu && menu->m_phase != EndMenu::kPhaseIdle; ++i) step();
        return menu && menu->m_phase == EndMenu::kPhaseIdle ? menu : nullptr;
    }
    [[nodiscard]] static SolutionQuestionLayer* question(const EndMenu* menu) {
        const Node* holder = menu->getChildByName("solutionQuestion");
        if (!holder || holder->getChildren().empty()) return nullptr;
        const Node* scene = holder->getChildren().front();
        return scene->getChildren().empty() ? nullptr : dynamic_cast<SolutionQuestionLayer*>(scene->getChildren().front());
    }
    [[nodiscard]] static int lockout() { return g_state->giveCurrentlyPlayedLevelInfo().lockout; }
    [[nodiscard]] bool showingSolution(std::size_t base) {
        return settle(base + 1) && g_level && g_level->m_type == LEVEL_SOLUTION;
    }
    // Asks, and waits until the answers count.
    SolutionQuestionLayer* ask(EndMenu* menu) {
        tapNode(menu->m_solutionButton);
        step(kDarkeningFrames);
        return question(menu);
    }
};

TEST_F(SolutionQuestionTest, TheFirstViewAsksAndNoOrBackKeepsTheReplay) {
    EndMenu* menu = finish(2);
    ASSERT_NE(menu, nullptr);
    const std::size_t base = stackSize();
    SolutionQuestionLayer* asked = ask(menu);
    ASSERT_NE(asked, nullptr) << "the solution was shown without a word";
    EXPECT_TRUE(menu->m_askingSolution);
    EXPECT_FALSE(menu->m_menu->isEnabled()) << "the end screen's buttons take taps through the question";
    ASSERT_NE(asked->m_parts.title, nullptr);
    EXPECT_EQ(asked->m_parts.title->getString(), g_text->findString("solutionAsk"));
    ASSERT_NE(asked->m_parts.note, nullptr);
    EXPECT_EQ(asked->m_parts.note->getString(), g_text->findString("solutionLockNote"));
    EXPECT_EQ(stackSize(), base);
    EXPECT_EQ(lockout(), 0);

    tapNode(asked->m_parts.no);
    step(kDarkeningFrames);
    EXPECT_EQ(question(menu), nullptr);
    EXPECT_FALSE(menu->m_askingSolution);
    EXPECT_TRUE(menu->m_menu->isEnabled());
    EXPECT_EQ(stackSize(), base);
    EXPECT_EQ(lockout(), 0) << "no locks nothing";
    EXPECT_TRUE(menu->m_replayButton->isEnabled());

    // Not remembered: the next tap asks again, and Back answers no without leaving the screen.
    ASSERT_NE(ask(menu), nullptr);
    headless().keyReleased(KeyCode::KEY_BACK);
    step(kDarkeningFrames);
    EXPECT_EQ(question(menu), nullptr);
    EXPECT_EQ(stackSize(), base);
    EXPECT_EQ(Director::instance().getRunningScene(), menu->getScene());

    // Turned while it asks, the screen asks again at its new size.
    ASSERT_NE(ask(menu), nullptr);
    rotate(1280, 720);
    ASSERT_TRUE(menu->m_landscape);
    EXPECT_TRUE(menu->m_askingSolution);
    step(kDarkeningFrames);
    asked = question(menu);
    ASSERT_NE(asked, nullptr);
    tapNode(asked->m_parts.yes);
    ASSERT_TRUE(showingSolution(base));
    EXPECT_EQ(lockout(), 5);
    EXPECT_EQ(g_state->m_skipSolutionQuestion, 0);
}

TEST_F(SolutionQuestionTest, DontAskAgainIsKeptAcrossARestart) {
    EndMenu* menu = finish(2);
    ASSERT_NE(menu, nullptr);
    std::size_t base = stackSize();
    SolutionQuestionLayer* asked = ask(menu);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(asked->m_parts.third, nullptr);
    tapNode(asked->m_parts.third);
    ASSERT_TRUE(showingSolution(base));
    EXPECT_EQ(g_state->m_skipSolutionQuestion, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(FileUtils::instance().getData(g_state->internalStatePath(), bytes));
    ASSERT_GT(bytes.size(), kSkipQuestionOffset);
    EXPECT_EQ(bytes[kSkipQuestionOffset], 1);

    restartMenus(720, 1280);
    EXPECT_EQ(g_state->m_skipSolutionQuestion, 1);
    menu = finish(3);
    ASSERT_NE(menu, nullptr);
    base = stackSize();
    tapNode(menu->m_solutionButton);
    EXPECT_EQ(question(menu), nullptr);
    EXPECT_TRUE(showingSolution(base)) << "asked again after the player said not to";
}

TEST_F(SolutionQuestionTest, TheStopButtonEndsTheSolutionViewBetweenMoves) {
    g_state->m_skipSolutionQuestion = 1;
    EndMenu* menu = finish(2);
    ASSERT_NE(menu, nullptr);
    const std::size_t base = stackSize();
    tapNode(menu->m_solutionButton);
    ASSERT_TRUE(showingSolution(base));
    const Node* title = find("solutionTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dynamic_cast<const TLabel*>(title)->getString(), g_text->findString("solution"));
    const Node* stop = find("stop");
    ASSERT_NE(stop, nullptr);
    // The pause after the first move, when the view waits for its next one.
    for (int i = 0; i < 600 && !(g_level->m_uiMode == MODE_AUTO_NEXT && TBengine.m_gameState.m_historyPosition >= 1);
         ++i) {
        step();
    }
    ASSERT_EQ(g_level->m_uiMode, MODE_AUTO_NEXT);
    const int length = TBengine.m_gameState.m_historyLength;
    tapNode(stop);
    EXPECT_TRUE(g_level == nullptr || g_level->m_uiMode == MODE_LEAVE || g_level->m_uiMode == MODE_STOPPED);
    EXPECT_LT(TBengine.m_gameState.m_historyPosition, length);
    ASSERT_TRUE(settle(base));
    EXPECT_EQ(Director::instance().getRunningScene(), menu->getScene()) << "not back at the end screen";
    EXPECT_EQ(lockout(), 5);
}

}  // namespace
