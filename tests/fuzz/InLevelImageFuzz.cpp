// Fuzz target: an in-level file image read by the game's own restore. The image check decides
// whether it may be used; a usable image of the puzzle set up is put into the engine, its
// history checked move by move, replayed, and then played on for a few moves and taken back.
// Nothing may read or write outside the engine's tables, the replay must end at the end of the
// history, and a resumed puzzle's own save must resume to the same save.
#include "FuzzTarget.h"

#include "engine/TackloEngine.h"
#include "play/InLevelImage.h"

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

// Resumes from an image through the game's own restore; false when the game refuses it, which
// leaves the engine to be set back to the fresh start.
bool resume(const std::uint8_t* bytes, std::size_t size) {
    if (!restoreInLevelImage(bytes, size).empty()) return false;
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), bytes, kSaveImageBytes);
    fuzz::check(TBengine.m_gameState.m_historyPosition == image->m_historyLength,
                "the replay ends at the end of the loaded history");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FreshStart& start = fresh();
    start.restore();
    if (!resume(data, size)) return 0;
    const int length = TBengine.m_gameState.m_historyLength;

    // A resumed puzzle saved and resumed again is where it was, and saves the same bytes again.
    const std::vector<std::uint8_t> saved = inLevelImage();
    start.restore();
    fuzz::check(resume(saved.data(), saved.size()), "a resumed puzzle's own save is taken back");
    fuzz::check(TBengine.m_gameState.m_historyLength == length, "the history keeps its length");
    fuzz::check(inLevelImage() == saved, "a resumed puzzle's save, resumed, saves the same bytes");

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
        ok = fuzz::writeSeed(dir, "moves-" + std::to_string(moves), inLevelImage()) && ok;
    }
    fresh().restore();
    return ok;
}
