// The first screen: a full-screen picture, the game's sprite sheets loaded on its first frame,
// the one button scale every screen uses, and one button ("ready", or "continue" when a puzzle
// was in play at the last exit) that opens the main menu or resumes that puzzle. Where the
// player's age must still be asked, the consent dialog opens over it first. It stays at the
// bottom of the scene stack for the whole run; back on it ends the game.
#pragma once

#include "ui/TLayer.h"

class Label;
class MenuItemLabel;
class Ref;
class Scene;

class SplashMenu : public TLayer {
public:
    // The sheets the first frame loads, in loading order.
    static constexpr const char* kSheets[] = {"48-pieces", "128-pieces", "128-tacklo", "game",
                                              "ui/misc", "backgrounds/background-0", "trophy"};
    static constexpr const char* kGDPRName = "gdprMenu";
    static constexpr const char* kReadyName = "ready";

    // A scene holding a new splash layer, which becomes g_SplashMenu.
    [[nodiscard]] static Scene* createScene();
    [[nodiscard]] static SplashMenu* create();

    ~SplashMenu() override;
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void render();
    void readyCallback(Ref* sender);
    void gdprURLCallback(Ref* sender);
    void menuCloseCallback(Ref* sender);
    // Opens the consent dialog over the splash and closes it again (the dialog calls this).
    void buildGDPR();
    void returnFromGDPR();

    Label* m_copyrightLabel = nullptr;
    Label* m_privacyLabel = nullptr;
    MenuItemLabel* m_privacyItem = nullptr;
    TButton* m_readyButton = nullptr;
    bool m_readyAllowed = false;
    bool m_sheetsLoaded = false;

private:
    void addPicture();
    void fixButtonScale();
    void addReadyButton();
    void addPrivacyLink();
    void addCopyright();
    void loadSheets();
    void enableReadyWhenAllowed();
    void rebuildIfTurned();
    void openMainMenu();
    void resumePuzzle();
};

// The splash layer; it lives for the whole run.
extern SplashMenu* g_SplashMenu;
