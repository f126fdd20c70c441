// The progress state's rules and its two files; see State.h.
#include "progress/State.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "services/Diagnostics.h"
#include "services/System.h"
#include "platform/files/BackgroundWriter.h"
#include "platform/files/FileUtils.h"
#include "progress/LevelDefs.h"
#include "progress/StateFile.h"

State* g_state = nullptr;
void (*State::s_writeInLevelState)() = nullptr;

namespace {

constexpr const char* kInternalName = "TACKLOSTATE2.QVR";
constexpr const char* kExternalName = "TACKLOSTATE.QVR";
constexpr const char* kLevelDefsAsset = "level-defs.bin";
constexpr size_t kPathBufferSize = 255;

// Formats prefix + name into the fixed path buffer; a path that does not fit is refused
// rather than cut short, since a truncated name could be another file's.
std::string formatPath(const std::string& prefix, const char* name) {
  if (prefix.empty()) return {};
  char buffer[kPathBufferSize];
  int n = std::snprintf(buffer, sizeof buffer, "%s%s", prefix.c_str(), name);
  if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
    std::printf("progress: path for %s does not fit %zu bytes, not used\n", name, kPathBufferSize);
    return {};
  }
  return buffer;
}

// Moves a progress file aside under a free name (path + suffix, then -2, -3, ...), so that no
// write ever destroys progress a player might still recover by hand. The rename keeps it byte
// for byte.
bool keepFileAside(const std::string& path, const char* suffix) {
  FileUtils& files = FileUtils::instance();
  if (!files.isFileExist(path)) return true;
  std::string target = path + suffix;
  for (int n = 2; files.isFileExist(target); ++n) {
    if (n > 999) return false;
    target = path + suffix + "-" + std::to_string(n);
  }
  if (!files.renameFile(path, target)) return false;
  std::printf("progress: kept the file as it was found as %s\n", target.c_str());
  return true;
}

int32_t saturatingAdd(int32_t value, int64_t delta, int64_t lo, int64_t hi) {
  return static_cast<int32_t>(std::clamp(static_cast<int64_t>(value) + delta, lo, hi));
}

}  // namespace

State::State() {
  FileUtils::instance().removeSafeWriteLeftovers(internalStatePath());
  readStateFile();
  if (!m_fileLoaded && g_system->hasExternalPermission()) {
    FileUtils::instance().removeSafeWriteLeftovers(externalStatePath());
    readAndroidExternalStateFile();
    m_fileLoaded = 0;
  }
  readLevelDefs();
  m_portrait = g_system->isLandscape() ? 0 : 1;
  m_runStart = g_system->getMillis();
}

std::string State::internalStatePath() const { return formatPath(g_system->m_internalPath, kInternalName); }

std::string State::externalStatePath() const {
  return formatPath(g_system->getExternalSavePathPrefix(), kExternalName);
}

void State::readStateFile() {
  std::string path = internalStatePath();
  bool exists = !path.empty() && FileUtils::instance().isFileExist(path);
  m_fileLoaded = exists && loadStateFile(path);
  if (exists) noteFileToKeep(m_keepInternal, path, m_fileLoaded);
}

void State::readAndroidExternalStateFile() {
  std::string path = externalStatePath();
  bool exists = !path.empty() && FileUtils::instance().isFileExist(path);
  bool loaded = exists && loadStateFile(path);
  if (exists) noteFileToKeep(m_keepExternal, path, loaded);
  m_inLevel = 0;
  m_fileLoaded = loaded;
}

void State::noteFileToKeep(KeepAside& keep, const std::string& path, bool loaded) const {
  if (!loaded) {
    keep = {path, ".rejected"};
  } else if (m_lastLoadRepaired) {
    keep = {path, ".original"};
  }
}

bool State::loadStateFile(const std::string& path) {
  m_lastLoadRepaired = false;
  // Sized first: a file of another size is not ours, and a huge one would take seconds and
  // gigabytes to read before the decoder refused it.
  const long long size = FileUtils::instance().fileSize(path);
  if (size != static_cast<long long>(kStateFileSize)) {
    std::printf("progress: %s is not a progress file (%lld bytes, not %zu); starting fresh\n", path.c_str(), size,
                kStateFileSize);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!FileUtils::instance().getData(path, bytes)) {
    std::printf("progress: %s could not be read\n", path.c_str());
    return false;
  }
  StateFileResult result = decodeStateFile(bytes.data(), bytes.size(), *this);
  if (!result.ok()) {
    std::printf("progress: %s is not a progress file (%s); starting fresh\n", path.c_str(), describe(result.error));
    return false;
  }
  for (const FieldReset& reset : result.resets) {
    std::printf("progress: %s: %s is out of range, reset to its default\n", path.c_str(), describe(reset).c_str());
  }
  m_lastLoadRepaired = !result.resets.empty();
  m_launchCount = saturatingAdd(m_launchCount, 1, 0, INT32_MAX);
  m_lastPuzzle = lastFinishedPuzzleInFile();
  return true;
}

