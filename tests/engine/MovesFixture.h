// Small puzzles drawn as text for the move, history, collapse and hint tests: they are turned
// into the catalogue's byte encoding and loaded into an engine of the test's own, so each test
// starts from a board a reader can see and no test leaks state into another.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/TackloEngine.h"

namespace moves_fixture {

// Board cells: '.' empty, '1'..'9' a plain piece, 'b'..'z' the tacklo piece 2..26.
// Target cells: '.' free, a digit the piece that must cover the cell.
// Solutions: tokens such as "3U4" (piece 3 up four times) or "2R" (once); U, D, L, R.
struct TPuzzleText {
    std::vector<std::string> m_board;
    std::vector<std::string> m_target;
    std::vector<std::string> m_solutions;
};

inline int deltaOf(char direction) {
    switch (direction) {
    case 'L':
        return -1;
    case 'R':
        return 1;
    case 'U':
        return -kGridStride;
    default:
        return kGridStride;
    }
}

// Direction bytes as stored for a board that is not turned upright.
inline unsigned char directionByte(char direction) {
    switch (direction) {
    case 'D':
        return 0x1b;
    case 'U':
        return 0x1c;
    case 'L':
        return 0x1d;
    default:
        return 0x1e;
    }
}

inline unsigned char boardByte(char c) {
    if (c >= '1' && c <= '9') {
        return static_cast<unsigned char>(c - '0');
    }
    if (c >= 'b' && c <= 'z') {
        return static_cast<unsigned char>(100 + (c - 'a' + 1));
    }
    return 0;
}

struct TStep {
    int m_piece;
    char m_direction;
};

// Expands "3U4 2R" into single steps.
inline std::vector<TStep> steps(const std::string& text) {
    std::vector<TStep> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const int piece = text[i] - '0';
        const char direction = text[i + 1];
        i += 2;
        int times = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            times = times * 10 + (text[i++] - '0');
        }
        out.insert(out.end(), times == 0 ? 1 : times, TStep{piece, direction});
    }
    return out;
}

inline std::vector<unsigned char> encodeTable(const std::vector<TPuzzleText>& puzzles) {
    std::vector<unsigned char> bytes;
    for (const TPuzzleText& puzzle : puzzles) {
        for (const std::string& row : puzzle.m_board) {
            for (char c : row) {
                bytes.push_back(boardByte(c));
            }
            bytes.push_back(' ');
        }
        bytes.push_back(0x22);
        for (const std::string& row : puzzle.m_target) {
            for (char c : row) {
                bytes.push_back(c == '.' ? '%' : boardByte(c));
            }
            bytes.push_back(' ');
        }
        bytes.push_back(0x22);
        for (const std::string& solution : puzzle.m_solutions) {
            bytes.push_back('#');
            for (const TStep& step : steps(solution)) {
                bytes.push_back(static_cast<unsigned char>(step.m_piece));
                bytes.push_back(directionByte(step.m_direction));
            }
        }
        bytes.push_back('!');
    }
    bytes.push_back('$');
    return bytes;
}

// An engine loaded from fixture puzzles (the level table; demo and tutorial tables empty).
class TestEngine {
public:
    explicit TestEngine(const std::vector<TPuzzleText>& puzzles)
        : m_bytes(encodeTable(puzzles)), m_engine(std::make_unique<CTackloEngine>()) {
        static const unsigned char s_empty[] = {'$'};
        m_catalogue = {{m_bytes.data(), static_cast<int>(m_bytes.size())},
                       {s_empty, 1},
                       {s_empty, 1},
                       nullptr,
                       0};
        m_engine->setCatalogue(m_catalogue);
    }

    CTackloEngine& operator*() { return *m_engine; }
    CTackloEngine* operator->() { return m_engine.get(); }
    CGameState& state() { return m_engine->m_gameState; }

    // Loads puzzle n upright = false, so the board stands as drawn.
    bool load(int puzzleNumber, int playback = 0) {
        CNewGameSettings settings;
        settings.seed = 20260101;
        settings.puzzleNumber = puzzleNumber;
        settings.playback = playback;
        settings.portrait = 0;
        return m_engine->Px_InitialiseNewGame(EUserSide, &settings);
    }

    // The live board as rows of keys ('.' empty, '1'..'9', 'a'.. for 10 and up).
    std::vector<std::string> board() {
        const CGameState& s = state();
        std::vector<std::string> rows;
        for (int row = 1; row <= s.m_height; ++row) {
            std::string text;
            for (int column = 1; column <= s.m_width; ++column) {
                const int key = s.KeyAt(row * kGridStride + column);
                text += key == 0 ? '.' : key < 10 ? static_cast<char>('0' + key) : static_cast<char>('a' + key - 10);
            }
            rows.push_back(text);
        }
        return rows;
    }

