// The play screen's controls on a normal level: nine buttons (three read-outs that explain
// themselves, the puzzle bomb, hint, options, exit, restart and take back), their layout for the
// orientation, their state and labels kept current every frame, and what each does to the level
// and the engine. Also the queries by which the sparkles ask what a piece is doing.
#include "play/Level.h"

#include "services/Audio.h"
#include "services/Diagnostics.h"
#include "services/System.h"
#include "engine/TackloEngine.h"
#include "platform/app/Director.h"
#include "play/PlayLinks.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "ui/Button.h"
#include "ui/Megaphone.h"
#include "ui/VantleText.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kBombSound = 8;
constexpr float kBombVolume = 0.9f;
constexpr int kBombChannel = 4;

// Once the puzzle is finished (flown off, or the bomb gone off) the buttons are still drawn
// but do nothing: a second tap on the bomb must not spend a second bomb, and hint or exit must
// not spend a hint on, or abandon, a puzzle that is already paid for.
bool acceptsControls(const Level* level) {
    if (!level) return false;
    switch (level->m_uiMode) {
    case MODE_SOLVED_EXIT:
    case MODE_BOMB_WAIT:
    case MODE_BOMB_BURST:
    case MODE_BOMB_DONE:
    case MODE_STOPPED:
    case MODE_SOLVED_DONE:
    case MODE_OUT_AND_END:
        return false;
    default:
        return true;
    }
}

void openShop() {
    if (Scene* shop = g_playLinks ? g_playLinks->makeShop() : nullptr) Director::instance().pushScene(shop);
}

void movesCallback(int, Button*) {
    if (acceptsControls(g_level)) g_megaphone->infoAlert(INFO_MOVES, false);
}

void targetCallback(int, Button*) {
    if (acceptsControls(g_level)) g_megaphone->infoAlert(INFO_TARGET, false);
}

void bestCallback(int, Button*) {
    if (acceptsControls(g_level)) g_megaphone->infoAlert(INFO_BEST, false);
}

void nukeCallback(int, Button*) {
    Level* level = g_level;
    if (!acceptsControls(level)) return;
    if (g_state->numBombs() > 0) {
        level->m_nuked = true;
        g_state->decBombs();
        // Completion stops every effect that is playing, so the bang comes after it.
        level->setLevelComplete();
        g_audio->playSFX(kBombSound, kBombVolume, kBombChannel);
        return;
    }
    g_megaphone->clean();
    g_system->endBannerAds();
    openShop();
}

void hintCallback(int, Button*) {
    Level* level = g_level;
    if (!acceptsControls(level)) return;
    level->calcHint();
    if (g_state->m_hints <= 0) {
        openShop();
        return;
    }
    // One move before the end the plan holds nothing to show: the last move is the player's,
    // and the player is told so rather than left wondering why the tap did nothing.
    if (level->m_hintMoves <= 0) {
        g_megaphone->rawAlert(g_text->findString("hintLastMove"));
        return;
    }
    g_state->m_hints -= 1;
    level->startHint();
}

void rewindCallback(int, Button*) {
    if (acceptsControls(g_level)) g_level->rewindMove();
}

void toPickerCallback(int, Button*) {
    if (acceptsControls(g_level) && g_playScene) g_playScene->openQuitMenu();
}

void toRestartCallback(int, Button*) {
    if (acceptsControls(g_level) && g_playScene) g_playScene->openRestartMenu();
}

void toOptionsCallback(int, Button*) {
    if (!acceptsControls(g_level)) return;
    if (Scene* options = g_playLinks ? g_playLinks->makeOptions() : nullptr) Director::instance().pushScene(options);
}

Button* makeButton(ButtonManager& manager, Node* parent, const char* frame, Button::Callback callback) {
    Button* button = new Button(frame, frame, parent);
    button->m_callback = std::move(callback);
    button->m_userValue = 0;
    manager.addButton(button);
    return button;
}

std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

bool hintOrTakeBackRunning(int mode) {
    switch (mode) {
    case MODE_REPLAY_SLIDE:
    case MODE_REPLAY_TACKLO:
    case MODE_HINT_OUT:
    case MODE_HINT_IN:
    case MODE_HINT_NEXT:
    case MODE_TAKE_BACK:
        return true;
    default:
        return false;
    }
}

// The whole live state, kept while calcHint tries the merge: the per-piece displacements lie
// beyond the saved image and are changed by the trial replay too.
CGameState s_hintKeep;

}  // namespace

