// The main menu: logo, the play, shop, tutorial and options buttons, the trophy strip with its
// count and a "?" that explains the trophies, the smiley to the credits (which names where it
// leads when pointed at), the version label, and a demo board on which the seven demo puzzles
// play themselves one after another. Every other menu screen is pushed over it and
// calls returnReset() when it closes, so that the menu resumes.
#pragma once

#include "ui/TLayer.h"

#include <string>
#include <vector>

class Label;
class Level;
class Node;
class Ref;
class Scene;
class TButton;
class TSprite;

class HelloWorld : public TLayer {
public:
    // The scene with a new main menu in it; sets g_startMenu.
    [[nodiscard]] static Scene* createScene();
    [[nodiscard]] static HelloWorld* create();

    ~HelloWorld() override;
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void render();
    void makeTropies();

    // A screen that closes back to the menu calls this: the menu wakes 0.25 s later and shows
    // the trophies won meanwhile.
    void returnReset();
    void unpause();
    // Drops the demo board; the next running frame starts the current demo again.
    void resetDemoLevel();

    void playCallback(Ref* sender);
    void shopCallback(Ref* sender);
    void tutorialCallback(Ref* sender);
    void optionsCallback(Ref* sender);
    void creditsCallback(Ref* sender);
    // The "?" by the trophy strip: a short explanation of the trophies.
    void trophyHelpCallback(Ref* sender);
    void menuCloseCallback(Ref* sender);

    Level* m_demoLevel = nullptr;  // owned
    int m_demoIndex = 0;
    Node* m_levelNode = nullptr;
    // Set while another screen is on top or a rebuild runs; the frame then does nothing.
    bool m_busy = true;
    TButton* m_playButton = nullptr;
    TButton* m_spacerButton = nullptr;  // landscape only
    TSprite* m_logoSprite = nullptr;
    Node* m_trophyNode = nullptr;
    TButton* m_helpIcon = nullptr;
    float m_trophyLeft = 0.0f;
    float m_trophyRight = 0.0f;
    float m_trophyTop = 0.0f;
    float m_trophyBottom = 0.0f;
    // The trophies' explanation while it is open over the menu, else null.
    Node* m_trophyHelp = nullptr;

private:
    void rebuildForOrientation();
    void serviceDemo();
    void checkTrophyTap();
    void openTrophyHelp();
    void closeTrophyHelp();
    void serviceTrophyHelp();
    void openFromButton();
    void addBigButtons();
    void layOutLandscape();
    void keepLogoLeftOfColumn();
    void layOutPortrait();
    [[nodiscard]] float landscapeColumnShare() const;
    void placeDemoArea();
    [[nodiscard]] static std::string trophyCount();
    [[nodiscard]] std::vector<TSprite*> addCups(float y);
    void layOutStrip(const std::vector<TSprite*>& cups, Label* label, float centre, float y, float room,
                     float shownHeight);
    void addVersionLabel();
    void addSmiley();
    void deleteDemo();

    // A touch began while the trophies' explanation was open.
    bool m_helpPressed = false;
};

// The live main menu; it stays at the bottom of the screens for the whole run.
extern HelloWorld* g_startMenu;
// The version label in the bottom-right corner, replaced at each build.
extern Label* s_copyrightQVR;
