// Making and unmaking a Level: choosing the puzzle in the engine, recording the start in the
// progress state, laying the board out for the screen's size and orientation, and creating the
// grid, target and piece sprites.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "services/Audio.h"
#include "services/Diagnostics.h"
#include "services/System.h"
#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"
#include "play/Level.h"
#include "play/LevelFrames.h"
#include "platform/app/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "progress/State.h"
#include "ui/Button.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

// Turns a difficulty and level into a running engine game and the scene that shows it. Data flows
// one way: the settings select the puzzle, the started engine supplies the board's width, height,
// shapes and targets, these fix the cell size and board origin, and the sprites are made from
// both. The steps must keep that order, since each reads what the one before has stored in
// members. After the device turns, only the layout and sprite steps run again, on a new board
// node, while the engine's position stays as it is.
TDemoBoardPos Level::m_demoBoardPosInfo;

namespace {

constexpr int kGridZ = 101;
constexpr int kTargetZ = 100;
constexpr int kPitZ = 102;
constexpr int kPieceZ = 103;
// Over the pieces and their colour signs, under the highlights, join markers and creatures.
constexpr float kTargetOutlineZ = 103.8f;
// Faint, so that it shows where the target goes without hiding the pieces under it.
constexpr int kTargetOutlineOpacity = 150;
// The outline picture spans two cells each way.
constexpr float kOutlineCells = 2.0f;
constexpr int kBadgeZ = 100;
constexpr float kSquareFade = 0.25f;
constexpr int kBrightBackground = 11;
constexpr int kBrightGrid = 192;
constexpr int kDimGrid = 64;
constexpr int kBadgeOpacity = 64;
constexpr float kSlideStartSpeed = 4.0f;
constexpr int kMusicTracks = 6;
constexpr float kMusicArgument = 0.05f;

const Vec2 kTopLeft{0.0f, 1.0f};

CGameState& live() { return TBengine.m_gameState; }

// Background 11 gets grid squares at 192 of 255, every other background 64, about a quarter. Both
// the first fade-in and setGridOpacity take the value from here, so a change of background ends at
// the same opacity as a fresh board.
int gridOpacity() { return g_state->m_background == kBrightBackground ? kBrightGrid : kDimGrid; }

// A board square or badge: made transparent and faded in to `opacity`.
TSprite* addFadingSquare(Node* parent, const char* frame, float scale, float x, float y, float z, int opacity) {
    TSprite* sprite = TSprite::create(frame);
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    sprite->setAnchorPoint(kTopLeft);
    sprite->setPosition(x, y);
    sprite->setOpacity(0);
    sprite->setGlobalZOrder(z);
    sprite->setName(std::strcmp(frame, "facebook64x64") == 0 ? "facebook" : "grid");
    sprite->fadeTo(static_cast<std::uint8_t>(opacity), kSquareFade);
    parent->addChild(sprite);
    return sprite;
}

bool isTargetCell(const CGameState& state, int column, int row) {
    const unsigned char target = state.m_target[row * kGridStride + column];
    return target != 0 && target != kTargetFree;
}

}  // namespace

