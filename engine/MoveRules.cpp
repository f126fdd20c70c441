// How groups move on the board: move generation and legality, playing a move with its tacklo
// joins and position key, the solved test and the slide count a drag is bounded by.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/TackloEngine.h"

namespace {

constexpr int kDirectionCount = 4;
// Generation order of the directions: left, right, down, up.
constexpr int kDirections[kDirectionCount] = {-1, 1, kGridStride, -kGridStride};
constexpr int kGridCells = kGridStride * kGridStride;
constexpr int kMaxSide = kGridStride - 2;  // rows and columns 1..11
constexpr int kMaxAreaCells = kMaxSide * kMaxSide;
constexpr int kLostAfterMoves = 2000;
constexpr int kMaxSlide = 10;  // the longest slide a drag is offered

// The playing area as far as the grid can hold it. A state read back from a file may carry any
// size, and every scan below must stay inside the 13 x 13 grid.
struct TArea {
    int m_width;
    int m_height;
};

TArea playingArea(const CGameStateSave& state) {
    return {std::clamp(state.m_width, 0, kMaxSide), std::clamp(state.m_height, 0, kMaxSide)};
}

int highestPiece(const CGameStateSave& state) {
    return std::min<int>(state.m_highestPiece, kMaxPieces);
}

bool isPiece(int byte) {
    return byte >= 1 && byte <= kMaxPieces;
}

bool insideGrid(int cell) {
    return cell >= 0 && cell < kGridCells;
}

// Rows of the key tables are initial shape indices (0..229), keys and the tacklo row, and a
// displacement can be negative: for row 0 that would point before the table. Reducing the flat
// index into the table leaves every lookup that was inside it unchanged and gives the others a
// fixed entry, so keys stay deterministic.
std::uint32_t keyEntry(const std::uint32_t* table, std::int64_t row, int displacement) {
    std::int64_t flat = (row * kKeyTableColumns + displacement) % kKeyTableEntries;
    if (flat < 0) {
        flat += kKeyTableEntries;
    }
    return table[flat];
}

// The cells of every key in row order, gathered in one pass over the board.
struct TGroupCells {
    std::uint8_t m_cells[kKeySlots][kMaxAreaCells];
    int m_count[kKeySlots];
};

void gatherGroups(const CGameStateSave& state, TGroupCells& groups) {
    std::fill(std::begin(groups.m_count), std::end(groups.m_count), 0);
    const TArea area = playingArea(state);
    for (int row = 1; row <= area.m_height; ++row) {
        for (int column = 1; column <= area.m_width; ++column) {
            const int cell = row * kGridStride + column;
            const int byte = state.m_board[cell];
            if (!isPiece(byte)) {
                continue;
            }
            const int key = state.m_groupMap[byte];
            if (key >= 1 && key < kKeySlots) {
                groups.m_cells[key][groups.m_count[key]++] = static_cast<std::uint8_t>(cell);
            }
        }
    }
}

// A group can step into a cell that is empty or already its own.
bool isFreeFor(const CGameStateSave& state, int cell, int key) {
    const int byte = state.m_board[cell];
    return byte == kCellEmpty || (isPiece(byte) && state.m_groupMap[byte] == key);
}

bool isDirectionFree(const CGameStateSave& state, const std::uint8_t* cells, int count, int key, int delta) {
    for (int i = 0; i < count; ++i) {
        if (!isFreeFor(state, cells[i] + delta, key)) {
            return false;
        }
    }
    return true;
}

// Whether some cell the group moves into touches a piece that can still join. The group's own
// byte is excluded; a joined group never gets here because its key's flag is already clear.
bool movesNextToTacklo(const CGameStateSave& state, const std::uint8_t* cells, int count, int key, int delta) {
    for (int i = 0; i < count; ++i) {
        const int destination = cells[i] + delta;
        for (int around : kDirections) {
            const int cell = destination + around;
            const int byte = insideGrid(cell) ? state.m_board[cell] : kCellOutside;
            if (byte != key && isPiece(byte) && state.m_tacklo[byte] == 1) {
                return true;
            }
        }
    }
    return false;
}

int generateMoves(const CGameStateSave& state, CGameSpecificMove* list) {
    TGroupCells groups;
    gatherGroups(state, groups);
    int generated = 0;
    const int highest = highestPiece(state);
    for (int key = 1; key <= highest; ++key) {
        const int count = groups.m_count[key];
        const std::uint8_t* cells = groups.m_cells[key];
        for (int delta : kDirections) {
            if (count == 0 || !isDirectionFree(state, cells, count, key, delta)) {
                continue;
            }
            if (generated == kMoveListCapacity) {
                return generated;
            }
            CGameSpecificMove& move = list[generated++];
            move = CGameSpecificMove(static_cast<unsigned char>(key), static_cast<signed char>(delta));
            if (state.m_tacklo[key] != 0 && movesNextToTacklo(state, cells, count, key, delta)) {
                move.m_join = 1;
            }
        }
    }
    return generated;
}

const CGameSpecificMove* findMove(const CGameSpecificMove* list, int count, const CGameSpecificMove& move) {
    for (int i = 0; i < count; ++i) {
        if (list[i].m_key == move.m_key && list[i].m_delta == move.m_delta) {
            return &list[i];
        }
    }
    return nullptr;
}

void updatePositionKey(CGameState& state, const std::uint32_t* t1, const std::uint32_t* t2, int key, int delta) {
    std::uint32_t k1 = state.m_positionKey[0];
    std::uint32_t k2 = state.m_positionKey[1];
    const int highest = highestPiece(state);
    for (int piece = 1; piece <= highest; ++piece) {
        if (state.m_groupMap[piece] != key) {
            continue;
        }
        const int from = state.m_displacement[piece];
        const int to = from + delta;
        const std::int64_t shape = state.m_initialShapeIndex[piece];
        k1 ^= keyEntry(t1, shape, to) ^ keyEntry(t1, shape, from);
        k2 ^= keyEntry(t2, shape, to) ^ keyEntry(t2, shape, from);
        k1 ^= keyEntry(t1, key, to) ^ keyEntry(t1, key, from);
        if (state.m_tacklo[piece] != 0) {
            k1 ^= keyEntry(t1, kKeyTableTackloRow, to) ^ keyEntry(t1, kKeyTableTackloRow, from);
            k2 ^= keyEntry(t2, kKeyTableTackloRow, to) ^ keyEntry(t2, kKeyTableTackloRow, from);
        }
        state.m_displacement[piece] = to;
    }
    state.m_positionKey[0] = k1;
    state.m_positionKey[1] = k2;
}

// The tacklo pieces around a cell the mover has just entered join its group. They keep their
// own bytes and stay put during this move; from now on they map to the mover's key.
void joinAround(CGameStateSave& state, int destination, int key, bool* joined) {
    state.m_tacklo[key] = 0;
    for (int around : {1, kGridStride, -1, -kGridStride}) {
        const int cell = destination + around;
        if (!insideGrid(cell)) {
            continue;
        }
        const int byte = state.m_board[cell];
        if (isPiece(byte) && state.m_tacklo[byte] != 0) {
            state.m_tacklo[byte] = 0;
            state.m_groupMap[byte] = static_cast<std::uint8_t>(key);
            joined[byte] = true;
        }
    }
}

// Runs for every cell of the playing area on every replayed move, so it is kept inside the scan
// loops: as a call of its own it makes a 2,000-move replay a third slower.
[[gnu::always_inline]] inline void shiftCell(CGameStateSave& state, int cell, const CGameSpecificMove& move,
                                             bool* joined) {
    const int byte = state.m_board[cell];
    if (!isPiece(byte) || state.m_groupMap[byte] != move.m_key || joined[byte]) {
        return;
    }
    const int destination = cell + move.m_delta;
    if (!insideGrid(destination) || state.m_board[destination] != kCellEmpty) {
        return;
    }
    state.m_board[destination] = move.m_key;
    state.m_board[cell] = kCellEmpty;
    if (move.m_join != 0) {
        joinAround(state, destination, move.m_key, joined);
    }
}

// Leading cells go first (from the left and top when moving left or up, from the right and
// bottom otherwise), so every cell moves into a free cell or one its group has just left.
void shiftGroup(CGameStateSave& state, const CGameSpecificMove& move) {
    bool joined[kPieceSlots] = {};
    const TArea area = playingArea(state);
    if (move.m_delta < 0) {
        for (int column = 1; column <= area.m_width; ++column) {
            for (int row = 1; row <= area.m_height; ++row) {
                shiftCell(state, row * kGridStride + column, move, joined);
            }
        }
        return;
    }
    for (int column = area.m_width; column >= 1; --column) {
        for (int row = area.m_height; row >= 1; --row) {
            shiftCell(state, row * kGridStride + column, move, joined);
        }
    }
}

void playMove(CGameState& state, const std::uint32_t* t1, const std::uint32_t* t2, CGameSpecificMove& move,
              int mode) {
    // Read before the state changes: the move may be one of the state's own history entries.
    const CGameSpecificMove played = move;
    if (mode != 2) {
        std::copy(state.m_tacklo + 1, state.m_tacklo + kMaxPieces + 1, state.m_tackloPrevious + 1);
    }
    updatePositionKey(state, t1, t2, played.m_key, played.m_delta);
    move.m_positionKey = state.m_positionKey[0];
    shiftGroup(state, played);
    ++state.m_historyPosition;
    // A replay classifies only at its last move, which is played in mode 0; the shapes of the
    // positions in between are never seen.
    if (mode == 0) {
        state.ReClassifyShapesOnBoard(0);
    }
}

void resetDisplacements(CGameState& state) {
    std::fill(std::begin(state.m_displacement), std::end(state.m_displacement), 0);
}

}  // namespace

