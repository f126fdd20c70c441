// The puzzle loader: decodes one puzzle of a catalogue table into the live state, turns it
// upright, replays its stored solutions to learn their lengths, keys and shapes, and hides the
// gem and creatures.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "engine/TackloEngine.h"

namespace {

constexpr unsigned char kRowEnd = ' ';
constexpr unsigned char kSectionEnd = 0x22;
constexpr unsigned char kSolutionStart = '#';
constexpr unsigned char kPuzzleEnd = '!';
constexpr unsigned char kTableEnd = '$';
constexpr unsigned char kTackloOffset = 100;
constexpr int kMaxSide = 11;  // rows and columns 1..11 fit the 13 x 13 grid
constexpr int kTargetPiece = 1;
constexpr int kTutorialGem = 4;
constexpr int kTutorialCreature = 5;

// Walks a table's bytes; reading past the end yields the table-end byte, so a table that lacks
// its final "$" stops the loader instead of running off the array.
class CTableReader {
public:
    explicit CTableReader(const TPuzzleTable& table) : m_bytes(table.m_bytes), m_size(table.m_size) {}

    [[nodiscard]] unsigned char peek() const { return m_pos < m_size ? m_bytes[m_pos] : kTableEnd; }
    unsigned char next() {
        const unsigned char b = peek();
        if (m_pos < m_size) {
            ++m_pos;
        }
        return b;
    }

private:
    const unsigned char* m_bytes;
    int m_size;
    int m_pos = 0;
};

// Skips puzzleNumber - 1 puzzles. False when the table ends first.
bool seekPuzzle(CTableReader& reader, int puzzleNumber) {
    for (int skipped = 0; skipped < puzzleNumber - 1;) {
        const unsigned char b = reader.next();
        if (b == kTableEnd) {
            return false;
        }
        if (b == kPuzzleEnd) {
            ++skipped;
        }
    }
    return reader.peek() != kTableEnd;
}

// A letter byte names a tacklo piece; both of its flags are set.
unsigned char decodePiece(CGameState& state, unsigned char b) {
    if (b <= kTackloOffset) {
        return b;
    }
    const unsigned char piece = static_cast<unsigned char>(b - kTackloOffset);
    state.m_tacklo[piece] = 1;
    state.m_tackloAtLoad[piece] = 1;
    return piece;
}

bool pieceByteValid(unsigned char b) {
    return b <= kMaxPieces || (b > kTackloOffset && b <= kTackloOffset + kMaxPieces);
}

// Reads the board rows up to the section end; sets width, height and the highest piece.
bool readBoard(CGameState& state, CTableReader& reader) {
    int row = 1;
    int column = 1;
    for (unsigned char b = reader.next(); b != kSectionEnd; b = reader.next()) {
        if (b == kRowEnd) {
            state.m_width = column - 1;
            ++row;
            column = 1;
            continue;
        }
        if (b == kTableEnd || !pieceByteValid(b) || row > kMaxSide || column > kMaxSide) {
            return false;
        }
        const unsigned char piece = decodePiece(state, b);
        state.m_board[row * kGridStride + column] = piece;
        state.m_highestPiece = std::max(state.m_highestPiece, piece);
        ++column;
    }
    state.m_height = row - 1;
    return true;
}

void addTargetCell(CGameState& state, unsigned char piece, int cell) {
    if (state.m_targetCount < kMaxTargetCells) {
        state.m_targetCells[state.m_targetCount++] = {piece, {0, 0, 0}, cell};
    }
}

bool readTarget(CGameState& state, CTableReader& reader) {
    int row = 1;
    int column = 1;
    for (unsigned char b = reader.next(); b != kSectionEnd; b = reader.next()) {
        if (b == kCellOutside) {
            continue;
        }
        if (b == kRowEnd) {
            ++row;
            column = 1;
            continue;
        }
        if (b == kTableEnd || row > kMaxSide || column > kMaxSide || (b != kTargetFree && !pieceByteValid(b))) {
            return false;
        }
        const int cell = row * kGridStride + column;
        if (b == kTargetFree) {
            state.m_target[cell] = b;
        } else {
            const unsigned char piece = decodePiece(state, b);
            state.m_target[cell] = piece;
            addTargetCell(state, piece, cell);
        }
        ++column;
    }
    return true;
}

// Stands a landscape board upright: shift it to the bottom of a W x W square, then reflect the
// square across its anti-diagonal. The catalogue's boards are never taller than wide.
bool turnUpright(CGameState& state) {
    const int w = state.m_width;
    const int h = state.m_height;
    if (w < h) {
        return false;
    }
    const int shift = w - h;
    for (int r = h; r >= 1; --r) {
        for (int c = 1; c <= w; ++c) {
            state.m_board[(r + shift) * kGridStride + c] = state.m_board[r * kGridStride + c];
            state.m_target[(r + shift) * kGridStride + c] = state.m_target[r * kGridStride + c];
        }
    }
    for (int r = 1; r <= shift; ++r) {
        for (int c = 1; c <= w; ++c) {
            state.m_board[r * kGridStride + c] = kCellOutside;
            state.m_target[r * kGridStride + c] = kTargetFree;
        }
    }
    std::uint8_t board[kGridBytes];
    std::uint8_t target[kGridBytes];
    std::memcpy(board, state.m_board, sizeof board);
    std::memcpy(target, state.m_target, sizeof target);
    for (int r = 1; r <= w; ++r) {
        for (int c = 1; c <= w; ++c) {
            const int to = (w + 1 - c) * kGridStride + (w + 1 - r);
            state.m_board[to] = board[r * kGridStride + c];
            state.m_target[to] = target[r * kGridStride + c];
        }
    }
    state.m_width = h;
    state.m_height = w;
    state.m_targetCount = 0;
    for (int r = 1; r <= w; ++r) {
        for (int c = 1; c <= w; ++c) {
            if (state.m_target[r * kGridStride + c] == kTargetPiece) {
                addTargetCell(state, kTargetPiece, r * kGridStride + c);
            }
        }
    }
    return true;
}

// Direction bytes: down, up, left, right; turned with the board when it stands upright.
signed char deltaFor(unsigned char direction, bool upright) {
    static constexpr signed char kLandscape[4] = {kGridStride, -kGridStride, -1, 1};
    static constexpr signed char kUpright[4] = {-1, 1, kGridStride, -kGridStride};
    if (direction < 0x1b || direction > 0x1e) {
        return 0;
    }
    return (upright ? kUpright : kLandscape)[direction - 0x1b];
}

// Empties the state for a new puzzle. Nothing of the previous puzzle is kept, so scratch and
// padding bytes of a later save are zero rather than left over.
void resetForPuzzle(CGameState& state) {
    std::memset(static_cast<void*>(static_cast<CGameStateSave*>(&state)), 0, sizeof(CGameStateSave));
    for (int p = 0; p < kPieceSlots; ++p) {
        state.m_groupMap[p] = static_cast<std::uint8_t>(p);
    }
    std::memset(state.m_board, kCellOutside, sizeof state.m_board);
    std::memset(state.m_startBoard, kCellOutside, sizeof state.m_startBoard);
    std::memset(state.m_target, kCellOutside, sizeof state.m_target);
    state.m_highestPiece = 1;
}

void copySettings(CGameState& state, const CNewGameSettings& settings) {
    state.m_puzzleNumber = settings.puzzleNumber;
    state.m_genre = settings.genre;
    state.m_difficulty = settings.difficulty;
    state.m_level = settings.level;
    state.m_colourCount = settings.colourCount;
    std::copy(std::begin(settings.reserved), std::end(settings.reserved), state.m_reserved);
    state.m_playback = settings.playback;
    state.m_portrait = settings.portrait;
}

// ---------------------------------------------------------------------------------------------
// Gem and creature placement.

// The plain pieces (not tacklo, not the target) in record order.
struct TPlainPieces {
    std::uint8_t m_key[kShapeSlots];
    int m_count = 0;
};

TPlainPieces plainPieces(const CGameState& state) {
    TPlainPieces plain;
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        const TShapeLocation& r = state.m_shapes[i];
        if (state.m_tacklo[r.m_key] == 0 && r.m_key != kTargetPiece) {
            plain.m_key[plain.m_count++] = r.m_key;
        }
    }
    return plain;
}

