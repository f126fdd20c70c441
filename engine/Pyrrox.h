// The general game framework the puzzle engine is built on: it owns the live game state, the
// saved start position and the move history, and moves back and forth through the history by
// replaying it from the saved start. A game supplies its rules through the virtual operations.
#pragma once

#include <cstdint>

#include "engine/GameState.h"
#include "engine/NewGameSettings.h"

// Framework selectors for services this game never uses.
enum TPostGameTask : std::int32_t { EPostGameNone = 0 };
enum TGameTurn : std::int32_t { EGameTurnPlayer = 0 };
class CEvaluationSettings;

constexpr int kMoveListCapacity = 40;

class CPyrrox {
public:
    CPyrrox() = default;
    CPyrrox(const CPyrrox&) = delete;
    CPyrrox& operator=(const CPyrrox&) = delete;

    // Virtual operations, in the framework's slot order (the destructor takes the first two).
    virtual ~CPyrrox() = default;
    virtual int Px_ValidateGameState(TEngOrUi side) = 0;
    virtual void Px_CalculateMove() = 0;
    virtual void Px_StopThinking() {}
    virtual void Px_LogAchievements(TEngOrUi side, CGameSpecificMove& move) {}
    // Plays the move without checking it. Modes: 0 a player's move (or the last of a replay),
    // 1 a replayed move while repositioning, 2 a quick replay without re-classification.
    virtual void Px_PlayMove(TEngOrUi side, CGameSpecificMove& move, int mode) = 0;
    // 2 solved, 1 lost, 0 still playing.
    virtual int Px_TestGameState(TEngOrUi side) = 0;
    // True when a generated move has the same key and delta; then copies it into move.
    virtual bool Px_IsMoveLegal(TEngOrUi side, CGameSpecificMove& move) = 0;
    // Fills the move buffer, points *list at it and returns the count.
    virtual int Px_GenerateMoves(TEngOrUi side, CGameSpecificMove** list) { return 0; }
    virtual void Px_PostGameProcessing(TEngOrUi side, TPostGameTask task) {}
    virtual void Px_PreMoveProcessing(TGameTurn turn) {}
    virtual void Px_PostMoveProcessing(TGameTurn turn) {}
    virtual bool Px_InitialiseNewGameSpecific(TEngOrUi side, const CNewGameSettings* settings) = 0;
    virtual void Px_SetupGameDefaults(TEngOrUi side) {}
    virtual void Px_ResetOnRestore(TEngOrUi side) {}
    virtual void Px_PreCalcMoveSetup(const CEvaluationSettings* settings) {}

    // Starts a game: a null settings record means the defaults with a clock seed. Returns the
    // loader's result; after false the state must not be played.
    bool Px_InitialiseNewGame(TEngOrUi side, const CNewGameSettings* settings);
    // Plays the move and records it at the current position, dropping any redo tail. False,
    // without playing, before the first new game or with the history full.
    bool Px_AddMoveToHistory(TEngOrUi side, CGameSpecificMove& move, int mode);
    // Copies from (when given) over the live start part, sets the history position to 0 (and
    // the length too when clearHistory is not 0) and makes the live position the saved start.
    void Px_RestoreGameState(TEngOrUi side, CGameStateSave* from, int clearHistory);
    // Saved start position = the live start part.
    void Px_RefreshSavedGameStateSave(TEngOrUi side);
    // Moves to history position target (clamped to 0..length) by replaying. False only before
    // the first new game.
    bool Px_RepositionGame(TEngOrUi side, int target);
    bool Px_RewindMoves(TEngOrUi side, int n);
    bool Px_FastForwardMoves(TEngOrUi side, int n);

    CGameSpecificMove m_moveList[kMoveListCapacity];
    // Framework state for a move-choosing search that the puzzle never runs.
    CFRandom m_searchRandom{1u};
    std::uint8_t m_searchProfile[2204];
    std::int32_t m_initialised = 0;      // set by the first new game
    CGameState m_gameState;              // the live state, with the history
    CGameStateSave m_savedState;         // the position the history replays from
    CGameSpecificMove m_chosenMove;
    std::int32_t m_searchFlags[2] = {0, 0};
};
