// The in-level save: the position of the puzzle in play, kept in "gameSTATE.QVR" beside the
// progress file so that the next launch resumes it. The file is the engine's save image: the
// puzzle's start position followed by the move history, at history index 0.
#include "play/LevelSave.h"

#include "play/Level.h"

#include "app/System.h"
#include "engine/TackloEngine.h"
#include "platform/files/FileUtils.h"
#include "ui/SaveNotice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFileName = "gameSTATE.QVR";
constexpr std::size_t kPathBufferSize = 255;
constexpr TEngOrUi kUserSide = EUserSide;

unsigned char* bytesOf(CGameState& state) {
    return static_cast<unsigned char*>(static_cast<void*>(&state));
}

// The save image: the saved start position, then the history as played, at index 0: what the
// engine holds after going back to its start with the history kept. It is made in a copy
// rather than by rewinding the engine and replaying, so that a save at any frame (mid-drag,
// during a joining move, a hint's replay or a take-back's slide) cannot touch the position the
// level is animating.
void buildSaveImage(CGameState& image) {
    std::memcpy(bytesOf(image), bytesOf(TBengine.m_gameState), kSaveImageBytes);
    static_cast<CGameStateSave&>(image) = TBengine.m_savedState;
    image.m_historyPosition = 0;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A save stopped in the middle (the process killed) leaves its temporary file behind.
void removeLeftoverTemporaries(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    const std::string dir = directoryOf(path);
    const std::string prefix = path.substr(dir.size()) + FileUtils::kTempSuffix;
    for (const std::string& name : files.listDirectory(dir)) {
        if (name.compare(0, prefix.size(), prefix) == 0) (void)files.removeFile(dir + name);
    }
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

// A file the game cannot use is renamed, never deleted, so that the player's position is not
// lost to a reading this program got wrong.
InLevelRead keepAside(const std::string& path, const char* reason) {
    FileUtils& files = FileUtils::instance();
    std::string target = path + ".rejected";
    for (int n = 2; files.isFileExist(target) && n < 1000; ++n) target = path + ".rejected-" + std::to_string(n);
    // Never over a copy kept earlier.
    if (!files.isFileExist(target) && files.renameFile(path, target)) {
        std::printf("in-level: %s not restored (%s); the puzzle starts afresh and the file is kept as %s\n",
                    path.c_str(), reason, target.c_str());
    } else {
        std::printf("in-level: %s not restored (%s); the puzzle starts afresh; the file could not be moved "
                    "aside\n", path.c_str(), reason);
    }
    return InLevelRead::Rejected;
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

std::string inLevelStatePath() {
    if (!g_system || g_system->m_internalPath.empty()) return {};
    // A name cut short could be another file's.
    char buffer[kPathBufferSize];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%s", g_system->m_internalPath.c_str(), kFileName);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        std::printf("in-level: the path for %s does not fit %zu bytes, not used\n", kFileName, kPathBufferSize);
        return {};
    }
    return buffer;
}

bool writeInLevelImage(const std::string& path) {
    static bool s_leftoversRemoved = false;
    if (!s_leftoversRemoved) {
        removeLeftoverTemporaries(path);
        s_leftoversRemoved = true;
    }
    auto image = std::make_unique<CGameState>();
    buildSaveImage(*image);
    FileUtils::SafeWriteResult result;
    if (FileUtils::instance().writeDataSafely(path, bytesOf(*image), kSaveImageBytes, &result)) return true;
    if (result.replaced) {
        std::printf("in-level: %s was written but its directory could not be flushed: %s\n", path.c_str(),
                    std::strerror(result.error));
    } else {
        std::printf("in-level: writing %s failed: %s; the previous file is kept\n", path.c_str(),
                    std::strerror(result.error));
    }
    errno = result.error;
    return false;
}

InLevelRead readInLevelImage(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    if (path.empty()) return InLevelRead::Missing;
    removeLeftoverTemporaries(path);
    if (!files.isFileExist(path)) return InLevelRead::Missing;
    std::vector<std::uint8_t> bytes;
    if (!files.getData(path, bytes)) return keepAside(path, "it could not be read");
    if (bytes.size() != static_cast<std::size_t>(kSaveImageBytes)) {
        const std::string reason = std::to_string(bytes.size()) + " bytes, not " + std::to_string(kSaveImageBytes);
        return keepAside(path, reason.c_str());
    }
    auto image = std::make_unique<CGameState>();
    std::memcpy(bytesOf(*image), bytes.data(), kSaveImageBytes);
    if (!image->IsSaveImageUsable()) return keepAside(path, "a count or index is out of range");
    if (!isSamePuzzle(*image, TBengine.m_savedState)) return keepAside(path, "it holds another puzzle");
    const FreshStart fresh;
    std::memcpy(bytesOf(TBengine.m_gameState), bytes.data(), kSaveImageBytes);
    TBengine.Px_RefreshSavedGameStateSave(kUserSide);
    const int illegal = firstIllegalMove();
    if (illegal >= 0) {
        fresh.restore();
        const std::string reason = "move " + std::to_string(illegal + 1) + " of its history is not legal";
        return keepAside(path, reason.c_str());
    }
    // Checked one move at a time; now the same replay from the start as every restore makes.
    TBengine.Px_RepositionGame(kUserSide, 0);
    TBengine.Px_RepositionGame(kUserSide, TBengine.m_gameState.m_historyLength);
    if (!files.removeFile(path)) std::printf("in-level: %s was restored but could not be removed\n", path.c_str());
    return InLevelRead::Restored;
}

void Level::writeState() {
    // Only a puzzle the player is playing has a position worth resuming; a solution view or a
    // demonstration must never replace it.
    if (m_type != LEVEL_NORMAL) return;
    const std::string path = inLevelStatePath();
    if (path.empty()) return;
    if (!writeInLevelImage(path)) noticeSaveResult(false, errno);
}

void Level::readState() {
    (void)readInLevelImage(inLevelStatePath());
}
