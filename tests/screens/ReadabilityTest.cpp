// Every screen as a player reaches it, at the phone, tall phone and small desktop sizes, read
// label by label off the drawn frame: each text must stand out from what is right around it
// (4.5:1, or 3:1 from 24 px up) and be tall enough to read (12 px on the phone). The table of
// every reading goes to <build>/look/readability.txt for review; a failure names the label.
#include "MenuFixture.h"

#include "../ui/Readability.h"
#include "../ui/ScreenTidy.h"
#include "platform/app/GLView.h"
#include "platform/app/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/CreditsMenu.h"
#include "screens/DiffMenu.h"
#include "screens/EndMenu.h"
#include "screens/GDPRMenuLayer.h"
#include "screens/HelloWorld.h"
#include "screens/OptionsMenu.h"
#include "screens/PickerMenu.h"
#include "screens/RateMenu.h"
#include "screens/ShopMenu.h"
#include "screens/SplashMenu.h"
#include "screens/TrophyMenu.h"
#include "screens/TutorialMenu.h"
#include "ui/LevelButton.h"
#include "ui/Megaphone.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

struct Size2 {
    int width, height;
};
constexpr Size2 kSizes[] = {{720, 1280}, {1280, 720}, {1080, 2400}, {800, 600}};
constexpr int kBackdrops = 12;

class ReadabilityTest : public MenuFixture {
protected:
    // The layer at the top of the running scene.
    static const Node* topLayer() {
        const Scene* scene = Director::instance().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().back() : nullptr;
    }
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
    // Opens a pushed screen and lets its entrance finish.
    const Node* openAndSettle(Scene* scene) {
        open(scene);
        step(90);
        return topLayer();
    }
    const Node* playFirstPuzzle() {
        HelloWorld* menu = openMainMenu();
        if (!menu) return nullptr;
        const std::size_t base = stackSize();
        tapNode(menu->m_playButton);
        if (!settle(base + 1) || !g_diffMenu) return nullptr;
        tapNode(g_diffMenu->m_choices[0]);
        if (!settle(base + 2) || !g_pickerMenu) return nullptr;
        tapNode(g_pickerMenu->m_buttons.front());
        if (!settle(base + 3) || !g_level) return nullptr;
        if (!stepUntil([] { return g_level->m_uiMode == MODE_IDLE; }, 300)) return nullptr;
        step(30);
        return g_playScene;
    }
    // The end screen as a solved puzzle brings it; `lockedOut` as it stands once the player has
    // watched the puzzle's solution, its replay padlocked.
    const Node* endScreen(bool lockedOut = false) {
        solve(0, 12);
        g_state->m_hints = 3;
        g_state->m_bombs = 1;
        g_state->m_curDifficulty = 0;
        g_state->setPlayingLevel(2, false);
        g_state->setPlayingQVRLevel(puzzleOf(0, 2, false));
        if (lockedOut) g_state->giveLevelInfo(puzzleOf(0, 2, false)).lockout = 5;
        LevelResult r;
        r.moves = 40;
        r.targetMoves = 20;
        r.gameTime = 42000;
        r.creditsEarned = 3;
        open(EndMenu::createScene(r));
        if (!g_levelEndMenu) return nullptr;
        const EndMenu* menu = g_levelEndMenu;
        if (!stepUntil([menu] { return menu->m_phase == EndMenu::kPhaseIdle; }, 600)) return nullptr;
        step(60);
        return menu;
    }
    // The question before the first solution view, open over the end screen.
    const Node* solutionQuestion() {
        if (!endScreen()) return nullptr;
        tapNode(g_levelEndMenu->m_solutionButton);
        step(60);
        return g_levelEndMenu->getChildByName("solutionQuestion");
    }
    // The solution playing, with its title and stop button.
    const Node* solutionView() {
        g_state->m_skipSolutionQuestion = 1;
        if (!endScreen()) return nullptr;
        const std::size_t base = stackSize();
        tapNode(g_levelEndMenu->m_solutionButton);
        if (!settle(base + 1)) return nullptr;
        step(60);
        return topLayer();
    }
    const Node* viaMainMenu(const char* button) {
        HelloWorld* menu = openMainMenu();
        if (!menu) return nullptr;
        const std::size_t base = stackSize();
        tapNode(menu->m_menu->getChildByName(button));
        if (!settle(base + 1)) return nullptr;
        step(90);
        return topLayer();
    }
    const Node* trophies() {
        HelloWorld* menu = openMainMenu();
        if (!menu) return nullptr;
        for (int k = 0; k < 9; ++k) g_state->m_achievements[(k * 5) % ACH_COUNT] = 1;
        const std::size_t base = stackSize();
        headless().tap({0.5f * (menu->m_trophyLeft + menu->m_trophyRight),
                        0.5f * (menu->m_trophyTop + menu->m_trophyBottom)});
        if (!settle(base + 1)) return nullptr;
        step(60);
        return topLayer();
    }
    const Node* consent() {
        m_eu = true;
        open(ShopMenu::createScene());
        tapNode(g_ShopMenu->m_videoButton);
        step(30);
        return g_GDPRLayer;
    }
    // The main menu once its demo board has come in, so that a review picture does not catch
    // the pieces in flight across the buttons.
    const Node* settledMainMenu() {
        HelloWorld* menu = openMainMenu();
        step(120);
        return menu;
    }
    // The splash as start-up shows it, with its pictures loaded first.
    const Node* splash() {
        for (const char* sheet : {"backgrounds/splash", "backgrounds/splash-landscape"}) g_system->initSpriteSheet(sheet);
        open(SplashMenu::createScene());
        step(30);
        return g_SplashMenu;
    }
    // An information box slid in over the main menu, read alone.
    const Node* banner() {
        HelloWorld* menu = openMainMenu();
        if (!menu || !g_megaphone->rawAlert("Solve the puzzle before to unlock this one")) return nullptr;
        if (!stepUntil([] { return g_megaphone->m_boxPhase == Megaphone::kShowing; }, 300)) return nullptr;
        return g_megaphone->m_entries[g_megaphone->m_current].label;
    }
    // The sign that stands at the top while saves keep failing, read alone over the main menu
    // once the failure's box has come and gone.
    const Node* notSavedSign() {
        HelloWorld* menu = openMainMenu();
        if (!menu) return nullptr;
        noticeSaveResult(false, EIO);
        const auto boxGone = [] { return g_megaphone->m_saveFailureShown && g_megaphone->m_boxPhase == Megaphone::kIdle; };
        if (!stepUntil(boxGone, 900)) return nullptr;
        step(60);  // the box's panel fades after its text
        return menu->getChildByName("savefailingsign");
    }