    // The move as the play screen builds it, filled in by the legality check; false if illegal.
    bool legal(int key, char direction, CGameSpecificMove& move) {
        move = CGameSpecificMove(static_cast<unsigned char>(key), static_cast<signed char>(deltaOf(direction)));
        return m_engine->Px_IsMoveLegal(EUserSide, move);
    }

    // A player's move: legality, recording, collapse. False (nothing recorded) when illegal.
    bool play(int key, char direction) {
        CGameSpecificMove move;
        if (!legal(key, direction, move)) {
            return false;
        }
        const bool added = m_engine->Px_AddMoveToHistory(EUserSide, move, 0);
        m_engine->Px_CollapseMoveHistory(EUserSide);
        return added;
    }

    // Records every step of a path without collapsing; false at the first illegal step.
    bool record(const std::string& path) {
        for (const TStep& step : steps(path)) {
            CGameSpecificMove move;
            if (!legal(step.m_piece, step.m_direction, move) || !m_engine->Px_AddMoveToHistory(EUserSide, move, 0)) {
                return false;
            }
        }
        return true;
    }

    // Plays a path as the player does, with a collapse after every move.
    bool playPath(const std::string& path) {
        for (const TStep& step : steps(path)) {
            if (!play(step.m_piece, step.m_direction)) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::uint32_t> historyKeys() {
        std::vector<std::uint32_t> keys;
        for (int i = 0; i < state().m_historyLength; ++i) {
            keys.push_back(state().m_history[i].m_positionKey);
        }
        return keys;
    }

    std::uint32_t key() { return state().m_positionKey[0]; }

private:
    std::vector<unsigned char> m_bytes;
    TPuzzleCatalogue m_catalogue{};
    std::unique_ptr<CTackloEngine> m_engine;
};

// Everything a replay must rebuild: the start part of the live state and the displacements
// (the history itself is compared by the tests that need it).
template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Everything a replay must rebuild: the board and its groups, the flags, the live shape records
// with their colours, the generator, the position key and the displacements. Shape slots past
// the count are left over from earlier boards and are not compared.
inline bool samePosition(const CGameState& a, const CGameState& b) {
    if (a.m_shapeCount != b.m_shapeCount || a.m_shapeCount < 0 || a.m_shapeCount >= kShapeSlots) {
        return false;
    }
    for (int i = 1; i <= a.m_shapeCount; ++i) {
        if (!sameBytes(a.m_shapes[i], b.m_shapes[i])) {
            return false;
        }
    }
    return sameBytes(a.m_board, b.m_board) && sameBytes(a.m_tacklo, b.m_tacklo) &&
           sameBytes(a.m_tackloPrevious, b.m_tackloPrevious) && sameBytes(a.m_groupMap, b.m_groupMap) &&
           sameBytes(a.m_shapeIndex, b.m_shapeIndex) && a.m_random.seed() == b.m_random.seed() &&
           sameBytes(a.m_positionKey, b.m_positionKey) && sameBytes(a.m_displacement, b.m_displacement) &&
           a.m_historyPosition == b.m_historyPosition;
}

// The keys and deltas of the history entries, for readable comparisons.
inline std::vector<std::pair<int, int>> entries(const CGameState& s) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < s.m_historyLength; ++i) {
        out.emplace_back(s.m_history[i].m_key, s.m_history[i].m_delta);
    }
    return out;
}

// Tacklo pieces 2, 3 and 4 on one row, tacklo 5 under the gap between 2 and 3, plain 6 below.
inline TPuzzleText joinsPuzzle() {
    return {{"11...", "11...", "b.c.d", ".e...", "6...."},
            {"...11", "...11", ".....", ".....", "....."},
            {}};
}

// Pieces 1, 2 and 3 on an open board, with two stored solutions of thirty moves that differ
// in their first seven moves only and never pass a position twice.
inline TPuzzleText openPuzzle() {
    return {{"11...", "11...", ".....", ".....", "2...3"},
            {".....", ".....", ".....", "..11.", "..11."},
            {"3U4 2R3 1D2 1R2 1U2 2L3 2U4 3D4 1D2 2R3 1D1", "2R3 3U4 1D2 1R2 1U2 2L3 2U4 3D4 1D2 2R3 1D1"}};
}

}  // namespace moves_fixture