Level::Level(TLayer* layer, Node* boardNode, int difficulty, int level, bool bonus, LEVEL_TYPE type)
    : m_boardNode(boardNode), m_layer(layer) {
    // Demos and tutorials keep m_levelInfo on this zeroed dummy, so code that goes through the
    // pointer needs no null check and does not touch a progress record. recordStartInProgress
    // redirects it for the other two types.
    std::memset(static_cast<void*>(&m_dummyInfo), 0, sizeof m_dummyInfo);
    m_buttonManager.setLayer(layer);
    m_type = type;
    if (type == LEVEL_DEMO) {
        m_autoPlay = true;
        m_demoAlpha = 0.0f;
        m_demoAlphaStep = 0.05f;
    } else if (type == LEVEL_SOLUTION) {
        m_autoPlay = true;
        m_solutionView = true;
    }
    m_level = level;
    m_difficulty = difficulty;
    m_bonus = bonus;
    m_levelInfo = &m_dummyInfo;
    chooseEnginePuzzle(difficulty, level, bonus);
    if (!TBengine.Px_InitialiseNewGame(EUserSide, &m_settings)) {
        // A slot from a damaged record names no puzzle, and a state the loader refused must
        // not be drawn or played: the first puzzle of the same set stands in.
        std::printf("Cannot start puzzle %d of set %d; starting the first\n", m_settings.puzzleNumber, m_settings.genre);
        m_settings.puzzleNumber = 1;
        if (m_type == LEVEL_NORMAL || m_type == LEVEL_SOLUTION) m_puzzleNumber = 1;
        (void)TBengine.Px_InitialiseNewGame(EUserSide, &m_settings);
    }
    // Runs after the fallback above, because it files the start under m_puzzleNumber, which that
    // fallback may just have changed to 1.
    if (type == LEVEL_NORMAL || type == LEVEL_SOLUTION) recordStartInProgress();
    resetGameTime();
    initHiddenGem();
    initCreatures();
    // These hold the new puzzle's values only once Px_InitialiseNewGame has run, and calcBoardPos
    // divides by sizes made from the columns and rows, so they are read between the two.
    m_targetMoves = live().m_targetMoveCount;
    m_columns = live().m_width;
    m_rows = live().m_height;
    // The portrait layout reads the positions of two buttons, so they come first.
    if (type == LEVEL_NORMAL) initButtons();
    calcBoardPos();
    startBoardOffScreen();
    makeTackloList();
    m_joinCount = 0;
    startMusicAndBanner();
    m_lastVoice = -1;
    m_uiMode = m_autoPlay ? MODE_AUTO_SLIDE_IN : MODE_SLIDE_IN;
    m_buttonManager.m_duckOffset = ButtonManager::s_BUTTON_DUCK_EXTENT;
    m_buttonManager.m_duckState = ButtonManager::kDuckIn;
    lookUpFrames();
    // Comes last: it needs the cell size and scale from calcBoardPos and the gem's cell, and it
    // builds the nodes that hold all the board's sprites.
    initialRender();
}

// The board node belongs to the scene, so only its children are removed here. The buttons belong
// to the level; those never made are null, which delete accepts.
Level::~Level() {
    if (m_boardNode) m_boardNode->removeAllChildrenWithCleanup(true);
    for (Button* button : {m_btnMoves, m_btnTarget, m_btnBest, m_btnBomb, m_btnHint, m_btnOptions, m_btnExit,
                           m_btnRestart, m_btnRewind}) {
        delete button;
    }
}

void Level::chooseEnginePuzzle(int difficulty, int level, bool bonus) {
    switch (m_type) {
    case LEVEL_NORMAL:
    case LEVEL_SOLUTION: {
        double rating = 0.0;
        if (!TBengine.Px_SetPuzzle(difficulty + 1, level + 1, 100, 20, bonus ? 1 : 0, m_puzzleNumber, rating)) {
            // Only a damaged record names a slot outside the ranking; its difficulty's first
            // puzzle stands in rather than a puzzle number the loader does not have.
            std::printf("No puzzle for difficulty %d level %d\n", difficulty + 1, level + 1);
            const int known = difficulty < 0 ? 1 : (difficulty > 4 ? 5 : difficulty + 1);
            if (!TBengine.Px_SetPuzzle(known, 1, 100, 20, 0, m_puzzleNumber, rating)) m_puzzleNumber = 1;
        }
        m_settings.puzzleNumber = m_puzzleNumber;
        m_settings.genre = EPuzzleSetLevels;
        m_settings.difficulty = difficulty + 1;
        m_settings.level = level + 1;
        m_settings.playback = m_type == LEVEL_SOLUTION ? 1 : 0;
        break;
    }
    case LEVEL_DEMO:
        m_settings.puzzleNumber = level + 1;
        m_settings.genre = EPuzzleSetDemo;
        m_settings.playback = 1;
        break;
    case LEVEL_TUTORIAL:
        m_settings.puzzleNumber = level + 1;
        m_settings.genre = EPuzzleSetTutorial;
        debugLine("Init TUTORIAL level = %d", level + 1);
        break;
    }
}