    // The trophies' explanation behind the "?" of the main menu, read alone.
    const Node* trophyHelp() {
        HelloWorld* menu = openMainMenu();
        if (!menu || !menu->m_helpIcon) return nullptr;
        tapNode(menu->m_helpIcon);
        step(5);
        return menu->m_trophyHelp;
    }
    // The smiley's tooltip with the mouse pointer resting on it, read alone.
    const Node* smileyTooltip() {
        HelloWorld* menu = openMainMenu();
        const Node* smiley = menu ? menu->m_menu->getChildByName("smiley") : nullptr;
        if (!smiley) return nullptr;
        headless().mouseMove(centreOf(smiley));
        step(2);
        return menu->getChildByName("tooltip");
    }

    struct Screen {
        const char* name;
        std::function<const Node*()> open;
    };
    std::vector<Screen> screens() {
        return {
            {"splash", [this] { return splash(); }},
            {"main-menu", [this] { return settledMainMenu(); }},
            {"difficulty", [this] { return openAndSettle(DiffMenu::createScene()); }},
            {"picker", [this] { return openAndSettle(PickerMenu::createScene()); }},
            {"play", [this] { return playFirstPuzzle(); }},
            {"level-end", [this] { return endScreen(); }},
            {"level-end-locked", [this] { return endScreen(true); }},
            {"solution-question", [this] { return solutionQuestion(); }},
            {"solution-view", [this] { return solutionView(); }},
            {"shop", [this] { return openAndSettle(ShopMenu::createScene()); }},
            {"options", [this] { return openAndSettle(OptionsMenu::createScene()); }},
            {"trophies", [this] { return trophies(); }},
            {"credits", [this] { return openAndSettle(CreditsMenu::createScene()); }},
            {"tutorial", [this] { return viaMainMenu("tutorial"); }},
            {"consent", [this] { return consent(); }},
            {"rate", [this] { return openAndSettle(RateMenu::createScene()); }},
            {"banner", [this] { return banner(); }},
            {"trophy-help", [this] { return trophyHelp(); }},
            {"smiley-tooltip", [this] { return smileyTooltip(); }},
            {"not-saved", [this] { return notSavedSign(); }},
        };
    }

