// One puzzle on screen: the Level chooses the puzzle in the engine, lays the board out for the
// screen, draws the pieces every frame and turns finger drags into engine moves. The play scene,
// the main menu's demonstration board and the tutorial each drive one the same way:
// playLevel() then renderLevel() once per frame.
//
// The class is one class spread over units by concern: set-up and layout (LevelSetup.cpp), the
// frame tables (LevelFrames.cpp), drawing (LevelRender.cpp), the play loop (LevelPlay.cpp), the
// controls (LevelControls.cpp), completion (LevelCompletion.cpp), creatures and gems
// (LevelCreatures.cpp), effects (LevelEffects.cpp) and the in-level save (LevelSave.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "engine/GameState.h"
#include "engine/NewGameSettings.h"
#include "play/Creatures.h"
#include "play/Effects.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/events/KeyCode.h"
#include "progress/LevelInfo.h"
#include "ui/ButtonManager.h"
#include "ui/FocusRing.h"

#include <vector>

class Button;
class Node;
class Sprite;
class SpriteFrame;
struct TPieceLook;
class TLayer;

// Hidden items and butterfly kinds; their values are listed where they are defined.
enum TGem : int;
enum TButterfly : int;

// The kind of puzzle a level plays.
enum LEVEL_TYPE : int {
    LEVEL_NORMAL = 0,    // a catalogue puzzle chosen in the picker
    LEVEL_DEMO = 1,      // a demonstration puzzle behind the main menu; plays itself
    LEVEL_SOLUTION = 2,  // the puzzle just played, its first stored solution played back
    LEVEL_TUTORIAL = 3,  // a tutorial step
};

// The play modes of m_uiMode; playLevel() is a state machine over them.
enum PLAY_MODE : int {
    MODE_IDLE = 1,
    MODE_WAIT_RELEASE = 2,
    MODE_SETTLE = 3,
    MODE_REPLAY_SLIDE = 4,
    MODE_SNAP_BACK = 5,
    MODE_DRAG = 6,
    MODE_SOLVED_EXIT = 7,
    MODE_BOMB_WAIT = 8,
    MODE_BOMB_BURST = 9,
    MODE_BOMB_DONE = 10,
    MODE_STOPPED = 11,
    MODE_TACKLO_MOVE = 12,
    MODE_REPLAY_TACKLO = 13,
    MODE_RESET_OUT = 14,
    MODE_SLIDE_IN = 15,
    MODE_HINT_OUT = 16,
    MODE_HINT_IN = 17,
    MODE_HINT_NEXT = 18,
    MODE_TAKE_BACK = 19,
    MODE_SOLVED_DONE = 20,
    MODE_LEAVE = 21,
    MODE_CLEAR_OUT = 22,
    MODE_AUTO_NEXT = 23,
    MODE_AUTO_SLIDE = 24,
    MODE_AUTO_SLIDE_IN = 25,
    MODE_OUT_AND_END = 26,
    MODE_AUTO_DONE = 27,
    MODE_AUTO_TACKLO = 28,
    MODE_LINK_RELEASE = 29,
};

// Whether the board is sliding sideways in this mode (out for a reset, a hint or the end, in
// for a start), so that what stands on it moves by the level's m_slideX.
[[nodiscard]] constexpr bool isBoardSlideMode(int mode) {
    switch (mode) {
    case MODE_RESET_OUT:
    case MODE_SLIDE_IN:
    case MODE_HINT_OUT:
    case MODE_HINT_IN:
    case MODE_CLEAR_OUT:
    case MODE_AUTO_SLIDE_IN:
    case MODE_OUT_AND_END:
        return true;
    default:
        return false;
    }
}

// Move directions as the engine's board-index change, written as an unsigned byte.
constexpr int kDirRight = 1;
constexpr int kDirLeft = 255;
constexpr int kDirDown = 13;
constexpr int kDirUp = 243;

// The area the main menu reserves for its demonstration board: centre and available extent.
struct TDemoBoardPos {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
};

