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
