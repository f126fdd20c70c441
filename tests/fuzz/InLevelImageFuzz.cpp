// Fuzz target: an in-level file image read the way the game resumes a puzzle. The image check
// decides whether it may be used; a usable image of the puzzle set up is put into the engine,
// its history checked move by move, replayed, and then played on for a few moves and taken
// back. Nothing may read or write outside the engine's tables, and the position after the
// replay must be the one the history leads to.
#include "FuzzTarget.h"

#include "engine/TackloEngine.h"

#include <cstring>
#include <memory>

namespace {

constexpr TEngOrUi kUser = EUserSide;
constexpr int kPuzzle = 7;

unsigned char* bytesOf(CGameState& state) { return static_cast<unsigned char*>(static_cast<void*>(&state)); }

void startPuzzle() {
    CNewGameSettings settings;
    settings.seed = 12345;
    settings.puzzleNumber = kPuzzle;
    settings.genre = EPuzzleSetLevels;
    settings.difficulty = 1;
    settings.level = kPuzzle;
    if (!TBengine.Px_InitialiseNewGame(kUser, &settings)) fuzz::broken("the puzzle does not start");
}

// The engine right after the puzzle was set up, to go back to before every input.
struct FreshStart {
    std::unique_ptr<CGameState> live = std::make_unique<CGameState>();
    CGameStateSave saved;
    FreshStart() {
        startPuzzle();
        std::memcpy(bytesOf(*live), bytesOf(TBengine.m_gameState), sizeof(CGameState));
        saved = TBengine.m_savedState;
    }
    void restore() const {
        std::memcpy(bytesOf(TBengine.m_gameState), bytesOf(*live), sizeof(CGameState));
        TBengine.m_savedState = saved;
    }
};

const FreshStart& fresh() {
    static const FreshStart s_fresh;
    return s_fresh;
}

// The game takes an image only for the puzzle it has just set up.
bool isSamePuzzle(const CGameStateSave& image, const CGameStateSave& start) {
    return image.m_puzzleNumber == start.m_puzzleNumber && image.m_genre == start.m_genre &&
           image.m_width == start.m_width && image.m_height == start.m_height &&
           std::memcmp(image.m_board, start.m_board, sizeof image.m_board) == 0 &&
           std::memcmp(image.m_startBoard, start.m_startBoard, sizeof image.m_startBoard) == 0 &&
           std::memcmp(image.m_target, start.m_target, sizeof image.m_target) == 0 &&
           std::memcmp(image.m_tackloAtLoad, start.m_tackloAtLoad, sizeof image.m_tackloAtLoad) == 0;
}

bool historyIsLegal() {
    const int length = TBengine.m_gameState.m_historyLength;
    for (int i = 0; i < length; ++i) {
        CGameSpecificMove move = TBengine.m_gameState.m_history[i];
        if (!TBengine.Px_IsMoveLegal(kUser, move)) return false;
        TBengine.Px_RepositionGame(kUser, i + 1);
    }
    return true;
}

// The image a save makes: the saved start, then the history as played, at index 0.
std::vector<std::uint8_t> saveImage() {
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), bytesOf(TBengine.m_gameState), kSaveImageBytes);
    static_cast<CGameStateSave&>(*image) = TBengine.m_savedState;
    image->m_historyPosition = 0;
    const unsigned char* bytes = bytesOf(*image);
    return {bytes, bytes + kSaveImageBytes};
}

void playMoves(const std::uint8_t* choices, int count) {
    for (int i = 0; i < count; ++i) {
        CGameSpecificMove* list = nullptr;
        const int n = TBengine.Px_GenerateMoves(kUser, &list);
        fuzz::check(n >= 0 && n <= kMoveListCapacity, "the move count fits the move list");
        if (n == 0 || TBengine.Px_TestGameState(kUser) == 2) return;
        CGameSpecificMove move = list[choices[i] % n];
        fuzz::check(TBengine.Px_IsMoveLegal(kUser, move), "a generated move is legal");
        TBengine.Px_AddMoveToHistory(kUser, move, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FreshStart& start = fresh();
    start.restore();
    if (size != static_cast<std::size_t>(kSaveImageBytes)) return 0;
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), data, kSaveImageBytes);
    if (!image->IsSaveImageUsable() || !isSamePuzzle(*image, TBengine.m_savedState)) return 0;

    std::memcpy(bytesOf(TBengine.m_gameState), data, kSaveImageBytes);
    TBengine.Px_RefreshSavedGameStateSave(kUser);
    if (!historyIsLegal()) return 0;
    TBengine.Px_RepositionGame(kUser, 0);
    TBengine.Px_RepositionGame(kUser, TBengine.m_gameState.m_historyLength);
    const int length = TBengine.m_gameState.m_historyLength;
    fuzz::check(TBengine.m_gameState.m_historyPosition == length, "the replay ends at the end of the history");

    // Resumed: a save now gives back the image, whatever the live position.
    fuzz::check(saveImage() == std::vector<std::uint8_t>(data, data + kSaveImageBytes),
                "a resumed puzzle saves the image it was resumed from");

    playMoves(data + 64, 6);
    TBengine.Px_RepositionGame(kUser, length / 2);
    playMoves(data + 128, 3);
    TBengine.Px_RepositionGame(kUser, 0);
    return 0;
}

bool makeFuzzSeeds(const std::string& dir) {
    fresh().restore();
    bool ok = true;
    std::uint8_t choices[256];
    for (int i = 0; i < 256; ++i) choices[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (int moves : {0, 1, 5, 20, 60}) {
        fresh().restore();
        for (int played = 0; played < moves; played += 5) playMoves(choices + played % 200, 5);
        if (moves >= 20) TBengine.Px_RepositionGame(kUser, TBengine.m_gameState.m_historyPosition - 3);
        ok = fuzz::writeSeed(dir, "moves-" + std::to_string(moves), saveImage()) && ok;
    }
    fresh().restore();
    return ok;
}
