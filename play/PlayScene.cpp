// The play screen: starting, restarting and resuming puzzles on it, its per-frame step with
// the rebuild after the device turns, the back key and the confirmations, and leaving it.
#include "play/PlayScene.h"

#include "services/Audio.h"
#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/events/Event.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "play/LevelSave.h"
#include "play/PlayLinks.h"
#include "progress/State.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cstdio>
#include <new>

PlayScene* g_playScene = nullptr;
Level* g_level = nullptr;

namespace {

constexpr const char* kMenuNodeName = "menunode";
constexpr float kTransitionSeconds = 0.25f;
constexpr int kSolutionLockout = 5;
constexpr int kMenuMusic = 0;
constexpr float kMenuMusicVolume = 0.05f;
// The solution view's title and stop button: text and button sizes as shares of the screen's
// shorter side, over the board and under the message boxes.
constexpr float kSolutionTitleShare = 0.06f;
constexpr float kStopButtonShare = 0.12f;
constexpr float kSolutionControlsZ = 110.0f;
constexpr const char* kTitleFont = "Voruvu.riv";

// Every progress write also saves the position of the puzzle in play; the level itself
// refuses when it is not a puzzle the player is playing.
void writeInLevelState() {
    if (g_level) g_level->writeState();
}

// The puzzle is over or won in these modes: the bomb or the solving move has paid for it, so
// the back key no longer offers to abandon it.
bool isFinishing(int mode) {
    switch (mode) {
    case MODE_SOLVED_EXIT:
    case MODE_BOMB_WAIT:
    case MODE_BOMB_BURST:
    case MODE_BOMB_DONE:
    case MODE_STOPPED:
    case MODE_SOLVED_DONE:
        return true;
    default:
        return false;
    }
}

}  // namespace

Scene* PlayScene::createScene(PlayScene** layer) {
    Scene* scene = Scene::create();
    PlayScene* play = createNode<PlayScene>();
    if (!scene || !play) {
        std::printf("play scene: the screen could not be made; staying where we are\n");
        return nullptr;
    }
    scene->addChild(play);
    *layer = play;
    return scene;
}

bool PlayScene::init() {
    m_boardNode = Node::create();
    addChild(m_boardNode);
    return true;
}

PlayScene::~PlayScene() {
    if (g_state) noticeSaveResult(g_state->writeStateFile());
    if (g_level && g_level->m_layer == this) deleteLevel();
    if (g_playScene == this) g_playScene = nullptr;
}

void PlayScene::deleteLevel() {
    delete g_level;
    g_level = nullptr;
}

void PlayScene::makeLevel(PlayScene* scene, LEVEL_TYPE type) {
    g_level = new (std::nothrow) Level(scene, scene->m_boardNode, g_state->m_curDifficulty, g_state->getPlayingLevel(),
                                       g_state->getPickerWasBonusLevel(), type);
    State::s_writeInLevelState = writeInLevelState;
}

void PlayScene::startGame(LEVEL_TYPE type) {
    deleteLevel();
    if (type == LEVEL_NORMAL) removeInLevelFile();
    PlayScene* play = nullptr;
    Scene* scene = createScene(&play);
    if (!scene) return;
    g_playScene = play;
    Director::instance().pushScene(scene);
    play->unscheduleUpdate();
    makeLevel(play, type);
    play->scheduleUpdate();
}

void PlayScene::startNextLevel(LEVEL_TYPE type) {
    m_gameNumber += 1;
    deleteLevel();
    if (type == LEVEL_NORMAL) removeInLevelFile();
    unscheduleUpdate();
    makeLevel(this, type);
    scheduleUpdate();
}

void PlayScene::startSolution() {
    PlayScene* play = nullptr;
    Scene* scene = createScene(&play);
    if (!scene) return;
    Director::instance().pushScene(TransitionSlideInR::create(kTransitionSeconds, scene));
    deleteLevel();
    makeLevel(play, LEVEL_SOLUTION);
    play->addSolutionControls();
    // Having seen the answer, the player cannot replay the puzzle for a while.
    g_state->giveCurrentlyPlayedLevelInfo().lockout = kSolutionLockout;
    noticeSaveResult(g_state->writeStateFile());
}

void PlayScene::restoreGame() {
    deleteLevel();
    PlayScene* play = nullptr;
    Scene* scene = createScene(&play);
    if (!scene) return;
    g_playScene = play;
    Director::instance().pushScene(scene);
    makeLevel(play, LEVEL_NORMAL);
    if (!g_level) return;
    g_level->readState();
    g_level->recreateLevelPieces();
}

void PlayScene::update(float) {
    updateMousePointer();
    // A desktop window resized without turning needs the new layout as much as a turned phone.
    if (takeShapeChange()) {
        rebuildAfterRotation();
        return;
    }
    if (g_megaphone) g_megaphone->serviceAndRender(this);
    // A solution view pushed over the end screen drives its own level; a covered scene never
    // runs one that is not its own.
    if (!g_level || g_level->m_layer != this) return;
    if (g_level->playLevel() == 1) {
        deleteLevel();
    } else {
        g_level->renderLevel();
    }
}

