// The game framework's history: starting a game, recording moves, and moving back and forth by
// replaying the history from the saved start, so every earlier position is rebuilt exactly as
// it was first reached.
#include "engine/Pyrrox.h"

#include <algorithm>
#include <cstdint>

namespace {

CGameStateSave& startPart(CGameState& state) {
    return state;
}

}  // namespace

bool CPyrrox::Px_InitialiseNewGame(TEngOrUi side, const CNewGameSettings* settings) {
    m_initialised = 1;
    bool loaded = false;
    if (settings == nullptr) {
        const CNewGameSettings defaults;
        loaded = Px_InitialiseNewGameSpecific(side, &defaults);
    } else {
        loaded = Px_InitialiseNewGameSpecific(side, settings);
    }
    m_savedState = startPart(m_gameState);
    return loaded;
}

bool CPyrrox::Px_AddMoveToHistory(TEngOrUi side, CGameSpecificMove& move, int mode) {
    const int position = m_gameState.m_historyPosition;
    if (m_initialised == 0 || position < 0 || position >= kMaxHistory) {
        return false;
    }
    Px_PlayMove(side, move, mode);
    Px_LogAchievements(side, move);
    const int applied = m_gameState.m_historyPosition;
    m_gameState.m_historyLength = applied;
    m_gameState.m_history[applied - 1] = move;
    return true;
}

void CPyrrox::Px_RestoreGameState(TEngOrUi side, CGameStateSave* from, int clearHistory) {
    if (from != nullptr) {
        startPart(m_gameState) = *from;
    }
    if (clearHistory != 0) {
        m_gameState.m_historyLength = 0;
    }
    m_gameState.m_historyPosition = 0;
    m_savedState = startPart(m_gameState);
    Px_ResetOnRestore(side);
}

void CPyrrox::Px_RefreshSavedGameStateSave(TEngOrUi side) {
    m_savedState = startPart(m_gameState);
    Px_ResetOnRestore(side);
}

bool CPyrrox::Px_RepositionGame(TEngOrUi side, int target) {
    if (m_initialised == 0) {
        return false;
    }
    // The length bounds the target; a length read back from a file must not reach past the
    // history's capacity either.
    const int length = std::clamp(m_gameState.m_historyLength, 0, kMaxHistory);
    target = std::clamp(target, 0, length);
    int position = m_gameState.m_historyPosition;
    if (target == position) {
        return true;
    }
    // Going back (or from a position the history cannot explain) starts over from the saved
    // start; the history itself lies outside the start part and survives the copy.
    if (target < position || position < 0) {
        startPart(m_gameState) = m_savedState;
        m_gameState.m_historyPosition = 0;
        Px_ResetOnRestore(side);
        position = 0;
    }
    // Each replayed move advances the position; only the last one is played as the player's.
    for (int entry = position; entry < target; ++entry) {
        Px_PlayMove(side, m_gameState.m_history[entry], entry + 1 == target ? 0 : 1);
    }
    return true;
}

bool CPyrrox::Px_RewindMoves(TEngOrUi side, int n) {
    const std::int64_t target = std::int64_t{m_gameState.m_historyPosition} - n;
    return Px_RepositionGame(side, static_cast<int>(std::clamp<std::int64_t>(target, -1, kMaxHistory + 1)));
}

bool CPyrrox::Px_FastForwardMoves(TEngOrUi side, int n) {
    const std::int64_t target = std::int64_t{m_gameState.m_historyPosition} + n;
    return Px_RepositionGame(side, static_cast<int>(std::clamp<std::int64_t>(target, -1, kMaxHistory + 1)));
}