void Level::recordStartInProgress() {
    // Only a puzzle the player is playing is "in play": a solution view is watched after the
    // puzzle ended, and marking it would leave the state saying a game is in progress with no
    // level left to save once the view closes.
    if (m_type == LEVEL_NORMAL) {
        g_state->setPlayingQVRLevel(m_puzzleNumber);
    } else {
        g_state->m_playingPuzzle = m_puzzleNumber;
    }
    g_state->incTimesPlayed();
    g_state->m_puzzlesStarted += 1;
    // A reference into the progress state, so the category set below changes the stored record
    // itself. The best time and moves are copied only for a completed puzzle; otherwise the
    // members keep their initial values.
    m_levelInfo = &g_state->giveLevelInfo(m_puzzleNumber);
    if (m_levelInfo->completed) {
        m_bestTime = static_cast<int>(m_levelInfo->bestTime);
        m_bestMoves = m_levelInfo->bestMoves;
    }
    // A bonus puzzle keeps its bonus category, so that it never counts towards a difficulty.
    m_levelInfo->category = m_bonus ? 5 : m_difficulty;
}

void Level::startBoardOffScreen() {
    m_slideX = 0.0f;
    m_slideSpeed = kSlideStartSpeed;
    // The body is empty because doneSlideOut does the moving: it is called until it reports the
    // end, with no frame drawn in between, so the slide-in begins where a slide-out finishes.
    while (!doneSlideOut()) {
    }
}

void Level::startMusicAndBanner() {
    if (m_autoPlay || m_type == LEVEL_TUTORIAL) return;
    // Tracks run from 1 to 6 and repeat: level 0 plays 1, level 5 plays 6, level 6 plays 1 again.
    // Track 0 is left out because the play screen uses it for the menu. Only normal levels get
    // this far.
    g_audio->playMusic(m_level % kMusicTracks + 1, true, kMusicArgument);
    if (g_system->hasAds()) g_system->startBannerAds();
}

void Level::lookUpFrames() {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (int group = 0; group < 5; ++group) {
        for (int record = 0; record < kRippleRecords; ++record) {
            const std::string name = rippleFrameName(group, record);
            m_rippleFrames[group][record] = name.empty() ? nullptr : cache.getSpriteFrameByName(name);
        }
    }
    for (int code = 0; code < kFrameCodeCount; ++code) {
        // The array counts from 0 while frame codes start at kFirstFrameCode, so a reader must
        // subtract that constant from a code to find its highlight.
        m_highlightFrames[code] = cache.getSpriteFrameByName(std::string(qvrFrame(kFirstFrameCode + code)) + "-highlight");
    }
    for (int frame = 0; frame < 3; ++frame) {
        m_joinFrames[0][frame] = cache.getSpriteFrameByName("up_down_" + std::to_string(frame));
        m_joinFrames[1][frame] = cache.getSpriteFrameByName("left_right_" + std::to_string(frame));
    }
}

void Level::calcBoardPos() {
    if (g_system->isLandscape()) {
        layOutLandscape();
    } else {
        layOutPortrait();
    }
    const float centreX = m_type == LEVEL_DEMO && g_system->isLandscape() ? m_demoBoardPosInfo.x
                                                                         : g_system->originX() + g_system->renderHalfWidth();
    // Half the board's width left of its centre: with the centre at 400 and 8 columns of 50, the
    // left edge is 200.
    m_boardLeft = centreX - 0.5f * m_cellSize * static_cast<float>(m_columns);

    float squareHeight = 1.0f;
    if (Sprite* square = Sprite::createWithSpriteFrameName("grid-square")) {
        squareHeight = square->getContentSize().height;
    }
    // One scale serves squares, pit and pieces alike: a 48-high cell with 64-high art gives 0.75.
    // If the grid sprite is missing, the height stays 1, which avoids a division by zero.
    m_pieceScale = m_cellSize / squareHeight;
    // Steps are fractions of a cell, so crossing one takes 20 slow steps or just under 7 fast ones
    // on any screen. They have to be recomputed whenever the cell size changes.
    m_fastStep = 0.15f * m_cellSize;
    m_slowStep = 0.05f * m_cellSize;
    if (g_system->isLandscape()) {
        m_gemSpotX = 0.5f * m_boardLeft;
        m_gemSpotY = 0.5f * m_cellSize;
    } else {
        m_gemSpotX = g_system->originX() + 0.2f * g_system->renderWidth() - 0.5f * m_cellSize;
        m_gemSpotY = g_system->originY() + m_gemSpotX + 0.5f * m_cellSize;
    }
}

