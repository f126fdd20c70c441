// The menu screens' common set-up.
#include "MenuFixture.h"

#include "app/ScreenLinks.h"
#include "services/System.h"
#include "engine/TackloEngine.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/HelloWorld.h"
#include "screens/SplashMenu.h"

#include <filesystem>

void MenuFixture::SetUp() {
    ShopFixture::SetUp();
    connectPlayToScreens();
    loadSheets();
}

void MenuFixture::restartMenus(int width, int height, bool render) {
    // A fresh player: the new progress state would read the last one's file.
    std::error_code ignored;
    std::filesystem::remove(g_state->internalStatePath(), ignored);
    restart(width, height, render);
    loadSheets();
}

void MenuFixture::loadSheets() {
    for (const char* sheet : SplashMenu::kSheets) g_system->initSpriteSheet(sheet);
}

int MenuFixture::puzzleOf(int difficulty, int level, bool bonus) {
    int puzzle = 0;
    double rating = 0.0;
    if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, bonus ? 1 : 0, puzzle, rating)) return 0;
    return puzzle;
}

void MenuFixture::solve(int difficulty, int count, int medal) {
    for (int level = 0; level < count; ++level) {
        LevelInfo& info = g_state->giveLevelInfo(puzzleOf(difficulty, level, false));
        info.completed = 1;
        info.medal = medal;
        info.category = difficulty;
        info.bestMoves = 30;
        info.bestTime = 60000;
    }
    g_state->m_allowedLevels[difficulty] = 4 + count;
    g_state->m_bonusLevels[difficulty] = count / 5;
}

void MenuFixture::rotate(int width, int height) {
    ASSERT_TRUE(headless().resize(width, height));
    Director::instance().getOpenGLView()->setDesignResolutionSize(static_cast<float>(width),
                                                                  static_cast<float>(height), ResolutionPolicy::SHOW_ALL);
    setSplashButtonScale();
    step();
}

void MenuFixture::savePicture(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(lookDir()) / "screens";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    EXPECT_TRUE(headless().savePng((dir / (name + ".png")).string())) << name;
}

bool MenuFixture::settle(std::size_t scenes) {
    for (int i = 0; i < 120; ++i) {
        step();
        if (stackSize() == scenes && !Director::instance().isInTransition() && !Director::instance().getNextScene()) {
            return true;
        }
    }
    return false;
}

HelloWorld* MenuFixture::openMainMenu() {
    open(HelloWorld::createScene());
    if (g_startMenu) g_startMenu->returnReset();
    step(20);
    return g_startMenu;
}

bool MenuFixture::overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
