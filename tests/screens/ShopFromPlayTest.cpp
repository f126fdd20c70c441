// The shop as the play screen opens it when hints or bombs run out: the player buys there,
// goes back, and the same puzzle goes on with what was bought, which is on disk already.
#include "../play/SceneFixture.h"

#include "platform/app/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "screens/ShopMenu.h"
#include "ui/Button.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/VantleText.h"

#include <string>

namespace {

class ShopFromPlayTest : public SceneFixture {
protected:
    void tapShopButton(const TButton* button) {
        ASSERT_NE(button, nullptr);
        const Size size = button->getContentSize();
        headless().tap(button->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f}));
    }
    [[nodiscard]] static ProgressRecord onDisk() {
        ProgressRecord record;
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(FileUtils::instance().getData(g_state->internalStatePath(), bytes));
        EXPECT_TRUE(decodeStateFile(bytes.data(), bytes.size(), record).ok());
        return record;
    }
    void backToThePuzzle() {
        pressBack();
        step(2);
        ASSERT_EQ(g_ShopMenu, nullptr);
        ASSERT_NE(g_playScene, nullptr);
        EXPECT_EQ(Director::instance().getRunningScene(), g_playScene->getScene());
    }
};

TEST_F(ShopFromPlayTest, AHintBoughtInTheShopIsUsedByThePuzzleThatOpenedIt) {
    g_state->m_hints = 0;
    g_state->m_credits = 10;
    Level* level = startPuzzle(kJoinDifficulty, kJoinLevel);
    ASSERT_NE(level, nullptr);
    tapButton(level->m_btnHint);
    step(2);
    ASSERT_NE(g_ShopMenu, nullptr);

    tapShopButton(g_ShopMenu->m_hintButton);
    EXPECT_EQ(g_state->m_hints, 1);
    EXPECT_EQ(g_state->m_credits, 0);
    EXPECT_EQ(onDisk().m_hints, 1);
    backToThePuzzle();
    ASSERT_EQ(g_level, level);

    tapButton(level->m_btnHint);
    EXPECT_EQ(g_level->m_uiMode, MODE_HINT_OUT);
    EXPECT_EQ(g_state->m_hints, 0);
}

// The hint button carries the count of hints left, kept right when a hint is spent, when hints
// are bought in the shop it opens, and through a restart of the puzzle.
TEST_F(ShopFromPlayTest, TheHintButtonShowsHowManyHintsAreLeft) {
    g_state->m_hints = 1;
    g_state->m_credits = 10;
    Level* level = startPuzzle(kJoinDifficulty, kJoinLevel);
    ASSERT_NE(level, nullptr);
    const auto count = [&level] {
        const TLabel* badge = level->m_btnHint ? level->m_btnHint->m_badgeText : nullptr;
        return badge && badge->isVisible() ? badge->getString() : std::string("(none)");
    };
    step();
    EXPECT_EQ(count(), "1");

    playMoves(2);
    tapButton(level->m_btnHint);
    ASSERT_EQ(level->m_uiMode, MODE_HINT_OUT);
    step();
    EXPECT_EQ(count(), "0") << "a hint spent";
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 1200));
    EXPECT_EQ(count(), "0");

    tapButton(level->m_btnHint);
    step(2);
    ASSERT_NE(g_ShopMenu, nullptr);
    tapShopButton(g_ShopMenu->m_hintButton);
    ASSERT_EQ(g_state->m_hints, 1);
    backToThePuzzle();
    step();
    EXPECT_EQ(count(), "1") << "a hint bought";

    ASSERT_NE(g_playScene, nullptr);
    playMoves(1);
    tapButton(level->m_btnRestart);
    step(40);  // the darkening, after which answers count
    const Node* yes = headless().find(g_text->findString("yes"));
    ASSERT_NE(yes, nullptr);
    headless().tap(yes->convertToWorldSpace({0.5f * yes->getContentSize().width, 0.5f * yes->getContentSize().height}));
    step(40);  // the confirmation goes, then the board slides out and in
    ASSERT_TRUE(stepUntilMode(MODE_IDLE, 600));
    EXPECT_EQ(live().m_historyPosition, 0);
    EXPECT_EQ(count(), "1") << "after a restart";
}

TEST_F(ShopFromPlayTest, ABombBoughtInTheShopEndsThePuzzleThatOpenedIt) {
    g_state->m_bombs = 0;
    g_state->m_credits = 50;
    Level* level = startPuzzle(kJoinDifficulty, kJoinLevel);
    ASSERT_NE(level, nullptr);
    tapButton(level->m_btnBomb);
    step(2);
    ASSERT_NE(g_ShopMenu, nullptr);

    tapShopButton(g_ShopMenu->m_bombButton);
    EXPECT_EQ(g_state->numBombs(), 1);
    EXPECT_EQ(onDisk().m_bombs, 1);
    backToThePuzzle();

    tapButton(level->m_btnBomb);
    EXPECT_EQ(g_state->numBombs(), 0);
    EXPECT_TRUE(level->m_nuked);
}

}  // namespace