void Level::layOutLandscape() {
    const float rows = static_cast<float>(m_rows);
    const float height = g_system->renderHeight();
    const float middleY = g_system->originY() + g_system->renderHalfHeight();
    switch (m_type) {
    case LEVEL_TUTORIAL:
        m_cellSize = height / (rows + 2.0f);
        m_boardTop = middleY + 0.5f * m_cellSize * rows;
        break;
    case LEVEL_DEMO: {
        // Within the room left of the button column too: on a wide, low window the height
        // alone would make the board reach under the buttons.
        m_cellSize = m_demoBoardPosInfo.size / (rows + 2.0f);
        const float room = 2.0f * (m_demoBoardPosInfo.x - g_system->originX());
        if (room > 0.0f) m_cellSize = std::min(m_cellSize, room / (static_cast<float>(m_columns) + 1.0f));
        m_boardTop = m_demoBoardPosInfo.y + 0.5f * m_cellSize * rows;
        break;
    }
    case LEVEL_NORMAL:
    case LEVEL_SOLUTION:
        m_cellSize = height / (rows + 2.0f);
        m_boardTop = middleY - 0.5f * g_system->bannerHeight() + 0.5f * m_cellSize * rows;
        break;
    }
}

void Level::layOutPortrait() {
    const float rows = static_cast<float>(m_rows);
    const float width = g_system->renderWidth();
    const float middleY = g_system->originY() + g_system->renderHalfHeight();
    const bool tall = m_columns < m_rows;
    const float byWidth = width / (static_cast<float>(m_columns) + 1.0f);
    switch (m_type) {
    case LEVEL_TUTORIAL:
        m_cellSize = byWidth;
        m_boardTop = middleY + 0.5f * m_cellSize * rows;
        break;
    case LEVEL_SOLUTION:
        m_cellSize = byWidth;
        m_boardTop = middleY - 0.5f * g_system->bannerHeight() + 0.5f * m_cellSize * rows;
        break;
    case LEVEL_DEMO:
        // Any board within both the width and the room between the logo and the buttons: a
        // narrow window would cut a tall board at its sides, a squarish one run a wide board
        // into the logo.
        m_cellSize = std::min(m_demoBoardPosInfo.size / (rows + 2.0f), byWidth);
        m_boardTop = m_demoBoardPosInfo.y + 0.5f * m_cellSize * rows;
        break;
    case LEVEL_NORMAL: {
        // The board fills the band between the two rows of buttons.
        float band = g_system->renderHeight();
        float bandBottom = g_system->originY();
        if (m_btnMoves && m_btnHint) {
            const float hintTop = m_btnHint->m_posY + static_cast<float>(static_cast<int>(0.5f * m_btnHint->m_drawH));
            band = (m_btnMoves->m_posY - static_cast<float>(static_cast<int>(0.5f * m_btnMoves->m_drawH))) - hintTop;
            bandBottom = hintTop;
        }
        m_boardMidY = bandBottom + 0.5f * band;
        m_cellSize = tall ? band / (rows + 3.0f) : byWidth;
        // On a screen much taller than wide the band would make the board wider than the
        // screen; it is then sized by the width like a wide board.
        if (m_cellSize * static_cast<float>(m_columns) > width) m_cellSize = byWidth;
        m_boardTop = m_boardMidY + 0.5f * m_cellSize * rows;
        break;
    }
    }
}

void Level::initialRender() {
    if (m_type == LEVEL_NORMAL || m_type == LEVEL_SOLUTION) m_layer->oneTileBackground(g_state->giveBackdropName());
    const int opacity = gridOpacity();
    addBoardSquares(opacity);
    m_pieceNode = Node::create();
    m_pieceNode->setName("pieceNode");
    m_boardNode->addChild(m_pieceNode);
    m_tackloNode = Node::create();
    m_tackloNode->setName("tackloNode");
    m_boardNode->addChild(m_tackloNode);
    // After a rotation the old board node and its sprites are gone while the level lives on, so
    // these pointers must be cleared before anything uses them.
    for (Sprite*& overlay : m_overlays) overlay = nullptr;
    m_overlaysShown = 0;
    m_frog.sprite = nullptr;
    m_ladybird.sprite = nullptr;
    m_mole.sprite = nullptr;
    m_butter.sprite = nullptr;
    recreateLevelPieces();
    // True for demos only, since a solution view also plays by itself. The badge's top-left corner
    // goes on the first cell of the last row.
    if (m_autoPlay && !m_solutionView) {
        addFadingSquare(m_boardNode, "facebook64x64", 2.0f * m_pieceScale, m_boardLeft,
                        m_boardTop - static_cast<float>(m_rows - 1) * m_cellSize, kBadgeZ, kBadgeOpacity);
    }
}