// Walks down the plain pieces while the draws come up even.
int choosePlain(CFRandom& random, int plainCount) {
    int j = 0;
    std::uint32_t v = random.Ra_GenNextRandomNumber();
    while ((v & 1u) == 0 && j < plainCount - 1) {
        ++j;
        v = random.Ra_GenNextRandomNumber();
    }
    return j;
}

class CPlacer {
public:
    explicit CPlacer(CGameState& state)
        : m_state(state), m_plain(plainPieces(state)), m_r1(static_cast<std::uint32_t>(state.m_puzzleNumber) * 120u) {}

    void run() {
        decideGem();
        if (m_hasGem) {
            placeGem();
        }
        CFRandom r2(m_state.m_random.seed());
        m_r1.Ra_GenNextRandomNumber();
        for (int slot = 1; slot <= 2; ++slot) {
            if (slot < m_plain.m_count || !m_hasGem) {
                placeCreature(slot, r2);
            }
        }
    }

private:
    void decideGem() {
        if (m_state.m_difficulty == 5) {
            m_hasGem = m_plain.m_count >= 1;
            return;
        }
        const int d = m_r1.Ra_GenRandomNumber(m_state.m_difficulty == 4 ? 5 : 6);
        m_hasGem = m_plain.m_count >= 1 && (d == 0 || m_state.m_level % 7 == 0);
    }

