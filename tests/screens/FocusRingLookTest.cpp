// The keyboard's focus ring on the menus: Tab walks every button of the main menu, the difficulty
// menu, the picker, the options and the trophies at four screen sizes, and the ring around each
// stays whole on the screen; pictures of each menu with its ring, for a look.
#include "MenuFixture.h"

#include "platform/app/Director.h"
#include "platform/events/KeyCode.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "screens/DiffMenu.h"
#include "screens/OptionsMenu.h"
#include "screens/PickerMenu.h"
#include "screens/TrophyMenu.h"
#include "ui/FocusRing.h"
#include "ui/KeyFocus.h"
#include "ui/TLayer.h"

#include <functional>
#include <set>
#include <string>

namespace {

class FocusRingLookTest : public MenuFixture {
protected:
    static TLayer* frontLayer() {
        Scene* scene = Director::instance().getRunningScene();
        if (!scene) return nullptr;
        for (Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<TLayer*>(child)) return layer;
        }
        return nullptr;
    }
    static const FocusRing* ringOf(const TLayer* layer) {
        for (const Node* child : layer->getChildren()) {
            if (const auto* ring = dynamic_cast<const FocusRing*>(child)) return ring;
        }
        return nullptr;
    }
    // What the ring covers, its bars' union, in the layer's coordinates.
    static Rect ringExtent(const FocusRing& ring) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Node* bar : ring.getChildren()) {
            const Rect r = bar->getBoundingBox();
            x0 = std::min(x0, r.minX());
            y0 = std::min(y0, r.minY());
            x1 = std::max(x1, r.maxX());
            y1 = std::max(y1, r.maxY());
        }
        const Vec2 at = ring.getPosition();
        return {x0 + at.x, y0 + at.y, x1 - x0, y1 - y0};
    }
    // Tabs through every button the screen in front offers, checking the ring around each; the
    // number of buttons met.
    int walkWithTab(const std::string& screen, float width, float height) {
        TLayer* layer = frontLayer();
        EXPECT_NE(layer, nullptr) << screen;
        if (!layer) return 0;
        std::set<const MenuItem*> met;
        for (int i = 0; i < 200; ++i) {
            headless().pressKey(KeyCode::KEY_TAB);
            const MenuItem* item = layer->m_keyFocus.focused();
            if (!item || !met.insert(item).second) break;
            const FocusRing* ring = ringOf(layer);
            EXPECT_NE(ring, nullptr) << screen;
            if (!ring) break;
            EXPECT_TRUE(ring->isVisible()) << screen << ": " << item->getName();
            const Rect r = ringExtent(*ring);
            EXPECT_GE(r.minX(), -0.5f) << screen << ": the ring round " << item->getName() << " is cut off at the left";
            EXPECT_GE(r.minY(), -0.5f) << screen << ": the ring round " << item->getName() << " is cut off at the bottom";
            EXPECT_LE(r.maxX(), width + 0.5f) << screen << ": the ring round " << item->getName() << " is cut off at the right";
            EXPECT_LE(r.maxY(), height + 0.5f) << screen << ": the ring round " << item->getName() << " is cut off at the top";
        }
        return static_cast<int>(met.size());
    }
};

TEST_F(FocusRingLookTest, TheRingIsWholeRoundEveryButtonAtEverySizeAndPicturesForReview) {
    struct Size {
        int width, height;
    };
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"main", [this] { openMainMenu(); }},
        {"difficulty", [this] { open(DiffMenu::createScene()); }},
        {"picker", [this] { open(PickerMenu::createScene()); }},
        {"options", [this] { open(OptionsMenu::createScene()); }},
        {"trophies", [this] { open(TrophyMenu::createScene()); }},
    };
    for (const Size s : {Size{720, 1280}, Size{1280, 720}, Size{800, 600}, Size{1080, 2400}}) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + size);
            restartMenus(s.width, s.height, true);
            solve(0, 6);
            screen.open();
            step(60);
            EXPECT_GT(walkWithTab(screen.name, static_cast<float>(s.width), static_cast<float>(s.height)), 1);
            // The picture shows the ring on the screen's second button.
            headless().pressKey(KeyCode::KEY_TAB);
            step(10);
            savePicture("focus-ring-" + std::string(screen.name) + "-" + size);
        }
    }
}

}  // namespace