void Level::addBoardSquares(int opacity) {
    const CGameState& state = live();
    for (int row = 1; row <= m_rows; ++row) {
        for (int column = 1; column <= m_columns; ++column) {
            const float x = m_boardLeft + static_cast<float>(column - 1) * m_cellSize;
            const float y = m_boardTop - static_cast<float>(row - 1) * m_cellSize;
            if (isTargetCell(state, column, row)) {
                addFadingSquare(m_boardNode, "target-square", m_pieceScale, x, y, kTargetZ, opacity);
            }
            addFadingSquare(m_boardNode, "grid-square", m_pieceScale, x, y, kGridZ, opacity);
        }
    }
    addTargetOutline();
    if (m_gem.enabled) {
        addFadingSquare(m_boardNode, "pit", m_pieceScale, m_boardLeft + static_cast<float>(m_gem.column - 1) * m_cellSize,
                        m_boardTop - static_cast<float>(m_gem.row - 1) * m_cellSize, kPitZ, opacity);
    }
}

// The target squares lie under the pieces: a puzzle that starts with every one of them covered
// would not show where the target piece must go. The outline around them is drawn over the
// pieces, faint, and fades out with the grid.
void Level::addTargetOutline() {
    const CGameState& state = live();
    int left = m_columns + 1, right = 0, top = m_rows + 1, bottom = 0;
    for (int row = 1; row <= m_rows; ++row) {
        for (int column = 1; column <= m_columns; ++column) {
            if (!isTargetCell(state, column, row)) continue;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right == 0) return;
    TSprite* outline =
        addFadingSquare(m_boardNode, "target-outline", m_pieceScale, m_boardLeft + static_cast<float>(left - 1) * m_cellSize,
                        m_boardTop - static_cast<float>(top - 1) * m_cellSize, kTargetOutlineZ, kTargetOutlineOpacity);
    if (!outline) return;
    outline->setScale(m_pieceScale * static_cast<float>(right - left + 1) / kOutlineCells,
                      m_pieceScale * static_cast<float>(bottom - top + 1) / kOutlineCells);
    outline->setName(kTargetOutlineName);
}

// Builds the pieces from the engine's present position, so it serves a new puzzle, a rotation and
// a restored save alike. The pointer table is cleared together with the children, since its
// entries would otherwise refer to removed sprites.
void Level::recreateLevelPieces() {
    m_pieceNode->removeAllChildrenWithCleanup(true);
    for (int shape = 0; shape < kShapeSlots; ++shape) {
        for (int cell = 0; cell < kPatternCells; ++cell) {
            m_pieceSprites[shape][cell] = nullptr;
            m_pieceFrameIds[shape][cell] = -1;
        }
    }
    const CGameState& state = live();
    for (int shape = 1; shape <= state.m_shapeCount && shape < kShapeSlots; ++shape) {
        const TShapeLocation& location = state.m_shapes[shape];
        const unsigned char* pattern = &KShapeList[location.m_shape * KShapePatternSize];
        for (int row = 1; row <= 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Patterns are 5 by 5, stored row by row, with the row counted from 1 and the
                // column from 0: row 2, column 3 is entry 8. Codes that are not frame codes are
                // cells with nothing to draw.
                const int code = pattern[(row - 1) * 5 + column];
                if (isFrameCode(code)) addPieceSprite(shape, column, row, code, location);
            }
        }
    }
    // A new scene is drawn once before its first update, so the pieces are placed now rather
    // than left at the corner until renderLevel runs.
    const float left = m_boardLeft;
    const float top = m_boardTop;
    placePieces();
    // Restores the origin computed by calcBoardPos, whatever placePieces did to it; initialRender
    // still positions the badge from these two after this call.
    m_boardLeft = left;
    m_boardTop = top;
}