// A result leaves the picker on the finished puzzle's index with that puzzle the one last
// played, so while the file still says so, that is the last puzzle finished. Once another
// puzzle was started the file no longer says which one was finished: unknown, as in a new run.
int State::lastFinishedPuzzleInFile() const {
  if (m_lastLevel < 0 || m_lastLevel != getPlayingLevel()) return 0;
  if (m_playingPuzzle < 1 || m_playingPuzzle > kLevelPuzzleCount) return 0;
  return m_records[m_playingPuzzle].completed ? m_playingPuzzle : 0;
}

bool State::writeStateFile() {
  m_lastSaveError = 0;
  // Saves queued during play must not land over what is written now.
  BackgroundWriter::instance().flush();
  bool written = writeStateFileToFilename(internalStatePath());
  if (g_system->hasExternalPermission()) written = writeStateFileToFilename(externalStatePath()) && written;
  return written;
}

void State::keepAsideBeforeFirstWrite(const std::string& path) {
  KeepAside& keep = path == m_keepInternal.path ? m_keepInternal : m_keepExternal;
  if (keep.path.empty() || keep.path != path) return;
  // The player's progress matters more than the copy of a file as it was found: when it
  // cannot be kept aside, saving goes on over it.
  if (!keepFileAside(path, keep.suffix)) {
    std::printf("progress: could not keep %s aside as it was found; saving over it\n", path.c_str());
  }
  keep = {};
}

// The first failure names the reason: a second file failing after it (often for want of a
// path at all) says less about what the player can do.
void State::noteSaveError(int error) {
  if (m_lastSaveError == 0) m_lastSaveError = error;
}

std::vector<uint8_t> State::encoded() const {
  std::vector<uint8_t> bytes(kStateFileSize);
  encodeStateFile(*this, bytes.data());
  return bytes;
}

void State::queueStateFile() {
  for (const std::string& path : {internalStatePath(), g_system->hasExternalPermission() ? externalStatePath() : ""}) {
    if (path.empty()) continue;
    keepAsideBeforeFirstWrite(path);
    BackgroundWriter::instance().submit(path, encoded());
  }
}

bool State::writeBytes(const std::string& path, const uint8_t* bytes, size_t size) {
  keepAsideBeforeFirstWrite(path);
  FileUtils::SafeWriteResult result;
  if (FileUtils::instance().writeDataSafely(path, bytes, size, &result)) return true;
  noteSaveError(result.error);
  if (result.replaced) {
    std::printf("progress: %s was written but its directory could not be flushed: %s; a crash now could "
                "bring back the previous file\n", path.c_str(), std::strerror(result.error));
  } else {
    std::printf("progress: writing %s failed: %s; the previous file is kept\n", path.c_str(),
                std::strerror(result.error));
  }
  return false;
}

bool State::writeStateFileToFilename(const std::string& path) {
  bool written = false;
  if (path.empty()) {
    std::printf("progress: no path to write the progress file to\n");
    noteSaveError(ENOENT);
  } else {
    const std::vector<uint8_t> bytes = encoded();
    written = writeBytes(path, bytes.data(), bytes.size());
  }
  if (m_inLevel && s_writeInLevelState) s_writeInLevelState();
  return written;
}

void State::readLevelDefs() {
  std::vector<uint8_t> bytes;
  if (!FileUtils::instance().getData(kLevelDefsAsset, bytes)) {
    std::printf("progress: %s not found; puzzle icons stay empty\n", kLevelDefsAsset);
    return;
  }
  decodeLevelDefs(bytes.data(), bytes.size(), m_levelDefs, kLevelDefCount);
}

int State::currentDifficulty() const {
  assert(m_curDifficulty >= 0 && m_curDifficulty < kDifficultyCount);
  return m_curDifficulty;
}

LevelInfo& State::giveLevelInfo(int puzzle) { return m_records[puzzle]; }
LevelDef& State::giveLevelDef(int puzzle) { return m_levelDefs[puzzle]; }

LevelInfo& State::giveCurrentlyPlayedLevelInfo() {
  debugLine("giveCurrentlyPlayedLevelInfo %d", m_playingPuzzle);
  return m_records[m_playingPuzzle];
}

void State::setPlayingQVRLevel(int puzzle) {
  m_playingPuzzle = puzzle;
  m_inLevel = 1;
}

bool State::hasFinishedLevelPreviously(int puzzle) { return m_records[puzzle].completed != 0; }
bool State::hasFinishedCurrentlyPlayedLevelPreviously() { return hasFinishedLevelPreviously(m_playingPuzzle); }
void State::incTimesPlayed() {
  int32_t& times = m_records[m_playingPuzzle].timesPlayed;
  times = saturatingAdd(times, 1, 0, INT32_MAX);
}
int State::giveTimesPlayed() { return m_records[m_playingPuzzle].timesPlayed; }

int State::getPlayingLevel() const { return m_playingLevel[currentDifficulty()]; }
bool State::getPickerWasBonusLevel() const { return m_pickedBonus[currentDifficulty()] != 0; }