void PlayScene::rebuildAfterRotation() {
    g_system->m_screenChanged = false;
    Level* level = g_level && g_level->m_layer == this ? g_level : nullptr;
    if (level) level->endDragForTurn();
    // Sparkles, floaters and the gem sprite live under the board node that wipe() frees.
    if (level) level->endBoardEffects();
    wipe();
    addMenu();
    m_landscape = g_system->isLandscape();
    m_boardNode = Node::create();
    addChild(m_boardNode);
    if (level) {
        level->m_boardNode = m_boardNode;
        if (level->m_type == LEVEL_NORMAL) level->initButtons();
        level->calcBoardPos();
        level->initialRender();
        // wipe() took an open confirmation with it.
        level->m_subMenuOpen = false;
        level->butterAfterRotate();
        if (level->m_solutionView) addSolutionControls();
    }
    m_subMenu = false;
}

void PlayScene::addSolutionControls() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float x0 = g_system->originX();
    const float side = std::min(w, h);
    const bool landscape = g_system->isLandscape();
    m_solutionTitle = TLabel::createWithTTF(g_text->findString("solution"), kTitleFont, kSolutionTitleShare * side);
    if (m_solutionTitle) {
        m_solutionTitle->setTextColor({255, 255, 255, 255});
        ReadableText::addRim(m_solutionTitle);
        m_solutionTitle->setAnchorPoint({0.5f, 1.0f});
        m_solutionTitle->setPosition(x0 + 0.5f * w, h - 0.25f * kSolutionTitleShare * side);
        m_solutionTitle->setGlobalZOrder(kSolutionControlsZ);
        m_solutionTitle->setName("solutionTitle");
        addChild(m_solutionTitle);
    }
    m_stopButton = TButton::create("glass-button-stop", "", false, 0.0f, false, false);
    if (!m_stopButton) return;
    const float size = kStopButtonShare * side;
    const Size frame = m_stopButton->getContentSize();
    if (frame.width > 0.0f) m_stopButton->setScale(size / frame.width);
    m_stopButton->setAnchorPoint({0.5f, 0.5f});
    // Beside the board on its side, under it upright: where the play buttons stand in play.
    if (landscape) {
        m_stopButton->setPosition(x0 + w - 0.6f * size, 0.5f * h);
    } else {
        m_stopButton->setPosition(x0 + 0.5f * w, 0.7f * size);
    }
    m_stopButton->setName("stop");
    m_stopButton->setZOrder(static_cast<int>(kSolutionControlsZ));
    m_stopButton->setCallback([this](Ref*) { stopSolution(); });
    m_menu->addChild(m_stopButton);
}

void PlayScene::stopSolution() {
    Level* level = g_level && g_level->m_layer == this ? g_level : nullptr;
    // Once leaving, a second stop would pop the end screen under the view as well.
    if (!level || !level->m_solutionView || level->m_uiMode == MODE_LEAVE || level->m_uiMode == MODE_STOPPED) return;
    level->m_uiMode = MODE_LEAVE;
}

void PlayScene::onKeyPressed(KeyCode key, Event* event) {
    const EventDispatcher& keys = Director::instance().getEventDispatcher();
    if (g_level && g_level->m_layer == this && !m_subMenu &&
        g_level->keyPressed(key, keys.isKeyDown(KeyCode::KEY_CTRL), keys.isKeyDown(KeyCode::KEY_SHIFT))) {
        if (event) event->stopPropagation();
        return;
    }
    TLayer::onKeyPressed(key, event);
}

void PlayScene::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::KEY_BACK || m_subMenu) return;
    if (g_level) {
        // The level in play belongs to another scene (a solution view over this one).
        if (g_level->m_layer != this || isFinishing(g_level->m_uiMode)) return;
        // A solution view is left the way a tap leaves it, back to the end screen.
        if (g_level->m_solutionView) {
            g_level->m_uiMode = MODE_LEAVE;
            return;
        }
    }
    openQuitMenu();
}

void PlayScene::endGame() {
    g_system->stopMusic();
    g_audio->playMusic(kMenuMusic, true, kMenuMusicVolume);
    if (g_playLinks) g_playLinks->puzzleLeft();
    g_state->m_inLevel = 0;
    g_system->endBannerAds();
    popSceneWithTransition(kTransitionSeconds);
}

void PlayScene::openQuitMenu() {
    if (m_subMenu) return;
    if (!g_level || g_level->m_moves == 0) {
        endGame();
        return;
    }
    openConfirmation(g_playLinks ? g_playLinks->makeQuitConfirmation() : nullptr);
}

void PlayScene::openRestartMenu() {
    if (m_subMenu || !g_level) return;
    // Before the first move there is nothing to lose: start again without asking.
    if (g_level->m_moves == 0) {
        g_level->startReset();
        return;
    }
    openConfirmation(g_playLinks ? g_playLinks->makeRestartConfirmation() : nullptr);
}

void PlayScene::openConfirmation(Scene* confirmation) {
    if (!confirmation) {
        std::printf("play scene: the confirmation could not be made\n");
        return;
    }
    Node* node = Node::create();
    node->setName(kMenuNodeName);
    addChild(node);
    node->addChild(confirmation);
    m_subMenu = true;
    if (g_level) g_level->m_subMenuOpen = true;
}

void PlayScene::killSubMenu() {
    removeChildByName(kMenuNodeName, true);
    if (g_level) g_level->resetAfterSubMenu();
    resetTouches();
    m_subMenu = false;
    if (g_level) g_level->m_subMenuOpen = false;
}

void PlayScene::setBackground() {
    oneTileBackground(g_state->giveBackdropName());
    if (g_level) g_level->setGridOpacity();
}

void PlayScene::killCreatures() {
    if (g_level) g_level->killCreatures();
}

void PlayScene::popSceneWithTransition(float seconds) {
    Director::instance().popSceneWithTransition<TransitionSlideInL>(seconds);
}