    void placeGem() {
        static constexpr int kGemKinds[16] = {3, 3, 3, 3, 3, 3, 4, 4, 2, 4, 2, 4, 2, 3, 1, 1};
        const std::uint8_t key = m_plain.m_key[choosePlain(m_r1, m_plain.m_count)];
        m_pieceChosen = true;
        int column = 0;
        int row = 0;
        do {
            column = m_r1.Ra_GenRandomNumber(m_state.m_width) + 1;
            row = m_r1.Ra_GenRandomNumber(m_state.m_height) + 1;
        } while (m_state.KeyAt(row * kGridStride + column) != key);
        m_r1.Ra_GenRandomNumber(4);
        m_state.m_gemColumn = column;
        m_state.m_gemRow = row;
        m_state.m_gemKind = kGemKinds[m_r1.Ra_GenRandomNumber(16)];
    }

    void placeCreature(int slot, CFRandom& r2) {
        if (m_r1.Ra_GenRandomNumber(m_hasGem ? slot + 3 : 2) != 0) {
            m_r1.Ra_GenRandomNumber(1);
            return;
        }
        int j = choosePlain(m_r1, m_plain.m_count);
        if (j == 0 && m_pieceChosen) {
            j = 1;
        }
        if (j >= m_plain.m_count) {
            return;
        }
        m_pieceChosen = true;
        int column = 0;
        int row = 0;
        if (!findCell(slot, m_plain.m_key[j], r2, column, row)) {
            return;
        }
        std::int32_t& kind = slot == 1 ? m_state.m_creatureAKind : m_state.m_creatureBKind;
        (slot == 1 ? m_state.m_creatureAColumn : m_state.m_creatureBColumn) = column;
        (slot == 1 ? m_state.m_creatureARow : m_state.m_creatureBRow) = row;
        if (slot == 2 && m_state.m_creatureAKind != 0) {
            // The second creature is always the partner of the first, and the mole comes alone.
            kind = m_state.m_creatureAKind == 5 ? 6 : m_state.m_creatureAKind == 6 ? 5 : 0;
            return;
        }
        static constexpr int kCreatureKinds[6] = {5, 7, 6, 7, 5, 6};
        kind = kCreatureKinds[m_r1.Ra_GenRandomNumber(6)];
    }