void State::setPlayingLevel(int level, bool bonus) {
  int d = currentDifficulty();
  m_playingLevel[d] = level;
  m_pickedBonus[d] = bonus ? 1 : 0;
}

int State::bonusLevelsAvailable() const { return m_bonusLevels[currentDifficulty()]; }

bool State::moreLevelsAvailable() const {
  int d = currentDifficulty();
  if (m_pickedBonus[d]) return m_playingLevel[d] < m_bonusLevels[d] - 1;
  return m_playingLevel[d] < 99;
}

void State::incPlayingLevel() {
  int d = currentDifficulty();
  m_playingLevel[d] += 1;
  if (m_pickedBonus[d]) return;
  // The advance happens on reaching index 99, so the next-puzzle button moves on from the
  // 99th puzzle; the 100th (index 99) is only reached from the picker. The next difficulty
  // starts at its first regular puzzle, whatever was picked there last.
  if (m_playingLevel[d] == 99) {
    d = (d + 1) % kDifficultyCount;
    m_curDifficulty = d;
    m_playingLevel[d] = 0;
    m_pickedBonus[d] = 0;
  }
}

void State::openAllowedLevels() {
  int32_t& open = m_allowedLevels[currentDifficulty()];
  open = saturatingAdd(open, 1, 0, kCounterLimit);
}

int State::calcNewBonusLevels() {
  int d = currentDifficulty();
  int before = m_bonusLevels[d];
  int completed = giveTotalCompletedCurrentDifficulty();
  if (completed / 5 > before && before < kBonusPuzzleCount) {
    m_bonusLevels[d] += 1;
    m_bonusReset[d] = 0;
  }
  return m_bonusLevels[d] - before;
}

int State::giveTotalCompleted() const {
  int n = 0;
  for (int i = 1; i <= kLevelPuzzleCount; ++i) n += m_records[i].completed ? 1 : 0;
  return n;
}

int State::giveTotalCompletedOfDifficulty(int category) const {
  int n = 0;
  for (int i = 1; i <= kLevelPuzzleCount; ++i) {
    n += (m_records[i].completed && m_records[i].category == category) ? 1 : 0;
  }
  return n;
}

int State::giveTotalCompletedCurrentDifficulty() const {
  int total = giveTotalCompletedOfDifficulty(m_curDifficulty);
  debugLine("-- giveTotalCompletedCurrentDifficulty diff=%d, total=%d", m_curDifficulty, total);
  return total;
}

int State::giveMedalTotal(int medal) const {
  int n = 0;
  for (int i = 1; i <= kLevelPuzzleCount; ++i) {
    const LevelInfo& r = m_records[i];
    n += (r.completed && r.medal == medal && !r.perfect) ? 1 : 0;
  }
  return n;
}

int State::givePerfectGoldTotal() const {
  int n = 0;
  for (int i = 1; i <= kLevelPuzzleCount; ++i) n += m_records[i].perfect ? 1 : 0;
  return n;
}

void State::adjustLockouts() {
  for (int i = 0; i <= kLevelPuzzleCount; ++i) {
    int32_t& lockout = m_records[i].lockout;
    if (lockout != 0 && i != m_playingPuzzle) lockout = saturatingAdd(lockout, -1, 0, kMaxLockout);
  }
}

bool State::checkIfRateTime(int ms) {
  if (m_rated) return false;
  const int64_t diff = static_cast<int64_t>(m_rateCountdown) - ms;
  m_rateCountdown = diff < 0 ? 720000 : saturatingAdd(m_rateCountdown, -static_cast<int64_t>(ms), 0, INT32_MAX);
  return diff < 0;
}

int State::give_VoiceOffset() const { return m_maleVoice ? 0 : 30; }

void State::setNagDifficulty(int difficulty) {
  if (difficulty == m_nagDifficulty) return;
  m_nagDifficulty = difficulty;
  m_nagCount = 0;
}

void State::incBombs() { m_bombs = saturatingAdd(m_bombs, 1, 0, kCounterLimit); }
void State::decBombs() { m_bombs = saturatingAdd(m_bombs, -1, 0, kCounterLimit); }
int State::numBombs() const { return m_bombs; }

void State::incBackground() {
  m_background = m_background >= 11 ? 0 : m_background + 1;
  writeStateFile();
}

std::string State::giveBackdropName() {
  std::string number = std::to_string(m_background);
  g_system->initSpriteSheet("backgrounds/background-" + number);
  return "background" + number;
}

void State::resetSessionTime() { m_runStart = g_system->getMillis(); }
void State::updateTotalTime() {
  const int64_t played = static_cast<int64_t>(g_system->getMillis()) - m_runStart;
  m_totalTime = saturatingAdd(m_totalTime, std::max<int64_t>(played, 0), 0, INT32_MAX);
}
int State::giveSessionTime() const { return g_system->getMillis() - m_runStart; }
int State::giveTotalTime() const { return m_totalTime; }