class Level {
public:
    // Boards are at most this many cells each way; the cell map is this size.
    static constexpr int kMaxBoardCells = 10;
    // A shape's 5 x 5 pattern.
    static constexpr int kPatternCells = 25;
    // Ripple tables are indexed by shape key.
    static constexpr int kKeyEntries = 32;
    // The board node's child that outlines the target area over the pieces.
    static constexpr const char* kTargetOutlineName = "targetOutline";
    // Overlay sprites kept for highlights and join markers (every piece cell, and every join).
    static constexpr int kOverlaySlots = kMaxBoardCells * kMaxBoardCells + kMaxJoins;

    // Set by the main menu before it makes a demonstration level.
    static TDemoBoardPos m_demoBoardPosInfo;

    // Sets the puzzle up in the engine and lays the board out on `boardNode`, which the owner
    // has already added under `layer` and keeps; the level only adds and removes its children.
    Level(TLayer* layer, Node* boardNode, int difficulty, int level, bool bonus, LEVEL_TYPE type);
    // Removes every child of the board node (not the node itself) and the buttons.
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // --- Set-up and layout (LevelSetup.cpp) ---
    void calcBoardPos();
    void initialRender();
    void recreateLevelPieces();
    void startFadeBoard();
    void setGridOpacity();
    void resetGameTime();
    void resetTimeElapsed();
    void driveGameTime();
    // The engine's occupancy of a cell (1-based): nonzero when a piece covers it.
    [[nodiscard]] int cellXY(int column, int row) const;
    void makeTackloList();
    // The board slide: true once the slide has finished, else one more step.
    bool doneSlideIn();
    bool doneSlideOut();

    // --- Frame tables (LevelFrames.cpp) ---
    // "turquoise", "yellow", ... for colours 1..7; "error" (logged) otherwise.
    [[nodiscard]] static std::string qvrColour(int colour);
    // The palette index of a colour 1..7; 7 (logged) otherwise.
    [[nodiscard]] static int tColour(int colour);

    // --- Drawing (LevelRender.cpp) ---
    void renderLevel();
    // Pushes a creature outward as the bomb burst pushes pieces; nothing outside the burst.
    void nukeAdjust(float& x, float& y, int column, int row);

    // --- Play loop (LevelPlay.cpp) ---
    // One frame; 1 when the owner must delete the level.
    int playLevel();
    // Called before the board is laid out for a turned device: a held piece settles at once.
    void endDragForTurn();

    // --- Keyboard and gamepad (LevelKeys.cpp) ---
    // A key on the play screen, with the state of Ctrl and Shift; true when it was the level's.
    bool keyPressed(KeyCode key, bool ctrl, bool shift);

    // --- Play controls (LevelControls.cpp) ---
    void initButtons();
    void driveButtons();
    void rewindMove();
    // Works out where a hint would start. The engine's per-piece displacements live outside
    // the saved image, so this keeps and restores the whole live CGameState, not only the
    // image, around its trial merge.
    void calcHint();
    void startHint();
    void startReset();
    void setBoardToClear();
    [[nodiscard]] bool isGrabbingShape(int shape) const;
    [[nodiscard]] bool isMovingShape(int shape) const;
    [[nodiscard]] bool isEngineMovingShape(TShapeLocation location) const;
    void resetAfterSubMenu();

    // --- Completion (LevelCompletion.cpp) ---
    void setLevelComplete();