    bool findCell(int slot, std::uint8_t key, CFRandom& r2, int& column, int& row) const {
        for (int tries = 0; tries < 1000; ++tries) {
            column = r2.Ra_GenRandomNumber(m_state.m_width) + 1;
            row = r2.Ra_GenRandomNumber(m_state.m_height) + 1;
            const bool onCreatureA = column == m_state.m_creatureAColumn && row == m_state.m_creatureARow;
            if (m_state.KeyAt(row * kGridStride + column) == key && !(slot == 2 && onCreatureA)) {
                return true;
            }
        }
        return false;
    }

    CGameState& m_state;
    TPlainPieces m_plain;
    CFRandom m_r1;
    bool m_hasGem = false;
    bool m_pieceChosen = false;
};

void placeGemAndCreatures(CGameState& state) {
    state.m_gemColumn = state.m_gemRow = 1;
    state.m_gemKind = 0;
    state.m_creatureAKind = 0;
    state.m_creatureAColumn = state.m_creatureARow = 1;
    state.m_creatureBKind = 0;
    state.m_creatureBColumn = state.m_creatureBRow = 1;
    if (state.m_genre != EPuzzleSetTutorial) {
        CPlacer(state).run();
    } else if (state.m_puzzleNumber == kTutorialGem) {
        state.m_gemKind = 3;
        state.m_gemColumn = state.m_gemRow = 3;
    } else if (state.m_puzzleNumber == kTutorialCreature) {
        state.m_creatureAKind = 7;
        state.m_creatureAColumn = state.m_creatureARow = 3;
    }
}

void copyPlacement(const CGameStateSave& from, CGameStateSave& to) {
    to.m_gemColumn = from.m_gemColumn;
    to.m_gemRow = from.m_gemRow;
    to.m_gemKind = from.m_gemKind;
    to.m_creatureAKind = from.m_creatureAKind;
    to.m_creatureAColumn = from.m_creatureAColumn;
    to.m_creatureARow = from.m_creatureARow;
    to.m_creatureBKind = from.m_creatureBKind;
    to.m_creatureBColumn = from.m_creatureBColumn;
    to.m_creatureBRow = from.m_creatureBRow;
    to.m_difficulty = from.m_difficulty;
    to.m_targetMoveCount = from.m_targetMoveCount;
}

// ---------------------------------------------------------------------------------------------
// Solution replay.

// The generated move with the stored piece and delta, so that its join flag is right; a move
// that matches none is kept as read.
CGameSpecificMove legalVersion(CTackloEngine& engine, TEngOrUi side, CGameSpecificMove move) {
    CGameSpecificMove* list = nullptr;
    const int count = engine.Px_GenerateMoves(side, &list);
    for (int i = 0; i < count; ++i) {
        if (list[i].m_key == move.m_key && list[i].m_delta == move.m_delta) {
            return list[i];
        }
    }
    return move;
}

// Replays one stored solution from the start and leaves its moves in the history; returns the
// number of moves read.
int replaySolution(CTackloEngine& engine, TEngOrUi side, CTableReader& reader) {
    CGameState& state = engine.m_gameState;
    const bool upright = state.m_portrait == 1;
    int length = 0;
    while (reader.peek() != kSolutionStart && reader.peek() != kPuzzleEnd && reader.peek() != kTableEnd) {
        const unsigned char piece = reader.next();
        const unsigned char direction = reader.next();
        CGameSpecificMove move = legalVersion(engine, side, CGameSpecificMove(piece, deltaFor(direction, upright)));
        engine.Px_AddMoveToHistory(side, move, 2);
        ++length;
    }
    return std::min(length, state.m_historyLength);
}

// The shapes that joined groups have at the end of a stored solution are "known": forming them
// in play is nothing to remark on.
void markKnownShapes(CTackloEngine& engine) {
    CGameState& state = engine.m_gameState;
    state.ReClassifyShapesOnBoard(0);
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        const TShapeLocation& r = state.m_shapes[i];
        if (state.m_tackloAtLoad[r.m_key] == 1 && state.m_tacklo[r.m_key] == 0) {
            state.m_knownSolutionShape[r.m_shape] = 1;
            engine.m_savedState.m_knownSolutionShape[r.m_shape] = 1;
        }
    }
}

