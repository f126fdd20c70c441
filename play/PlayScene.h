// The screen a puzzle is played on, or its stored solution shown on: it owns the board node,
// drives the current Level once per frame, rebuilds the board when the device turns, opens the
// quit and restart confirmations over the board, and leaves back to the level picker.
#pragma once

#include "play/Level.h"
#include "ui/TLayer.h"

class Node;
class Scene;
class TButton;
class TLabel;

class PlayScene : public TLayer {
public:
    // From the level picker: a new play scene pushed without a transition, playing the puzzle the
    // progress state has picked.
    static void startGame(LEVEL_TYPE type);
    // From the level end screen's replay and next buttons: a new level on this scene.
    void startNextLevel(LEVEL_TYPE type);
    // From the level end screen: the stored solution on a scene of its own, pushed over the end
    // screen; the puzzle is locked out for a while and progress saved at once.
    static void startSolution();
    // At launch, when a puzzle was in progress: the puzzle again, at its saved position.
    static void restoreGame();

    [[nodiscard]] int gameNumber() const { return m_gameNumber; }

    // The puzzle is abandoned: menu music, picker refreshed, back to the picker.
    void endGame();
    // Before the first move both leave at once; after it they ask first.
    void openQuitMenu();
    void openRestartMenu();
    // The open confirmation has closed.
    void killSubMenu();
    void setBackground();
    void killCreatures();

    // Pops the top scene and shows the one below it sliding in from the left; ends the run loop
    // when the stack is left empty.
    static void popSceneWithTransition(float seconds);

    ~PlayScene() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // The level's keys first (pieces and controls), then the screen's menu.
    void onKeyPressed(KeyCode key, Event* event) override;

    int m_gameNumber = 0;
    Node* m_boardNode = nullptr;
    bool m_subMenu = false;
    TLabel* m_solutionTitle = nullptr;
    TButton* m_stopButton = nullptr;

private:
    // The scene with a fresh play scene in it, or null when the layer could not be set up.
    static Scene* createScene(PlayScene** layer);
    static void makeLevel(PlayScene* scene, LEVEL_TYPE type);
    static void deleteLevel();
    void rebuildAfterRotation();
    // A solution view says what it shows and how to stop it: a title and a stop button, which
    // ends it as a tap on the board does.
    void addSolutionControls();
    void stopSolution();
    void openConfirmation(Scene* confirmation);
};

// The live play scene (the one a puzzle is played on), or null.
extern PlayScene* g_playScene;
// The live Level, or null. The play scene owns it.
extern Level* g_level;