    // --- Creatures and gems (LevelCreatures.cpp) ---
    void initCreatures();
    void initCreature(int column, int row, TGem kind);
    void killCreatures();
    void resetButter(TButterfly kind);
    void butterAfterRotate();
    void butterEscape();
    void doAndRenderButter();
    void resetFrog();
    void doAndRenderFrog();
    void resetLadybird();
    void doAndRenderLadybird(float x, float y);
    void resetMole();
    void doAndRenderMole(float x, float y);
    void renderGem(float alpha, float x, float y);
    void renderCollectedGem(float alpha);
    void doFlyingGem();
    [[nodiscard]] std::string giveGemTexture();
    // The play loop's hooks into the creatures, each run once per frame: uncovering the gem
    // and creatures as pieces move off them; taps on them while a finger is down (modes 1, 23
    // and 24); and their drawing before and after the pieces (with the hidden gem before).
    void uncoverHiddenItems();
    void serviceItemTaps();
    void renderItemsBeforePieces();
    void renderItemsAfterPieces();
    // Bits of the creatures caught in this level: 1 frog, 2 ladybird, 4 mole, 8 butterfly.
    [[nodiscard]] int creaturesFoundMask() const;

    // --- Effects (LevelEffects.cpp) ---
    void initFingerBob(int shape);
    void serviceFingerBobs();
    void killAllFingerBobs();
    [[nodiscard]] float giveShapesHighlightAlpha(int shape) const;
    void driveSparkles();
    void initSparkle(int oneIn, bool tacklo);
    void initGemSparkle();
    void renderSparkles(int left, int top, int cell);
    void renderGemSparkles(int x, int y, int cell);
    void killAllSparkles();
    void initFloater(float x, float y, int textIndex);
    void serviveAndRenderFloaters();
    // Ends every sparkle and floater, takes the gem, creature and button sprites off the board
    // (made again on first use and by initButtons), so that nothing points into the board node
    // when the play scene wipes it on rotation.
    void endBoardEffects();

    // --- In-level save (LevelSave.cpp) ---
    // Writes the position now, after any queued save (the progress write, the background).
    void writeState();
    void readState();
    // At every settled move, take-back, restart and hint: queues the progress file and the
    // position on the background writer, so that a kill resumes here without a frame waiting.
    void autosave();
    // How many moves of the history the saved position keeps; see LevelSave.cpp.
    [[nodiscard]] int restorePoint() const;

    // --- Puzzle identity ---
    int m_level = 0;
    int m_puzzleNumber = 0;
    bool m_bonus = false;
    int m_difficulty = 0;
    LevelInfo* m_levelInfo = nullptr;
    int m_bestTime = 0;
    int m_bestMoves = 0;
    CNewGameSettings m_settings;
    LEVEL_TYPE m_type = LEVEL_NORMAL;
    bool m_autoPlay = false;
    bool m_solutionView = false;
    float m_demoAlpha = 0.0f;
    float m_demoAlphaStep = 0.0f;
    // What m_levelInfo points at for demonstration and tutorial levels: every byte 0.
    LevelInfo m_dummyInfo;

    // --- Board geometry ---
    int m_columns = 0;
    int m_rows = 0;
    float m_boardLeft = 0.0f;
    float m_boardTop = 0.0f;
    float m_cellSize = 0.0f;
    float m_boardMidY = 0.0f;
    float m_pieceScale = 1.0f;
    float m_fastStep = 0.0f;
    float m_slowStep = 0.0f;
    float m_gemSpotX = -100.0f;
    float m_gemSpotY = -100.0f;
    Node* m_boardNode = nullptr;  // not owned
    TLayer* m_layer = nullptr;    // not owned

    // --- Timing and counters ---
    int m_gameTime = 0;
    int m_timeStamp = 0;
    // The director's frame and the state's foreground count when driveGameTime last ran.
    std::uint64_t m_lastTimedFrame = 0;
    int m_lastTimedResume = 0;
    int m_moves = 0;
    int m_targetMoves = 0;
    int m_hintsUsed = 0;
    bool m_nuked = false;
    bool m_subMenuOpen = false;