void storeSolution(CTackloEngine& engine, int length, bool first) {
    CGameState& state = engine.m_gameState;
    const int kept = std::min(length, kMaxSolutionMoves);
    for (CGameStateSave* target : {static_cast<CGameStateSave*>(&state), &engine.m_savedState}) {
        if (first) {
            std::copy_n(state.m_history, kept, target->m_mainSolution);
            target->m_mainSolutionLength = kept;
        }
        if (state.m_solutionCount < kMaxSolutions) {
            std::copy_n(state.m_history, kept, target->m_solutions[state.m_solutionCount]);
            target->m_solutionLength[state.m_solutionCount] = kept;
        }
    }
    if (state.m_solutionCount < kMaxSolutions) {
        engine.m_savedState.m_solutionCount = ++state.m_solutionCount;
    }
}

// Replays every stored solution; a demonstration stops at random after each one, so that it
// shows its first solution half of the time, the second a quarter, and so on.
void readSolutions(CTackloEngine& engine, TEngOrUi side, CTableReader& reader) {
    CGameState& state = engine.m_gameState;
    const bool demo = state.m_genre == EPuzzleSetDemo;
    bool first = true;
    while (reader.peek() == kSolutionStart) {
        reader.next();
        const int length = replaySolution(engine, side, reader);
        markKnownShapes(engine);
        // Going back to the start also rewinds the state's generator; a demonstration's coin
        // would then land the same way after every solution, so its generator runs on.
        const CFRandom running = state.m_random;
        engine.Px_RepositionGame(side, 0);
        if (demo) {
            state.m_random = running;
        }
        storeSolution(engine, length, first);
        first = false;
        if (demo && (state.m_random.Ra_GenNextRandomNumber() & 1u) == 0) {
            break;
        }
    }
}

void setHistoryByMode(CGameState& state) {
    if (state.m_playback == 0) {
        state.m_historyLength = 0;
    } else if (state.m_genre != EPuzzleSetDemo) {
        std::copy_n(state.m_mainSolution, state.m_mainSolutionLength, state.m_history);
        state.m_historyLength = state.m_mainSolutionLength;
    }
    state.m_historyPosition = 0;
}

}  // namespace

bool CTackloEngine::Px_InitialiseNewGameSpecific(TEngOrUi side, const CNewGameSettings* settings) {
    if (settings == nullptr) {
        const CNewGameSettings defaults;
        return Px_InitialiseNewGameSpecific(side, &defaults);
    }
    CGameState& state = m_gameState;
    resetForPuzzle(state);
    copySettings(state, *settings);
    if (settings->seed == 0) {
        return false;
    }
    state.m_random.Ra_SetRandomSeed(static_cast<std::uint32_t>(settings->seed));
    state.m_targetPiece = kTargetPiece;

    CTableReader reader(m_catalogue->table(settings->genre));
    if (!seekPuzzle(reader, std::max(settings->puzzleNumber, 1)) || !readBoard(state, reader) ||
        !readTarget(state, reader) || (state.m_portrait == 1 && !turnUpright(state))) {
        return false;
    }
    std::memcpy(state.m_startBoard, state.m_board, sizeof state.m_board);
    state.ReClassifyShapesOnBoard(0);
    std::copy(std::begin(state.m_shapeIndex), std::end(state.m_shapeIndex), state.m_initialShapeIndex);

    Px_RestoreGameState(side, nullptr, 1);
    readSolutions(*this, side, reader);
    state.m_targetMoveCount = state.m_solutionCount > 0 ? state.m_solutionLength[0] : 0;
    setHistoryByMode(state);
    Px_RestoreGameState(side, nullptr, state.m_playback == 0 ? 1 : 0);

    state.m_initialShapeCount = state.m_shapeCount;
    std::copy(std::begin(state.m_shapes), std::end(state.m_shapes), state.m_initialShapes);
    m_savedState.m_initialShapeCount = state.m_initialShapeCount;
    std::copy(std::begin(state.m_shapes), std::end(state.m_shapes), m_savedState.m_initialShapes);

    placeGemAndCreatures(state);
    copyPlacement(state, m_savedState);
    return true;
}
