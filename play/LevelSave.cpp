// The in-level save: the position of the puzzle in play, kept in "gameSTATE.QVR" beside the
// progress file so that the next launch resumes it. The file is the engine's save image: the
// puzzle's start position followed by the move history up to the player's position, at history
// index 0. It is queued after every settled move and written at once on a progress write.
#include "play/LevelSave.h"

#include "play/InLevelImage.h"
#include "play/Level.h"

#include "engine/TackloEngine.h"
#include "services/Diagnostics.h"
#include "services/System.h"
#include "platform/files/BackgroundWriter.h"
#include "platform/files/FileUtils.h"
#include "progress/State.h"
#include "ui/SaveNotice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kFileName = "gameSTATE.QVR";
constexpr std::size_t kPathBufferSize = 255;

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

namespace {

void removeLeftoversOnce(const std::string& path) {
    static bool s_leftoversRemoved = false;
    if (s_leftoversRemoved) return;
    FileUtils::instance().removeSafeWriteLeftovers(path);
    s_leftoversRemoved = true;
}

}  // namespace

bool writeInLevelImage(const std::string& path) {
    return writeInLevelBytes(path, inLevelImage());
}

bool writeInLevelBytes(const std::string& path, const std::vector<std::uint8_t>& image) {
    removeLeftoversOnce(path);
    // A position queued during play must not land over this newer one.
    BackgroundWriter::instance().flush();
    FileUtils::SafeWriteResult result;
    if (FileUtils::instance().writeDataSafely(path, image.data(), image.size(), &result)) return true;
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
    FileUtils::instance().removeSafeWriteLeftovers(path);
    if (!files.isFileExist(path)) return InLevelRead::Missing;
    // Sized before it is read: a file of any other size is not a save image, however large.
    const long long size = files.fileSize(path);
    if (size != kSaveImageBytes) {
        return keepAside(path, (std::to_string(size) + " bytes, not " + std::to_string(kSaveImageBytes)).c_str());
    }
    std::vector<std::uint8_t> bytes;
    if (!files.getData(path, bytes)) return keepAside(path, "it could not be read");
    const std::string refusal = restoreInLevelImage(bytes.data(), bytes.size());
    if (!refusal.empty()) return keepAside(path, refusal.c_str());
    return InLevelRead::Restored;
}

void removeInLevelFile() {
    const std::string path = inLevelStatePath();
    if (path.empty()) return;
    // A queued save of the old puzzle must not bring the file back afterwards.
    BackgroundWriter::instance().flush();
    FileUtils& files = FileUtils::instance();
    if (files.isFileExist(path) && !files.removeFile(path)) {
        std::printf("in-level: %s could not be removed before a new puzzle\n", path.c_str());
    }
}

void reconcileInLevelFile(bool puzzleInPlay) {
    const std::string path = inLevelStatePath();
    if (puzzleInPlay || path.empty() || !FileUtils::instance().isFileExist(path)) return;
    if (FileUtils::instance().removeFile(path)) {
        std::printf("in-level: %s belonged to a puzzle no longer in play; removed\n", path.c_str());
    }
}

void queueInLevelBytes(const std::string& path, std::vector<std::uint8_t> image) {
    removeLeftoversOnce(path);
    char label[32];
    std::snprintf(label, sizeof label, "image %08x", imageChecksum(image));
    BackgroundWriter::instance().submit(path, std::move(image), label);
}

void Level::writeState() {
    // Only a puzzle the player is playing has a position worth resuming; a solution view or a
    // demonstration must never replace it.
    if (m_type != LEVEL_NORMAL) return;
    const std::string path = inLevelStatePath();
    if (path.empty()) return;
    if (!writeInLevelBytes(path, inLevelImage(restorePoint()))) noticeSaveResult(false, errno);
}

// While a hint replays its plan the position trails the plan the player has paid for; at any
// other time play resumes where the player is, without the moves taken back.
int Level::restorePoint() const {
    const CGameState& state = TBengine.m_gameState;
    switch (m_uiMode) {
    case MODE_HINT_IN:
    case MODE_HINT_NEXT:
    case MODE_REPLAY_SLIDE:
    case MODE_REPLAY_TACKLO: return state.m_historyLength;
    default: return state.m_historyPosition;
    }
}

void Level::autosave() {
    if (m_type != LEVEL_NORMAL || !g_state || !g_state->m_inLevel) return;
    const std::string path = inLevelStatePath();
    if (path.empty()) return;
    std::vector<std::uint8_t> image = inLevelImage(restorePoint());
    // The kill test matches what a restart resumes against these lines.
    debugLine("in-level: puzzle %d at move %d queued for saving (image %08x)", m_puzzleNumber,
                TBengine.m_gameState.m_historyPosition, imageChecksum(image));
    g_state->queueStateFile();
    queueInLevelBytes(path, std::move(image));
}

void Level::readState() {
    if (readInLevelImage(inLevelStatePath()) != InLevelRead::Restored) return;
    debugLine("in-level: puzzle %d resumed at move %d (image %08x)", m_puzzleNumber,
                TBengine.m_gameState.m_historyPosition, imageChecksum(inLevelImage()));
}
