// The common set-up of the main menu, difficulty menu, picker and level end screen tests: the
// shop fixture's screen, activity and file read-back, with every sprite sheet the game loads at
// start, progress states made to order, and the look of a screen saved for review.
#pragma once

#include "ShopFixture.h"

#include "platform/base/Types.h"

#include <string>

class HelloWorld;
class Node;

class MenuFixture : public ShopFixture {
protected:
    void SetUp() override;

    // A new screen of that size with all the game's sheets loaded.
    void restartMenus(int width, int height, bool render = false);
    // Marks the first `count` normal puzzles of a difficulty solved with that medal, opens the
    // puzzles that solving them opens, and the bonus puzzles they earn.
    static void solve(int difficulty, int count, int medal = 3);
    // The catalogue puzzle of a picker slot (level from 0).
    [[nodiscard]] static int puzzleOf(int difficulty, int level, bool bonus);
    // A node under the running scene by name; null when there is none.
    [[nodiscard]] Node* find(const std::string& name) { return headless().find(name); }
    // Turns or resizes the device as start-up answers a size change (the frame, the design size
    // and the button scale), then runs a frame.
    void rotate(int width, int height);
    struct Shape {
        const char* name;
        int width, height;
    };
    // The review sizes, each upright and turned: a phone, a tall phone, a tablet, a desktop.
    static constexpr Shape kShapes[] = {{"phone-portrait", 720, 1280},   {"phone-landscape", 1280, 720},
                                        {"tall-portrait", 1080, 2400},   {"tall-landscape", 2400, 1080},
                                        {"tablet-portrait", 1536, 2048}, {"tablet-landscape", 2048, 1536},
                                        {"desktop-portrait", 600, 800},  {"desktop-landscape", 800, 600}};
    // Saves the running screen as "<build>/look/screens/<name>.png" for review.
    void savePicture(const std::string& name);
    // Steps until the scene stack has that many scenes and no transition runs, at most 120 frames.
    bool settle(std::size_t scenes);
    // The main menu as the splash leaves it: pushed over the bottom screen and awake.
    HelloWorld* openMainMenu();
    // Whether two boxes share some area; boxes that only touch do not.
    [[nodiscard]] static bool overlaps(const Rect& a, const Rect& b);

private:
    void loadSheets();
};
