// Relates the player's path to the stored solutions: the history collapse that drops detours,
// and the hint that rewinds to the last point on a solution and appends its next moves.
// Positions are compared by the first half of their position key only.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "engine/TackloEngine.h"

namespace {

constexpr int kHintMoves = 5;  // solution moves a hint shows at most
constexpr int kNoCost = 9999;

// Finds history entries by position key in constant time, so the collapse stays linear in the
// history length. It reads the keys of the entries it was built on; they must not change while
// it is in use.
class CHistoryIndex {
public:
    enum class TKeep { EFirst, ELast };

    CHistoryIndex(const CGameSpecificMove* entries, int count, TKeep keep) : m_entries(entries) {
        std::memset(m_slots, 0, sizeof m_slots);
        for (int i = 0; i < count; ++i) {
            std::uint16_t& slot = m_slots[probe(entries[i].m_positionKey)];
            if (slot == 0 || keep == TKeep::ELast) {
                slot = static_cast<std::uint16_t>(i + 1);
            }
        }
    }

    // The chosen entry with this key, or -1.
    [[nodiscard]] int find(std::uint32_t key) const {
        return m_slots[probe(key)] - 1;
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr int kSlots = 1 << kSlotBits;  // more than twice the history's capacity
    static_assert(kSlots > 2 * kMaxHistory);

    // The slot holding this key, or the empty slot where it would go.
    [[nodiscard]] int probe(std::uint32_t key) const {
        int slot = static_cast<int>((key * 2654435761u) >> (32 - kSlotBits));
        while (m_slots[slot] != 0 && m_entries[m_slots[slot] - 1].m_positionKey != key) {
            slot = (slot + 1) & (kSlots - 1);
        }
        return slot;
    }

    const CGameSpecificMove* m_entries;
    std::uint16_t m_slots[kSlots];  // entry index + 1; 0 = empty
};

int historyLength(const CGameState& state) {
    return std::clamp(state.m_historyLength, 0, kMaxHistory);
}

int mainSolutionLength(const CGameState& state) {
    return std::clamp(state.m_mainSolutionLength, 0, kMaxSolutionMoves);
}

// Whenever a later entry returns to the position after entry i, the entries in between are a
// loop and go. The entries after the one kept always form an unbroken tail of the original
// history, so the last visit of each position can be looked up once, before anything moves.
int eraseLoops(CGameSpecificMove* history, int count) {
    std::int16_t lastVisit[kMaxHistory];
    {
        const CHistoryIndex index(history, count, CHistoryIndex::TKeep::ELast);
        for (int i = 0; i < count; ++i) {
            lastVisit[i] = static_cast<std::int16_t>(index.find(history[i].m_positionKey));
        }
    }
    int kept = 0;
    for (int read = 0; read < count; read = lastVisit[read] + 1) {
        history[kept++] = history[read];
    }
    return kept;
}

// A return to the start position (key 0) makes everything up to it a detour.
int dropReturnToStart(CGameSpecificMove* history, int count) {
    for (int j = count - 1; j >= 0; --j) {
        if (history[j].m_positionKey == 0) {
            std::copy(history + j + 1, history + count, history);
            return count - j - 1;
        }
    }
    return count;
}

// How many moves of a solution are left after the latest of its positions that the player has
// reached (counting the move into it), or kNoCost when the path never meets it.
int movesLeft(const CHistoryIndex& history, const CGameSpecificMove* solution, int length) {
    for (int j = length - 1; j >= 0; --j) {
        if (history.find(solution[j].m_positionKey) >= 0) {
            return length - j;
        }
    }
    return kNoCost;
}

// Appends the legal move that leads to the stored move's position, trying each generated move
// on the live state and undoing it from a copy when it leads elsewhere. Matching positions
// rather than move records keeps the hint right when the player's groups carry other keys.
bool appendMoveReaching(CTackloEngine& engine, TEngOrUi side, const CGameSpecificMove& stored) {
    CGameState& state = engine.m_gameState;
    const int length = state.m_historyLength;
    if (length >= kMaxHistory) {
        return false;
    }
    CGameSpecificMove* moves = nullptr;
    const int count = engine.Px_GenerateMoves(side, &moves);
    engine.m_mergeState = state;
    for (int i = 0; i < count; ++i) {
        CGameSpecificMove move = moves[i];
        engine.Px_PlayMove(side, move, 2);
        if (state.m_positionKey[0] == stored.m_positionKey) {
            state.m_history[length] = move;
            state.m_historyLength = length + 1;
            return true;
        }
        state = engine.m_mergeState;
    }
    return false;
}

}  // namespace

void CTackloEngine::Px_CollapseMoveHistory(TEngOrUi side) {
    if (m_initialised == 0) {
        return;
    }
    Px_RepositionGame(side, 0);
    int count = historyLength(m_gameState);
    count = eraseLoops(m_gameState.m_history, count);
    count = dropReturnToStart(m_gameState.m_history, count);
    m_gameState.m_historyLength = count;
    Px_RepositionGame(side, kMaxHistory);
}

void CTackloEngine::Px_ChooseBestSolutionMatch(TEngOrUi side) {
    const int solutions = std::clamp(m_gameState.m_solutionCount, 0, kMaxSolutions);
    if (solutions == 0) {
        m_gameState.m_mainSolutionLength = 0;
        m_savedState.m_mainSolutionLength = 0;
        return;
    }
    const CHistoryIndex history(m_gameState.m_history, historyLength(m_gameState), CHistoryIndex::TKeep::EFirst);
    int best = kNoCost;
    int chosen = 0;
    for (int s = 0; s < solutions; ++s) {
        const int length = std::clamp(m_gameState.m_solutionLength[s], 0, kMaxSolutionMoves);
        const int left = movesLeft(history, m_gameState.m_solutions[s], length);
        // Strictly nearer only: of two solutions equally near, the one stored first stays.
        if (left < best) {
            best = left;
            chosen = s;
        }
    }
    const int length = std::clamp(m_gameState.m_solutionLength[chosen], 0, kMaxSolutionMoves);
    for (CGameStateSave* state : {static_cast<CGameStateSave*>(&m_gameState), &m_savedState}) {
        std::copy(std::begin(m_gameState.m_solutions[chosen]), std::end(m_gameState.m_solutions[chosen]),
                  state->m_mainSolution);
        state->m_mainSolutionLength = length;
    }
}

TMatch CTackloEngine::Px_FindLastMatchedPointInSolution(TEngOrUi side) {
    TMatch match{-1, 0, kHintMoves};
    const int length = mainSolutionLength(m_gameState);
    if (length < 1) {
        return match;
    }
    // The first visit of a position is the cheapest, as the cost grows with the history index.
    const CHistoryIndex history(m_gameState.m_history, historyLength(m_gameState), CHistoryIndex::TKeep::EFirst);
    int bestCost = kNoCost;
    for (int u = length; u >= 1; --u) {
        const int k = history.find(m_gameState.m_mainSolution[u - 1].m_positionKey);
        if (k < 0) {
            continue;
        }
        // Late in the solution is good, late in the player's history costs half a move per entry.
        const int cost = (length - u) + 1 + k / 2;
        if (cost < bestCost) {
            bestCost = cost;
            // A path that already holds the solution's final position has nothing to append.
            match = {k, u, std::clamp(length - u - 1, 0, kHintMoves)};
        }
    }
    return match;
}

void CTackloEngine::Px_MergeInSolutionToHistory(TEngOrUi side, TMatch match) {
    Px_RepositionGame(side, 0);
    const int solutionLength = mainSolutionLength(m_gameState);
    if (match.m_historyIndex < 0) {
        const int count = std::clamp(std::min(match.m_count, solutionLength), 0, kMaxHistory);
        std::copy(m_gameState.m_mainSolution, m_gameState.m_mainSolution + count, m_gameState.m_history);
        m_gameState.m_historyLength = count;
    } else {
        const int kept = std::min(match.m_historyIndex + 1, historyLength(m_gameState));
        m_gameState.m_historyLength = kept;
        Px_RepositionGame(side, kept);
        for (int i = 0; i < match.m_count; ++i) {
            const int next = match.m_solutionIndex + i;
            if (next < 0 || next >= solutionLength || !appendMoveReaching(*this, side, m_gameState.m_mainSolution[next])) {
                break;
            }
        }
    }
    Px_RepositionGame(side, m_gameState.m_historyLength);
}

// Answers how many moves were appended rather than how many were planned: the play screen
// replays that many entries from the end of the history, and a short solution or a merge that
// stopped early must not make it replay the player's own moves or index before the history.
int CTackloEngine::Px_MergeWithSolution(TEngOrUi side) {
    m_gameState.m_historyLength = std::clamp(m_gameState.m_historyPosition, 0, historyLength(m_gameState));
    Px_ChooseBestSolutionMatch(side);
    const TMatch match = Px_FindLastMatchedPointInSolution(side);
    const int kept = match.m_historyIndex < 0 ? 0 : std::min(match.m_historyIndex + 1, m_gameState.m_historyLength);
    Px_MergeInSolutionToHistory(side, match);
    return m_gameState.m_historyLength - kept;
}