    // Reads every screen at every size; the table goes to the review folder under `tag`, and
    // each label that reads badly fails the test by name.
    void readEveryScreen(const std::string& tag) {
        const std::filesystem::path dir = std::filesystem::path(lookDir());
        std::filesystem::create_directories(dir);
        std::ofstream table(dir / ("readability-" + tag + ".txt"));
        for (std::size_t s = 0; s < std::size(kSizes); ++s) {
            const Size2 size = kSizes[s];
            const float smallest = s == 0 ? readability::kSmallestGlyph : 0.0f;
            const std::vector<Screen> all = screens();
            for (std::size_t i = 0; i < all.size(); ++i) {
                // Each screen over a different backdrop at each size, so that every backdrop is met.
                const int backdrop = static_cast<int>(i + 3 * s) % kBackdrops;
                const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
                const std::string where = std::string(all[i].name) + " " + shape + " bg" + std::to_string(backdrop);
                SCOPED_TRACE(where);
                restartMenus(size.width, size.height, true);
                g_state->m_background = backdrop;
                const Node* root = all[i].open();
                ASSERT_NE(root, nullptr) << "could not open";
                headless().render();
                savePicture("readable-" + tag + "-" + all[i].name + "-" + shape);
                const std::vector<readability::Reading> readings = readability::readLabels(headless(), root);
                EXPECT_FALSE(readings.empty()) << "no label read";
                for (const readability::Reading& r : readings) table << readability::row(where, r) << '\n';
                EXPECT_EQ(readability::failures(readings, smallest), "") << "labels that read badly";
            }
        }
    }
};

TEST_F(ReadabilityTest, EveryLabelOnEveryScreenStandsOutAndIsTallEnough) {
    // The language the run's texts are in (see UiFixture.h) names its table and pictures.
    const char* language = std::getenv("TACKLO_TEST_LANGUAGE");
    readEveryScreen(language && *language ? language : "en");
}

// The review sizes, each upright and turned, a square window, and the narrowest and widest
// windows the layouts hold for (1:3 to 4:1).
constexpr Size2 kTidySizes[] = {{720, 1280}, {1280, 720}, {1080, 2400}, {2400, 1080}, {800, 600},
                                {600, 800},  {640, 640},  {300, 1000},  {1000, 300},  {1200, 300},
                                {300, 1200}};

// Each screen at each tidy size is also drawn to <build>/look/screens/tidy-<language>-... for review.
TEST_F(ReadabilityTest, EveryScreenIsWholeWithNoTextRunningIntoAnother) {
    const char* language = std::getenv("TACKLO_TEST_LANGUAGE");
    const std::string tag = language && *language ? language : "en";
    for (const Size2& size : kTidySizes) {
        const std::vector<Screen> all = screens();
        for (const Screen& screen : all) {
            const std::string shape = std::to_string(size.width) + "x" + std::to_string(size.height);
            SCOPED_TRACE(std::string(screen.name) + " " + shape);
            restartMenus(size.width, size.height, true);
            const Node* root = screen.open();
            ASSERT_NE(root, nullptr) << "could not open";
            const GLView* view = Director::instance().getOpenGLView();
            const Rect visible{view->getVisibleOrigin().x, view->getVisibleOrigin().y, view->getVisibleSize().width,
                               view->getVisibleSize().height};
            std::string found;
            for (const std::string& fault : tidy::faults(root, visible)) found += fault + "\n";
            for (const std::string& fault : tidy::squashed(root)) found += fault + "\n";
            EXPECT_EQ(found, "");
            headless().render();
            savePicture("tidy-" + tag + "-" + screen.name + "-" + shape);
        }
    }
}

// A desktop window dragged to another shape without turning (a phone's shape to a narrow strip):
// each menu lays itself out again for the new size, whole and tidy as if opened at it.
TEST_F(ReadabilityTest, AMenuResizedWithoutTurningLaysItselfOutAgain) {
    const std::set<std::string> relaidOut = {"splash", "main-menu", "difficulty", "picker", "level-end", "shop",
                                             "options", "trophies", "credits", "tutorial", "rate"};
    const std::vector<Screen> all = screens();
    for (const Screen& screen : all) {
        if (relaidOut.count(screen.name) == 0) continue;
        SCOPED_TRACE(screen.name);
        restartMenus(720, 1280);
        const Node* root = screen.open();
        ASSERT_NE(root, nullptr) << "could not open";
        rotate(300, 1000);
        step(3);
        std::string found;
        for (const std::string& fault : tidy::faults(topLayer(), {0.0f, 0.0f, 300.0f, 1000.0f})) found += fault + "\n";
        EXPECT_EQ(found, "");
    }
}