int CTackloEngine::Px_GenerateMoves(TEngOrUi side, CGameSpecificMove** list) {
    const int count = generateMoves(m_gameState, m_moveList);
    if (list != nullptr) {
        *list = m_moveList;
    }
    return count;
}

bool CTackloEngine::Px_IsMoveLegal(TEngOrUi side, CGameSpecificMove& move) {
    const int count = generateMoves(m_gameState, m_moveList);
    const CGameSpecificMove* legal = findMove(m_moveList, count, move);
    if (legal == nullptr) {
        return false;
    }
    move = *legal;
    return true;
}

void CTackloEngine::Px_PlayMove(TEngOrUi side, CGameSpecificMove& move, int mode) {
    playMoveOn(m_gameState, move, mode);
}

int CTackloEngine::Px_TestGameState(TEngOrUi side) {
    const int count = std::clamp(m_gameState.m_targetCount, 0, kMaxTargetCells);
    bool solved = true;
    for (int i = 0; i < count && solved; ++i) {
        const TTargetCell& target = m_gameState.m_targetCells[i];
        solved = insideGrid(target.m_cell) && m_gameState.m_board[target.m_cell] == target.m_piece;
    }
    if (solved) {
        return 2;
    }
    return m_gameState.m_historyPosition >= kLostAfterMoves ? 1 : 0;
}

void CTackloEngine::playMoveOn(CGameState& state, CGameSpecificMove& move, int mode) const {
    playMove(state, m_T1, m_T2, move, mode);
}

int CTackloEngine::Px_HowManyTimes(TEngOrUi side, CGameSpecificMove& move) {
    if (move.m_join != 0) {
        return 1;
    }
    // The trial slides run on a copy, so the live state is never touched.
    m_howManyState = m_gameState;
    int count = 0;
    while (count < kMaxSlide) {
        const int generated = generateMoves(m_howManyState, m_moveList);
        const CGameSpecificMove* legal = findMove(m_moveList, generated, move);
        if (legal == nullptr) {
            break;
        }
        ++count;
        if (legal->m_join != 0) {
            break;
        }
        CGameSpecificMove slide = *legal;
        playMoveOn(m_howManyState, slide, 2);
    }
    return count;
}

void CTackloEngine::Px_ResetOnRestore(TEngOrUi side) {
    resetDisplacements(m_gameState);
    m_gameState.ReClassifyShapesOnBoard(0);
}