    // --- Play state ---
    int m_uiMode = MODE_SLIDE_IN;
    int m_touchStartX = 0;
    int m_touchStartY = 0;
    int m_grabbedShape = 0;
    int m_movingShape = 0;
    int m_limitLeft = 0;
    int m_limitRight = 0;
    int m_limitUp = 0;
    int m_limitDown = 0;
    bool m_lockX = false;
    bool m_lockY = false;
    CGameSpecificMove m_move;
    int m_slideDist = 0;
    float m_slideX = 0.0f;
    float m_slideY = 0.0f;
    float m_dragX = 0.0f;
    float m_dragY = 0.0f;
    float m_slideSpeed = 0.0f;
    float m_slideSpeedY = 0.0f;
    int m_animFrames = 0;
    int m_replayIndex = 0;
    bool m_tackloPending = false;
    int m_joinSubFrame = 0;
    int m_lastVoice = -1;
    int m_autoTimer = 0;
    bool m_stepDone = false;
    int m_nukeTime = 0;

    // --- Keyboard cursor (LevelKeys.cpp) ---
    // A cell of the piece under the cursor (its top-left one when placed; -1 none), whether that
    // piece is taken up to be slid by the arrows, and the ring that shows it.
    int m_keyColumn = -1;
    int m_keyRow = -1;
    bool m_keyHeld = false;
    RefPtr<FocusRing> m_keyRing;

    // --- Drawing state ---
    // The shape index (1-based, 0 none) covering each cell, rebuilt by every renderLevel.
    int m_cellShape[kMaxBoardCells][kMaxBoardCells] = {};
    int m_rippleSeq[kKeyEntries] = {};
    int m_rippleFrame[kKeyEntries] = {};
    int m_rippleDelay[kKeyEntries] = {};
    int m_rippleTick[kKeyEntries] = {};
    int m_joinCount = 0;
    TJoinRecord m_joins[kMaxJoins] = {};
    int m_joinFrame = 0;
    // The sprites recreateLevelPieces made, per shape index and pattern cell, with the frame
    // each was made for; renderLevel moves a sprite only while its shape still asks for that
    // frame, as a lookup by the sprite's name would.
    Sprite* m_pieceSprites[kShapeSlots][kPatternCells] = {};
    int m_pieceFrameIds[kShapeSlots][kPatternCells] = {};
    Node* m_pieceNode = nullptr;
    Node* m_tackloNode = nullptr;
    // Overlays drawn in front of the pieces (highlights and join markers), made once and
    // shown as needed so that drawing a frame makes no new sprites.
    Sprite* m_overlays[kOverlaySlots] = {};
    int m_overlaysShown = 0;
    // Frames looked up once per level: the ripple frames of the five tacklo groups, the
    // highlight per cell code and the join markers (up_down_0..2, left_right_0..2).
    SpriteFrame* m_rippleFrames[5][32] = {};
    SpriteFrame* m_highlightFrames[20] = {};
    SpriteFrame* m_joinFrames[2][3] = {};

    // --- Buttons (normal levels only) ---
    // The manager services and draws the buttons; the level owns the nine Button objects:
    // initButtons deletes the old ones before making new ones, and the destructor deletes them.
    ButtonManager m_buttonManager;
    Button* m_btnMoves = nullptr;
    Button* m_btnTarget = nullptr;
    Button* m_btnBest = nullptr;
    Button* m_btnBomb = nullptr;
    Button* m_btnHint = nullptr;
    Button* m_btnOptions = nullptr;
    Button* m_btnExit = nullptr;
    Button* m_btnRestart = nullptr;
    Button* m_btnRewind = nullptr;