void Level::initButtons() {
    m_buttonManager.m_count = 0;
    for (Button** b : {&m_btnMoves, &m_btnTarget, &m_btnBest, &m_btnBomb, &m_btnHint, &m_btnOptions, &m_btnExit,
                       &m_btnRestart, &m_btnRewind}) {
        // endBoardEffects has already taken the sprites off a board about to be wiped.
        if (*b && (*b)->m_alive) (*b)->kill();
        delete *b;
        *b = nullptr;
    }
    m_btnMoves = makeButton(m_buttonManager, m_boardNode, "playicon-current-move", movesCallback);
    m_btnTarget = makeButton(m_buttonManager, m_boardNode, "playicon-target-score", targetCallback);
    m_btnBest = makeButton(m_buttonManager, m_boardNode, "playicon-user-record", bestCallback);
    m_btnBomb = makeButton(m_buttonManager, m_boardNode, "bomb-button", nukeCallback);
    m_btnHint = makeButton(m_buttonManager, m_boardNode, "glass-button-hint", hintCallback);
    m_btnOptions = makeButton(m_buttonManager, m_boardNode, "glass-button-option", toOptionsCallback);
    m_btnExit = makeButton(m_buttonManager, m_boardNode, "glass-button-exit", toPickerCallback);
    m_btnRestart = makeButton(m_buttonManager, m_boardNode, "glass-button-reset", toRestartCallback);
    m_btnRewind = makeButton(m_buttonManager, m_boardNode, "glass-button-arrow-left", rewindCallback);

    const float W = g_system->renderWidth();
    const float u = g_system->renderHeight() - g_system->bannerHeight();
    const float ox = g_system->originX();
    const float w = m_btnHint->m_drawW;
    const float h = m_btnHint->m_drawH;
    Button* readOuts[] = {m_btnMoves, m_btnTarget, m_btnBest, m_btnBomb};
    Button* glass[] = {m_btnHint, m_btnOptions, m_btnExit, m_btnRestart, m_btnRewind};
    if (g_system->isLandscape()) {
        for (int i = 0; i < 4; ++i) readOuts[i]->setXY(0.6f * w, u - static_cast<float>(i + 1) * (u / 5.0f));
        for (int i = 0; i < 5; ++i) glass[i]->setXY(ox + W - 0.6f * w, u - static_cast<float>(i + 1) * (u / 6.0f));
    } else {
        for (int i = 0; i < 4; ++i) readOuts[i]->setXY(ox + (0.5f + static_cast<float>(i)) * (W / 4.0f), u - 0.7f * h);
        for (int i = 0; i < 5; ++i) glass[i]->setXY(ox + (0.5f + static_cast<float>(i)) * (W / 5.0f), 0.8f * h);
    }
    m_btnBest->setEnabled(m_levelInfo && m_levelInfo->completed != 0);
}

void Level::driveButtons() {
    if (!m_btnHint) return;
    const int m = TBengine.m_gameState.m_historyPosition;
    m_btnHint->setEnabled(true);
    const bool busy = hintOrTakeBackRunning(m_uiMode);
    if (busy) {
        for (Button* b : {m_btnHint, m_btnRestart, m_btnOptions, m_btnRewind, m_btnExit, m_btnBomb}) b->setEnabled(false);
    } else {
        m_btnOptions->setEnabled(true);
        m_btnExit->setEnabled(true);
        m_btnRewind->setEnabled(m != 0);
        m_btnRestart->setEnabled(m != 0);
        m_btnBomb->setEnabled(true);
    }
    // Read every frame, so the count follows a hint, a purchase and a restart alike.
    m_btnHint->setBadge(number(g_state->m_hints));
    m_btnMoves->setText(number(m));
    if (!m_nuked) m_moves = m;
    m_btnTarget->setText(number(m_targetMoves));
    if (m_levelInfo && m_levelInfo->completed != 0) m_btnBest->setText(number(m_bestMoves));
    const int bombs = g_state->numBombs();
    if (bombs > 0) m_btnBomb->setText(number(bombs));
    else if (m_btnBomb->m_caption) m_btnBomb->setText("");
    m_buttonManager.render();
}

void Level::rewindMove() {
    const CGameState& live = TBengine.m_gameState;
    const int index = m_moves - 1;
    if (index < 0 || index >= live.m_historyLength) return;
    debugLine("Take back-------------------------------------");
    m_move = live.m_history[index];
    m_slideDist = static_cast<int>(m_cellSize);
    const float cell = static_cast<float>(m_slideDist);
    m_slideX = 0.0f;
    m_slideY = 0.0f;
    switch (static_cast<std::uint8_t>(m_move.m_delta)) {
    case kDirRight: m_slideX = cell; break;
    case kDirLeft: m_slideX = -cell; break;
    case kDirDown: m_slideY = cell; break;
    case kDirUp: m_slideY = -cell; break;
    default: break;
    }
    m_dragX = 0.0f;
    m_dragY = 0.0f;
    m_movingShape = TBengine.m_gameState.GetShape(m_move.m_key).m_key;
    TBengine.Px_RewindMoves(EUserSide, 1);
    recreateLevelPieces();
    m_uiMode = MODE_TAKE_BACK;
    killAllSparkles();
}

void Level::calcHint() {
    CGameState& live = TBengine.m_gameState;
    s_hintKeep = live;
    m_hintMoves = TBengine.Px_MergeWithSolution(EUserSide);
    m_replayIndex = live.m_historyLength - m_hintMoves;
    debugLine("go back to rewindPosition %d, added %d", m_replayIndex, m_hintMoves);
    live = s_hintKeep;
}

void Level::startHint() {
    debugLine("Start hint sequence");
    m_slideX = 0.0f;
    m_slideSpeed = 4.0f;
    m_animFrames = 30;
    m_uiMode = MODE_HINT_OUT;
}

void Level::startReset() {
    m_slideSpeed = 4.0f;
    m_slideX = 0.0f;
    m_uiMode = MODE_RESET_OUT;
}

void Level::setBoardToClear() {
    if (m_uiMode == MODE_BOMB_DONE) return;
    m_slideX = 0.0f;
    m_slideSpeed = 4.0f;
    m_uiMode = MODE_CLEAR_OUT;
}

bool Level::isGrabbingShape(int shape) const {
    return m_uiMode == MODE_DRAG && shape == m_grabbedShape;
}

bool Level::isMovingShape(int shape) const {
    return (m_uiMode == MODE_SETTLE || m_uiMode == MODE_SNAP_BACK || m_uiMode == MODE_TACKLO_MOVE) &&
           shape == m_grabbedShape;
}

bool Level::isEngineMovingShape(TShapeLocation location) const {
    return (m_uiMode == MODE_AUTO_SLIDE || m_uiMode == MODE_AUTO_TACKLO) && location.m_key == m_grabbedShape;
}

void Level::resetAfterSubMenu() {}
