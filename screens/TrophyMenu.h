// The trophy screen: the 23 achievements as a grid of trophies, each with its caption below
// it; trophies already won fade in at full strength, the others stay faint. Opened by tapping
// the main menu's trophy strip; it only shows, and its back button returns to the menu.
#pragma once

#include "progress/Achievement.h"
#include "ui/TLayer.h"

class Label;
class Ref;
class Scene;
class TButton;
class TLabel;

class TrophyMenu : public TLayer {
public:
    // The opacity of a trophy not won yet.
    static constexpr int kFaintOpacity = 48;

    // The scene with a new trophy screen in it; the screen has no global pointer.
    [[nodiscard]] static Scene* createScene();
    [[nodiscard]] static TrophyMenu* create();

    ~TrophyMenu() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void render();
    // The back button and the Back key.
    void menuCloseCallback(Ref* sender);

    TButton* m_trophies[ACH_COUNT] = {};  // in trophy order
    Label* m_captions[ACH_COUNT] = {};
    TLabel* m_title = nullptr;

private:
    void addTitle();
    void addGrid();
    void addCaption(int trophy, float columnStep, float room);
    void rebuildForOrientation();

    bool m_leaving = false;
};
