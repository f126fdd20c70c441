// The in-level save image: made from the engine in a copy, and checked move by move on the way
// back in.
#include "play/InLevelImage.h"

#include "engine/TackloEngine.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr TEngOrUi kUserSide = EUserSide;

unsigned char* bytesOf(CGameState& state) {
    return static_cast<unsigned char*>(static_cast<void*>(&state));
}

// Whether an image holds the puzzle the level has just set up: the same catalogue entry and the
// same start position. Colours and hidden-item placements are drawn afresh for every start and
// come from the image.
bool isSamePuzzle(const CGameStateSave& image, const CGameStateSave& start) {
    return image.m_puzzleNumber == start.m_puzzleNumber && image.m_genre == start.m_genre &&
           image.m_width == start.m_width && image.m_height == start.m_height &&
           std::memcmp(image.m_board, start.m_board, sizeof image.m_board) == 0 &&
           std::memcmp(image.m_startBoard, start.m_startBoard, sizeof image.m_startBoard) == 0 &&
           std::memcmp(image.m_target, start.m_target, sizeof image.m_target) == 0 &&
           std::memcmp(image.m_tackloAtLoad, start.m_tackloAtLoad, sizeof image.m_tackloAtLoad) == 0;
}

// Replays the loaded history one move at a time, each checked against the move rules, so that
// a history that was damaged in a way the image check cannot see never puts two pieces on one
// cell. Returns the index of the first illegal move, or -1 when every move is legal.
int firstIllegalMove() {
    const int length = TBengine.m_gameState.m_historyLength;
    for (int i = 0; i < length; ++i) {
        CGameSpecificMove move = TBengine.m_gameState.m_history[i];
        if (!TBengine.Px_IsMoveLegal(kUserSide, move)) return i;
        TBengine.Px_RepositionGame(kUserSide, i + 1);
    }
    return -1;
}

// The engine as the level's constructor left it, to go back to when a loaded history fails.
struct FreshStart {
    std::unique_ptr<CGameState> live = std::make_unique<CGameState>();
    CGameStateSave saved = TBengine.m_savedState;

    FreshStart() { std::memcpy(bytesOf(*live), bytesOf(TBengine.m_gameState), sizeof(CGameState)); }
    void restore() const {
        std::memcpy(bytesOf(TBengine.m_gameState), bytesOf(*live), sizeof(CGameState));
        TBengine.m_savedState = saved;
    }
};

}  // namespace

// The image is made in a copy rather than by rewinding the engine and replaying, so that a save
// at any frame (mid-drag, during a joining move, a hint's replay or a take-back's slide) cannot
// touch the position the level is animating.
std::vector<std::uint8_t> inLevelImage(int historyEnd) {
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), bytesOf(TBengine.m_gameState), kSaveImageBytes);
    static_cast<CGameStateSave&>(*image) = TBengine.m_savedState;
    image->m_historyLength = std::clamp(historyEnd, 0, std::min(image->m_historyLength, kMaxHistory));
    image->m_historyPosition = 0;
    // The live history keeps moves past its end (taken back, erased as loops, or an earlier
    // game's): they are no part of the position, and left in, one position would make many
    // different files, some with moves of puzzles the player left long ago.
    std::fill(image->m_history + image->m_historyLength, image->m_history + kMaxHistory, CGameSpecificMove{});
    const unsigned char* bytes = bytesOf(*image);
    return {bytes, bytes + kSaveImageBytes};
}

std::vector<std::uint8_t> inLevelImage() {
    return inLevelImage(TBengine.m_gameState.m_historyPosition);
}

std::uint32_t imageChecksum(const std::vector<std::uint8_t>& image) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : image) hash = (hash ^ byte) * 16777619u;
    return hash;
}

std::string restoreInLevelImage(const std::uint8_t* bytes, std::size_t size) {
    if (size != static_cast<std::size_t>(kSaveImageBytes)) {
        return std::to_string(size) + " bytes, not " + std::to_string(kSaveImageBytes);
    }
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), bytes, kSaveImageBytes);
    if (!image->IsSaveImageUsable()) return "a count or index is out of range";
    if (!isSamePuzzle(*image, TBengine.m_savedState)) return "it holds another puzzle";
    const FreshStart fresh;
    std::memcpy(bytesOf(TBengine.m_gameState), bytes, kSaveImageBytes);
    TBengine.Px_RefreshSavedGameStateSave(kUserSide);
    const int illegal = firstIllegalMove();
    if (illegal >= 0) {
        fresh.restore();
        return "move " + std::to_string(illegal + 1) + " of its history is not legal";
    }
    // Checked one move at a time; now the same replay from the start as every restore makes.
    TBengine.Px_RepositionGame(kUserSide, 0);
    TBengine.Px_RepositionGame(kUserSide, TBengine.m_gameState.m_historyLength);
    return {};
}