// The tidiness check itself: a picture drawn squashed, a text laid on a screen's art and two
// pictures run together are named, while a plain panel stretched to a band is not.
TEST_F(ReadabilityTest, ASquashedPictureATextOnArtOrPicturesRunTogetherAreNamed) {
    restartMenus(720, 1280);
    for (const char* sheet : {"backgrounds/splash", "backgrounds/splash-landscape"}) g_system->initSpriteSheet(sheet);
    HelloWorld* menu = openMainMenu();
    ASSERT_NE(menu, nullptr);
    const Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};
    const auto all = [&screen](const Node* root) {
        std::string found;
        for (const std::string& fault : tidy::faults(root, screen)) found += fault + "\n";
        for (const std::string& fault : tidy::squashed(root)) found += fault + "\n";
        return found;
    };
    ASSERT_EQ(all(menu), "") << "the main menu as built";
    struct Case {
        const char* name;
        std::vector<const char*> frames;  // placed at the same spot
        float scaleX, scaleY;
        const char* text;  // laid over them, when set
        const char* named;  // what the faults must name; none when empty
    } cases[] = {
        {"a logo at its proportions", {"logo"}, 0.3f, 0.3f, nullptr, ""},
        {"a logo squashed a fifth", {"logo"}, 0.36f, 0.3f, nullptr, "picture logo drawn"},
        {"a splash squashed", {"splash"}, 0.3f, 0.4f, nullptr, "picture splash drawn"},
        {"a panel stretched to a band", {"black_square"}, 20.0f, 1.0f, nullptr, ""},
        {"two cups on one spot", {"cup", "cup"}, 0.5f, 0.5f, nullptr, ") runs into picture cup ("},
        {"a text on the splash", {"splash"}, 0.3f, 0.3f, "Privacy Policy", "runs into text \"Privacy Policy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        menu->addChild(holder, 1000);
        for (const char* frame : c.frames) {
            TSprite* sprite = TSprite::create(frame);
            ASSERT_NE(sprite, nullptr) << frame;
            sprite->setScale(c.scaleX, c.scaleY);
            sprite->setPosition({360.0f, 640.0f});
            holder->addChild(sprite);
        }
        if (c.text) {
            TLabel* label = TLabel::createWithTTF(c.text, "Voruvu.riv", 30.0f);
            ASSERT_NE(label, nullptr);
            label->setPosition({360.0f, 640.0f});
            holder->addChild(label);
        }
        const std::string found = all(menu);
        if (*c.named) {
            EXPECT_NE(found.find(c.named), std::string::npos) << found;
        } else {
            EXPECT_EQ(found, "");
        }
        holder->removeFromParent();
    }
}

// The check itself: a label made as faint as its background, or too small, is named.
TEST_F(ReadabilityTest, AFaintOrTinyLabelIsNamed) {
    restartMenus(720, 1280, true);
    HelloWorld* menu = openMainMenu();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* name;
        Color4B colour;
        float size;
        bool readable;
    } cases[] = {
        {"white on black", {255, 255, 255, 255}, 30.0f, true},
        {"dark grey on black", {60, 60, 60, 255}, 30.0f, false},
        {"white but tiny", {255, 255, 255, 255}, 8.0f, false},
    };
    TSprite* plate = TSprite::create("black_square");
    ASSERT_NE(plate, nullptr);
    plate->setPosition({360.0f, 640.0f});
    plate->setScale(600.0f / plate->getContentSize().width);
    menu->addChild(plate, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabel* label = TLabel::createWithTTF("Faint words here", "Voruvu.riv", c.size);
        ASSERT_NE(label, nullptr);
        label->setTextColor(c.colour);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition({360.0f, 640.0f});
        menu->addChild(label, 1001);
        headless().render();
        readability::Reading reading;
        ASSERT_TRUE(readability::readLabel(headless(), *label, reading));
        EXPECT_EQ(reading.readable(readability::kSmallestGlyph), c.readable) << readability::row("", reading);
        label->removeFromParent();
    }
}

}  // namespace