    // Play controls, completion, creatures, gems, effects: data members.
    // Credits found in this level; paid out by the level end screen.
    int m_creditsEarned = 0;
    // Constructor step: the puzzle's own hidden gem as the engine placed it, present unless
    // found in an earlier run (demonstrations show it every time).
    void initHiddenGem();
    GemRecord m_gem;
    CreatureRecord m_frog;
    CreatureRecord m_ladybird;
    CreatureRecord m_mole;
    ButterflyRecord m_butter;
    // What was caught in this level (the kFound bits): a catch is offered only once per
    // level, and the level end screen marks these found when the puzzle is completed.
    int m_caughtMask = 0;
    // The hidden gem's board position as last drawn; its sparkles and its flight start there.
    float m_gemX = 0.0f;
    float m_gemY = 0.0f;
    FingerBob m_fingerBobs[kFingerBobs];
    Sparkle m_sparkles[kSparklesPerPool];
    Sparkle m_gemSparkles[kSparklesPerPool];
    Floater m_floaters[kLevelFloaters];
    // Solution moves the last calcHint found to show; a hint that shows none costs nothing.
    int m_hintMoves = 0;
    // End of the play controls, completion, creatures, gems, effects section.

private:
    // Set-up steps of the constructor.
    void chooseEnginePuzzle(int difficulty, int level, bool bonus);
    void recordStartInProgress();
    void startBoardOffScreen();
    void startMusicAndBanner();
    void lookUpFrames();
    void addBoardSquares(int opacity);
    void addTargetOutline();
    void addPieceSprite(int shape, int patternColumn, int patternRow, int code,
                        const TShapeLocation& location);
    static void addColourSign(Sprite* cell, const TPieceLook& look);
    void layOutLandscape();
    void layOutPortrait();

    // Drawing steps.
    void pulseDemoBadge();
    void placePieces();
    void placeShapeCells(int index, const TShapeLocation& shape, float left, float top);
    void offsetForMode(int index, const TShapeLocation& shape, float& x, float& y);
    // The colour-blind aid's sign on a cell, shown while the option is on.
    static void showColourSign(Sprite* cell);
    void showHighlight(int code, float alpha, float x, float y);
    void showJoinMarkers();
    void stepRipples();
    Sprite* nextOverlay(SpriteFrame* frame);

    // Play loop steps.
    void runMode();
    void grabPiece();
    void idleStep();
    void dragStep();
    void followFinger(float dx, float dy);
    void releaseDrag();
    void settleStep();
    void joinStep();
    void snapBackStep();
    void takeBackStep();
    void hintOutStep();
    void hintInStep();
    void hintNextStep();
    void replaySlideStep();
    void replayJoinStep();
    void resetOutStep();
    void slideInStep();
    void autoSlideInStep();
    void autoNextStep();
    void autoSlideStep();
    void autoJoinStep();
    void autoDoneStep();
    void outAndEndStep();
    void solvedExitStep();
    void bombWaitStep();
    void bombBurstStep();
    void openEndScreen();
    void serviceDemoLink();
    // Joins: the engine's join list for m_move, shown at the move's destination.
    void captureJoinList(bool playWithoutHistory);
    // Advances the join markers one frame; true when the joining move's frames are over.
    bool joinFramesDone();
    void reactToNewShape();
    void setSlideOffset(float distance);
    // The piece slides back by `offset` (world units along m_move's axis) to a whole cell.
    void startSnapBack(float offset);
    void commitMove();
    [[nodiscard]] bool fingerDown() const;
    [[nodiscard]] bool touchCell(int& column, int& row) const;
    [[nodiscard]] int dragLimit(int direction);
    [[nodiscard]] TShapeLocation shapeAt(int index) const;

    // Keyboard steps.
    [[nodiscard]] int keyCursorShape() const;
    bool shapeCells(int shape, Rect& cells, int& firstColumn, int& firstRow) const;
    [[nodiscard]] std::vector<int> shapesInReadingOrder() const;
    [[nodiscard]] int firstShapeInReadingOrder() const;
    [[nodiscard]] int nextShapeInReadingOrder(int shape, bool backwards) const;
    [[nodiscard]] int nearestShapeToward(int shape, int direction) const;
    void placeKeyCursor(int shape);
    void slideByKey(int direction);
    void showKeyCursor();
    [[nodiscard]] bool keyCursorBox(Rect& box) const;
    // What playLevel reports for this frame, set by the step of the mode.
    int m_returnValue = 0;
};

// The live level of the play scene, or null; defined with the play scene.
extern Level* g_level;