// The sprite's name is its frame, the shape number, the pattern column (from 1) and the pattern
// row, with no separators: "L_U-blue312".
void Level::addPieceSprite(int shape, int patternColumn, int patternRow, int code, const TShapeLocation& location) {
    TPieceLook look;
    look.m_target = location.m_key == 1;
    look.m_bonus = m_bonus;
    look.m_tacklo = location.m_tacklo != 0;
    look.m_colour = location.m_colour;
    const std::string frame = pieceFrameName(code, look);
    if (frame.empty()) return;
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    sprite->setScale(m_pieceScale);
    sprite->setAnchorPoint(kTopLeft);
    sprite->setGlobalZOrder(static_cast<float>(kPieceZ));
    sprite->setName(frame + std::to_string(shape) + std::to_string(patternColumn + 1) + std::to_string(patternRow));
    m_pieceNode->addChild(sprite);
    addColourSign(sprite, look);
    const int cell = (patternRow - 1) * 5 + patternColumn;
    m_pieceSprites[shape][cell] = sprite;
    m_pieceFrameIds[shape][cell] = pieceFrameId(code, look);
}

// Every plain cell gets its sign, shown or hidden each frame by the option, so that switching
// the aid over a puzzle in play shows at once. As a child of the cell it moves and shakes with it.
void Level::addColourSign(Sprite* cell, const TPieceLook& look) {
    const std::string frame = colourSignFrame(look);
    if (frame.empty()) return;
    Sprite* sign = Sprite::createWithSpriteFrameName(frame);
    if (!sign) return;
    const Size size = cell->getContentSize();
    sign->setAnchorPoint({0.5f, 0.5f});
    sign->setPosition(size.width / 2.0f, size.height / 2.0f);
    sign->setGlobalZOrder(static_cast<float>(kPieceZ) + 0.5f);
    sign->setName(kColourSignName);
    sign->setVisible(g_state->m_colourSymbols != 0);
    cell->addChild(sign);
}

void Level::startFadeBoard() {
    for (Node* child : m_boardNode->getChildren()) {
        if (child->getName() == "grid" || child->getName() == "facebook" || child->getName() == kTargetOutlineName) {
            if (TSprite* square = dynamic_cast<TSprite*>(child)) square->fadeOut(0.5f);
        }
    }
}

void Level::setGridOpacity() {
    const auto opacity = static_cast<std::uint8_t>(gridOpacity());
    for (Node* child : m_boardNode->getChildren()) {
        if (child->getName() == "grid") child->setOpacity(opacity);
    }
}

void Level::resetGameTime() {
    m_gameTime = 0;
    m_timeStamp = g_system->getMillis();
}

// Moves the stamp without adding to the game time, which leaves a pause out: stamped at 1000,
// reset at 9000 and driven at 9016, the clock gains 16 ms.
void Level::resetTimeElapsed() { m_timeStamp = g_system->getMillis(); }

// Time counts only across frames that follow one another in a timed mode. After any frame
// without timing (a confirmation over the board, a hint replaying, the shop or options pushed
// over the play screen, the game in the background) the stamp is old: the first timed frame
// restarts it instead of counting the pause as playing time.
void Level::driveGameTime() {
    const std::uint64_t frame = Director::instance().getTotalFrames();
    const bool resumed = frame != m_lastTimedFrame + 1 || g_state->m_resumeCount != m_lastTimedResume;
    m_lastTimedFrame = frame;
    m_lastTimedResume = g_state->m_resumeCount;
    if (resumed) resetTimeElapsed();
    const int now = g_system->getMillis();
    m_gameTime += now - m_timeStamp;
    m_timeStamp = now;
}

// Returns 0 for coordinates outside the array, so callers may ask about neighbours of edge cells
// without checking first.
int Level::cellXY(int column, int row) const {
    if (column < 1 || row < 1 || column >= kGridStride || row >= kGridStride) return 0;
    return live().m_board[row * kGridStride + column];
}

// Builds no list: it puts the ripple counters of every key entry back to their start values, with
// a delay of 3.
void Level::makeTackloList() {
    for (int key = 0; key < kKeyEntries; ++key) {
        m_rippleSeq[key] = 0;
        m_rippleFrame[key] = 0;
        m_rippleDelay[key] = 3;
        m_rippleTick[key] = 0;
    }
}
