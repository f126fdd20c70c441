// The progress state on a real system object: fresh defaults, the two progress files and their
// rules, crash-safe writes, damaged files kept aside, the level pictures, and the unlock,
// lockout, rate and achievement rules.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <csignal>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/PlatformLink.h"
#include "services/SystemANDROID.h"
#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/files/FileUtils.h"
#include "../platform_services/FaultyFileCalls.h"
#include "../platform_services/MemoryCap.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "progress/StateFile.h"
#include "progress/StateSoundOptions.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty vector, not an error, because a stream iterator over
// a failed stream starts at its end. Tests that need the file to exist compare its size or its
// bytes with something known.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the path held and creates no parent directories, so tests make the internal
// directory before they plant a file in it. An empty byte list still creates the file, which
// several tests use for placeholders.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Produces the bytes a save of this record should have. A live State is accepted as well, which is
// how tests compare the progress in memory with a file on disk byte for byte.
std::vector<uint8_t> encoded(const ProgressRecord& record) {
  std::vector<uint8_t> bytes(kStateFileSize);
  encodeStateFile(record, bytes.data());
  return bytes;
}

// Each test gets its own writable directory, an activity whose storage permission it controls,
// and a fresh system object.
class StateTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X characters in place, so the pattern is a modifiable string and holds
  // the real directory name afterwards. useActivity comes last so that the system object is built
  // with the paths, clock and screen area already in place.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tacklo-state-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern + "/";
    fs::create_directories(m_dir + "external");
    fs::create_directories(m_dir + "assets");
    FileUtils::instance().setWritablePathOverride(m_dir + "internal");
    m_savedSearchPaths = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({m_dir + "assets"});
    PlatformLink::setClockMicros(1'000'000);
    PlatformLink::setVisibleArea(720.0f, 1280.0f);
    useActivity();
  }

  // The globals are cleared before the system object goes, so neither points at freed memory. The
  // two State callbacks are static and the backend's lambdas hold this fixture, so both would
  // otherwise reach into the next test. Removal takes an error code so that a cleanup problem
  // cannot throw.
  void TearDown() override {
    g_state = nullptr;
    g_system = nullptr;
    m_system.reset();
    State::s_writeInLevelState = nullptr;
    State::s_announceAchievement = nullptr;
    JavaCall::setBackend(nullptr);
    FileUtils::instance().setWritablePathOverride("");
    FileUtils::instance().setSearchPaths(m_savedSearchPaths);
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // The registered lambdas read m_permission and m_noExternalLocation at the moment they are
  // called. Tests that change either flag still call this again, so that a new system object is
  // constructed with the flag already set.
  void useActivity() {
    auto registry = std::make_unique<JavaRegistry>();
    registry->registerBoolean(JavaCall::kActivityClass, "hasExternalPermission", [this] { return m_permission; });
    registry->registerString(JavaCall::kActivityClass, "getExternalFileLocation",
                             [this] { return m_noExternalLocation ? std::string() : m_dir + "external"; });
    JavaCall::setBackend(std::move(registry));
    m_system = std::make_unique<SystemANDROID>();
    g_system = m_system.get();
  }

  // Constructing a State is what loads the progress, so a second call in one test stands for
  // restarting the game. The caller owns the object and g_state only borrows it, always naming the
  // latest one made.
  std::unique_ptr<State> makeState() {
    auto state = std::make_unique<State>();
    g_state = state.get();
    return state;
  }

  // Follows g_system, so the answer is valid only after useActivity and changes when a test alters
  // m_internalPath. The two copies have different file names: only the internal one carries the 2.
  [[nodiscard]] std::string internalFile() const { return g_system->m_internalPath + "TACKLOSTATE2.QVR"; }
  [[nodiscard]] std::string externalFile() const { return m_dir + "external/Quorvel Stats/TACKLOSTATE.QVR"; }

  std::string m_dir;
  bool m_permission = false;
  bool m_noExternalLocation = false;
  std::unique_ptr<SystemANDROID> m_system;
  std::vector<std::string> m_savedSearchPaths;
};

TEST_F(StateTest, FreshInstallHasTheStartingValues) {
  auto s = makeState();
  EXPECT_FALSE(s->m_fileLoaded);
  EXPECT_EQ(s->m_credits, 30);
  EXPECT_EQ(s->m_hints, 0);
  EXPECT_EQ(s->m_bombs, 0);
  for (int d = 0; d < 5; ++d) EXPECT_EQ(s->m_allowedLevels[d], 4);
  EXPECT_TRUE(s->m_musicOn && s->m_sfxOn && s->m_voiceOn && s->m_creaturesOn);
  EXPECT_FALSE(s->m_maleVoice);
  EXPECT_EQ(s->give_VoiceOffset(), 30);
  EXPECT_EQ(s->m_background, 0);
  EXPECT_EQ(s->m_rateCountdown, 480000);
  EXPECT_EQ(s->m_records[17].category, -1);
  EXPECT_EQ(s->m_portrait, 1);
  EXPECT_EQ(s->m_runStart, 0);
  // Loading on a fresh install leaves the disk untouched; a progress file appears only once
  // something saves.
  EXPECT_FALSE(fs::exists(internalFile()));
}

TEST_F(StateTest, WrittenFileIsReadBackAndCountsALaunch) {
  {
    auto s = makeState();
    s->m_credits = 512;
    s->m_curDifficulty = 2;
    s->m_records[600].completed = 1;
    // Four billion is above INT32_MAX (2,147,483,647), so this value survives only if the best
    // time stays unsigned through both encoding and decoding.
    s->m_records[600].bestTime = 4'000'000'000u;
    s->m_achievements[22] = 1;
    s->m_background = 7;
    s->writeStateFile();
  }
  std::vector<uint8_t> first = readFile(internalFile());
  ASSERT_EQ(first.size(), kStateFileSize);

  auto s = makeState();
  EXPECT_TRUE(s->m_fileLoaded);
  EXPECT_EQ(s->m_credits, 512);
  EXPECT_EQ(s->m_curDifficulty, 2);
  EXPECT_EQ(s->m_records[600].bestTime, 4'000'000'000u);
  EXPECT_EQ(s->m_achievements[22], 1);
  EXPECT_EQ(s->m_background, 7);
  EXPECT_EQ(s->m_launchCount, 1);

  // Loading adds one to the launch count in memory: 0 was saved and 1 came back. Taking it off
  // again must give exactly the bytes of the first save, which also covers every encoded field not
  // checked by name above.
  s->m_launchCount -= 1;
  EXPECT_EQ(encoded(*s), first);
}

// The two copies differ only in credits, 111 inside and 222 outside, so the number that comes back
// tells which file was used.
TEST_F(StateTest, InternalFileWinsOverTheExternalOne) {
  m_permission = true;
  useActivity();
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_credits = 111;
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), encoded(*writer));
  writer->m_credits = 222;
  writeFile(externalFile(), encoded(*writer));

  auto s = makeState();
  EXPECT_EQ(s->m_credits, 111);
  EXPECT_TRUE(s->m_fileLoaded);
}

TEST_F(StateTest, ExternalCopyRestoresProgressButNeverResumesAPuzzle) {
  m_permission = true;
  useActivity();
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_credits = 222;
  writer->m_inLevel = 1;
  writer->m_playingPuzzle = 12;
  writeFile(externalFile(), encoded(*writer));

  auto s = makeState();
  EXPECT_EQ(s->m_credits, 222);
  EXPECT_EQ(s->m_inLevel, 0);
  // m_fileLoaded reports the internal file only. It stays false here although 222 credits were
  // restored from the external copy, and the next save creates the internal file that was missing.
  EXPECT_FALSE(s->m_fileLoaded);
  s->writeStateFile();
  EXPECT_EQ(readFile(internalFile()).size(), kStateFileSize);
}

TEST_F(StateTest, WithoutPermissionTheExternalFileIsNeitherReadNorWritten) {
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_credits = 222;
  writeFile(externalFile(), encoded(*writer));
  std::vector<uint8_t> before = readFile(externalFile());

  auto s = makeState();
  EXPECT_EQ(s->m_credits, 30);
  EXPECT_TRUE(g_system->getExternalSavePathPrefix().empty());
  s->m_credits = 5;
  s->writeStateFile();
  EXPECT_EQ(readFile(externalFile()), before);
}

TEST_F(StateTest, WithPermissionEveryWriteGoesToBothCopies) {
  m_permission = true;
  useActivity();
  auto s = makeState();
  int inLevelSaves = 0;
  // The callback captures nothing, so it reaches the local count through this static pointer,
  // which is set anew on each run of the test.
  static int* counter = nullptr;
  counter = &inLevelSaves;
  State::s_writeInLevelState = [] { ++*counter; };
  s->setPlayingQVRLevel(33);
  s->writeStateFile();
  EXPECT_EQ(readFile(internalFile()), readFile(externalFile()));
  EXPECT_EQ(inLevelSaves, 2);  // the in-level position is saved beside each copy

  // m_inLevel decides whether the callback runs. With it at zero the save still writes the
  // progress files, but the count stays at the 2 reached by the first save.
  s->m_inLevel = 0;
  s->writeStateFile();
  EXPECT_EQ(inLevelSaves, 2);
}

// One way to spoil a valid file: the byte at offset is set to value, and the file is then cut or
// extended to size. The text in what is printed with a failed check to name the case.
struct BadFile {
  const char* what;
  size_t offset;
  uint8_t value;
  size_t size;
};

class StateRejectTest : public StateTest, public ::testing::WithParamInterface<BadFile> {};

// A file that cannot be used leaves the defaults, and is kept aside rather than overwritten.
TEST_P(StateRejectTest, LeavesTheDefaultsAndKeepsTheFileAside) {
  const BadFile& bad = GetParam();
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_credits = 999;
  std::vector<uint8_t> bytes = encoded(*writer);
  // The byte is patched while the buffer still has its full length and the resize follows. The
  // other order would index past the end for the empty case.
  bytes[bad.offset] = bad.value;
  bytes.resize(bad.size);
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), bytes);

  auto s = makeState();
  EXPECT_FALSE(s->m_fileLoaded) << bad.what;
  EXPECT_EQ(s->m_credits, 30) << bad.what;
  EXPECT_EQ(s->m_allowedLevels[0], 4) << bad.what;

  s->writeStateFile();
  EXPECT_EQ(readFile(internalFile() + ".rejected"), bytes) << bad.what;
  EXPECT_EQ(readFile(internalFile()).size(), kStateFileSize) << bad.what;

  // After the first save the internal file is a valid one of our own, so a second save has nothing
  // to set aside. A repeat would have shown up under the numbered name.
  s->writeStateFile();  // later writes replace the new file only
  EXPECT_FALSE(fs::exists(internalFile() + ".rejected-2")) << bad.what;
}

// The first case has the right size and fails on its first byte alone. The other three put 2 in
// that byte and fail on length: ten bytes short, one zero byte too long, and nothing at all.
INSTANTIATE_TEST_SUITE_P(Files, StateRejectTest,
                         ::testing::Values(BadFile{"version 1", 0, 1, kStateFileSize},
                                           BadFile{"short", 0, 2, kStateFileSize - 10},
                                           BadFile{"long", 0, 2, kStateFileSize + 1},
                                           BadFile{"empty", 0, 2, 0}));

class StateRepairTest : public StateTest, public ::testing::WithParamInterface<BadFile> {};

// A file of the right size and version is the player's: one bad field is reset and the rest
// kept, and the file as it was found is kept aside before the first write replaces it.
TEST_P(StateRepairTest, KeepsTheProgressAndTheOriginalFile) {
  const BadFile& bad = GetParam();
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_credits = 999;
  writer->m_records[3].completed = 1;
  writer->m_records[3].category = 0;
  std::vector<uint8_t> bytes = encoded(*writer);
  bytes[bad.offset] = bad.value;
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), bytes);

  auto s = makeState();
  EXPECT_TRUE(s->m_fileLoaded) << bad.what;
  EXPECT_EQ(s->m_credits, 999) << bad.what;
  EXPECT_EQ(s->m_launchCount, 1) << bad.what;
  // The load raised the launch count to 1. Putting it back to 0 fixes the bytes the coming save
  // must write, so the encoding taken here can be compared with the file further down.
  s->m_launchCount = 0;
  std::vector<uint8_t> repaired = encoded(*s);
  // Decoding the repaired record must report no resets, which shows that the repair left values
  // the loader itself accepts. The record in writer is overwritten here and not used again.
  EXPECT_EQ(decodeStateFile(repaired.data(), repaired.size(), *writer).resets.size(), 0u) << bad.what;

  EXPECT_TRUE(s->writeStateFile()) << bad.what;
  EXPECT_EQ(readFile(internalFile() + ".original"), bytes) << bad.what;
  EXPECT_FALSE(fs::exists(internalFile() + ".rejected")) << bad.what;
  EXPECT_EQ(readFile(internalFile()), repaired) << bad.what;
  EXPECT_TRUE(s->writeStateFile()) << bad.what;
  EXPECT_FALSE(fs::exists(internalFile() + ".original-2")) << bad.what;
}

// Each value lies outside its field's range: difficulties run from 0 to 4, backgrounds from 0 to
// 11, and the music flag is 0 or 1. The last offset is byte 43 of record 3, with records starting
// at byte 13 and 48 bytes long: 13 + 144 + 43 = 200. These offsets must move with the file layout.
INSTANTIATE_TEST_SUITE_P(Fields, StateRepairTest,
                         ::testing::Values(BadFile{"difficulty 9", 5, 9, kStateFileSize},
                                           BadFile{"background 200", 57733, 200, kStateFileSize},
                                           BadFile{"music flag 3", 57730, 3, kStateFileSize},
                                           BadFile{"lockout of puzzle 3", 13 + 48 * 3 + 43, 0x80, kStateFileSize}));

// Every name from .rejected to .rejected-999 is already taken, so the unusable four-byte file has
// nowhere to go. Saving must go on regardless and replace it, since losing that file is better
// than never saving again.
TEST_F(StateTest, AFileThatCannotBeKeptAsideDoesNotStopSaving) {
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), {1, 0, 0, 0});
  writeFile(internalFile() + ".rejected", {});
  for (int n = 2; n <= 999; ++n) writeFile(internalFile() + ".rejected-" + std::to_string(n), {});
  auto s = makeState();
  s->m_credits = 64;
  EXPECT_TRUE(s->writeStateFile());
  EXPECT_EQ(makeState()->m_credits, 64);
}

// error is the code the injected failure produces and reported is the one lastSaveError must give.
// They differ for a short write, which is reported as ENOSPC. newFileInPlace tells whether the
// failing step comes after the new file has taken the old one's name.
struct SaveFault {
  const char* what;
  Fault fault;
  int error;
  int reported;
  bool newFileInPlace;
};

class StateSaveFaultTest : public StateTest, public ::testing::WithParamInterface<SaveFault> {};

// Each failing step of a save is reported with its reason, the file on disk still loads, and
// the next save that can go through does.
TEST_P(StateSaveFaultTest, ReportsTheFailureAndKeepsALoadableFile) {
  const SaveFault& f = GetParam();
  auto s = makeState();
  s->m_credits = 40;
  ASSERT_TRUE(s->writeStateFile());
  s->m_credits = 41;
  {
    // The fault lasts only for this block, so the reload and the later save run against working
    // file calls.
    InjectFault inject(f.fault, f.error, kStateFileSize / 2);
    EXPECT_FALSE(s->writeStateFile()) << f.what;
  }
  EXPECT_EQ(s->lastSaveError(), f.reported) << f.what;
  // A reload shows which version is on disk: 40 if the save failed before the rename, 41 if only
  // the directory sync after it failed. In that last case the save counts as failed although the
  // new file can already be read.
  EXPECT_EQ(makeState()->m_credits, f.newFileInPlace ? 41 : 40) << f.what;
  for (const auto& entry : fs::directory_iterator(g_system->m_internalPath)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }

  // The temporary states made for the reload took over g_state and are gone, so it is pointed back
  // at the state that saves next.
  g_state = s.get();
  s->m_credits = 42;
  EXPECT_TRUE(s->writeStateFile()) << f.what;
  EXPECT_EQ(s->lastSaveError(), 0) << f.what;
  EXPECT_EQ(makeState()->m_credits, 42) << f.what;
}

// The cases follow the order of a save: create the temporary file, write it, sync it, close it,
// rename it over the old one, and sync the directory. Everything up to the rename must leave the
// old file as it was.
INSTANTIATE_TEST_SUITE_P(
    Steps, StateSaveFaultTest,
    ::testing::Values(SaveFault{"read-only directory", Fault::CreateTemp, EROFS, EROFS, false},
                      SaveFault{"write", Fault::Write, EIO, EIO, false},
                      SaveFault{"short write", Fault::ShortWrite, EIO, ENOSPC, false},
                      SaveFault{"disk full", Fault::DiskFull, ENOSPC, ENOSPC, false},
                      SaveFault{"fsync", Fault::Sync, EIO, EIO, false},
                      SaveFault{"close", Fault::Close, EIO, EIO, false},
                      SaveFault{"rename", Fault::Rename, EACCES, EACCES, false},
                      SaveFault{"directory fsync", Fault::SyncDirectory, EIO, EIO, true}));

TEST_F(StateTest, AFailedExternalCopyMakesTheSaveFail) {
  m_permission = true;
  useActivity();
  auto s = makeState();
  ASSERT_TRUE(s->writeStateFile());
  fs::remove_all(m_dir + "external");
  fs::create_directories(m_dir + "external");
  writeFile(m_dir + "external/Quorvel Stats", {});  // a file where the directory should be
  EXPECT_FALSE(s->writeStateFile());
  EXPECT_NE(s->lastSaveError(), 0);
  EXPECT_EQ(readFile(internalFile()).size(), kStateFileSize);
}

TEST_F(StateTest, AFailedWriteLeavesTheOldFileAndTheNextWriteSucceeds) {
  auto s = makeState();
  s->m_credits = 40;
  s->writeStateFile();
  std::vector<uint8_t> good = readFile(internalFile());

  // A file-size limit makes the write fail part of the way through, as a full disk would.
  struct sigaction ignore {};
  // Writing past the file-size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, write fails with EFBIG instead, and that is the code checked below.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, because a process without privileges could not raise the hard
  // limit again. 4096 bytes is well short of a progress file, so the write stops part of the way
  // through.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  s->m_credits = 41;
  EXPECT_FALSE(s->writeStateFile());
  // The limit covers the whole process, so it is lifted before anything else is written, and the
  // signal handler returns only once no write can trigger it.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(readFile(internalFile()), good);
  for (const auto& entry : fs::directory_iterator(g_system->m_internalPath)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(s->m_credits, 41);
  EXPECT_EQ(s->lastSaveError(), EFBIG);
  EXPECT_TRUE(s->writeStateFile());
  auto reread = makeState();
  EXPECT_EQ(reread->m_credits, 41);
}

// A progress file of gigabytes is refused by its size before a byte of it is read (reading it
// would take seconds and gigabytes, or abort the game), and is kept aside like any file not ours.
TEST_F(StateTest, AHugeFileIsRefusedUnread) {
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), {});
  // Extending an empty file leaves a hole on file systems that support it, so the 3 GiB take
  // hardly any disk space. The constant is 64-bit because 3 << 30 does not fit an int.
  fs::resize_file(internalFile(), 3ULL << 30);
  std::unique_ptr<State> s;
  {
    // Loading runs under a cap of 512 MiB, far less than the file, so an attempt to read it whole
    // could not pass unnoticed. The state is declared outside the block to outlive the cap.
    const MemoryCap cap(512ULL << 20);
    s = makeState();
  }
  EXPECT_FALSE(s->m_fileLoaded);
  EXPECT_EQ(s->m_credits, 30);
  ASSERT_TRUE(s->writeStateFile());
  EXPECT_EQ(fs::file_size(internalFile() + ".rejected"), 3ULL << 30);
  EXPECT_EQ(fs::file_size(internalFile()), kStateFileSize);
}

// A progress file kept as a link elsewhere is saved there: the link and its target never part.
TEST_F(StateTest, ALinkedProgressFileIsWrittenThroughToItsTarget) {
  fs::create_directories(g_system->m_internalPath);
  fs::create_directories(m_dir + "synced");
  auto before = std::make_unique<ProgressRecord>();
  before->m_credits = 55;
  writeFile(m_dir + "synced/progress", encoded(*before));
  fs::create_symlink(m_dir + "synced/progress", internalFile());
  auto s = makeState();
  EXPECT_EQ(s->m_credits, 55);
  s->m_credits = 56;
  ASSERT_TRUE(s->writeStateFile());
  // Renaming a temporary file onto the link's own path would turn the link into a plain file and
  // leave the target at 55 credits. The link must therefore be resolved first and the target
  // replaced.
  EXPECT_TRUE(fs::is_symlink(internalFile()));
  EXPECT_EQ(makeState()->m_credits, 56);
  auto target = std::make_unique<ProgressRecord>();
  ASSERT_TRUE(decodeStateFile(readFile(m_dir + "synced/progress").data(), kStateFileSize, *target).ok());
  EXPECT_EQ(target->m_credits, 56);
}

// With both copies failing, the player is told why the first one failed: a read-only folder is
// no reason to say the external copy had no path.
TEST_F(StateTest, TheFirstFailureNamesTheReason) {
  m_permission = true;
  m_noExternalLocation = true;  // the external copy has no path at all
  useActivity();
  auto s = makeState();
  // The internal copy fails first, with EROFS, and the external one fails afterwards for want of a
  // path. The later failure must not overwrite the code already recorded.
  InjectFault inject(Fault::CreateTemp, EROFS, 0);
  EXPECT_FALSE(s->writeStateFile());
  EXPECT_EQ(s->lastSaveError(), EROFS);
}

TEST_F(StateTest, LeftoverTemporaryFilesAreRemovedAtStart) {
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile() + ".tmp-abc123", {1, 2, 3});
  // This name contains .tmp- but does not start with the progress file's name, so the clean-up
  // must leave it. Matching on .tmp- alone would delete files that belong to something else.
  writeFile(g_system->m_internalPath + "unrelated.tmp-keep", {4});
  auto s = makeState();
  EXPECT_FALSE(fs::exists(internalFile() + ".tmp-abc123"));
  EXPECT_TRUE(fs::exists(g_system->m_internalPath + "unrelated.tmp-keep"));
}

// A progress file kept as a link elsewhere: a save killed in the middle left its temporary file
// beside the link's target, where the save makes it, and start-up clears it there too.
TEST_F(StateTest, LeftoversBesideALinkedFilesTargetAreRemovedAtStart) {
  fs::create_directories(g_system->m_internalPath);
  fs::create_directories(m_dir + "synced");
  writeFile(m_dir + "synced/progress", encoded(*std::make_unique<ProgressRecord>()));
  fs::create_symlink(m_dir + "synced/progress", internalFile());
  writeFile(m_dir + "synced/progress.tmp-abc123", {1, 2, 3});
  writeFile(m_dir + "synced/notes.tmp-keep", {4});
  auto s = makeState();
  EXPECT_TRUE(s->m_fileLoaded);
  EXPECT_FALSE(fs::exists(m_dir + "synced/progress.tmp-abc123"));
  EXPECT_TRUE(fs::exists(m_dir + "synced/notes.tmp-keep"));
  EXPECT_TRUE(fs::is_symlink(internalFile()));
}

TEST_F(StateTest, APathThatWouldNotFitIsRefusedNotTruncated) {
  // A name of 240 characters is below the 255 that Linux allows, so the file system would take it
  // and the refusal comes from the game's own limit on the whole path. With /tmp as the base the
  // path has 282 characters. An empty path makes the save fail before any directory is created.
  g_system->m_internalPath = m_dir + std::string(240, 'd') + "/";
  auto s = makeState();
  EXPECT_TRUE(s->internalStatePath().empty());
  EXPECT_FALSE(s->writeStateFile());
  EXPECT_FALSE(fs::exists(g_system->m_internalPath));
}

TEST_F(StateTest, LevelDefinitionsAreReadCutAndChecked) {
  // The file holds 603 entries of 220 bytes, found directly by puzzle number, so puzzle 1 starts
  // at byte 220. As used below, an entry has its width at 0, height at 4, cells from 8, tacklo
  // from 43 and colours from 80, with integers in little-endian order.
  std::vector<uint8_t> bytes(220 * 603, 0);
  auto put32 = [&](size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  put32(220 * 1, 4);
  put32(220 * 1 + 4, 5);
  // Rows are always five cells apart in the file, even when the level is narrower. Row 4, column 3
  // is therefore cell 4 * 5 + 3 = 23, although this level is only 4 wide.
  bytes[220 * 1 + 8 + 5 * 4 + 3] = 47;  // row 4, column 3
  bytes[220 * 1 + 43 + 2] = 1;
  put32(220 * 1 + 80 + 4 * 7, 99);
  put32(220 * 2, 9);  // wider than the cell arrays allow
  put32(220 * 2 + 4, 5);
  put32(220 * 600, 5);
  put32(220 * 600 + 4, 7);
  writeFile(m_dir + "assets/level-defs.bin", bytes);

  auto s = makeState();
  const LevelDef& one = s->giveLevelDef(1);
  EXPECT_EQ(one.width, 4);
  EXPECT_EQ(one.height, 5);
  EXPECT_EQ(one.cells[23], 47);
  EXPECT_EQ(one.tacklo[2], 1);
  EXPECT_EQ(one.colours[7], 99);
  // A width of 9 does not fit the cell arrays, so the entry reads back with width 0, while the
  // entries around it stay usable.
  EXPECT_EQ(s->giveLevelDef(2).width, 0);
  EXPECT_EQ(s->giveLevelDef(600).height, 7);
}

TEST_F(StateTest, PlayingLevelAdvancesAndWraps) {
  auto s = makeState();
  struct Case {
    int difficulty, level;
    bool bonus;
    int wantDifficulty, wantLevel;
  };
  // Level 98 is where a regular run moves on: the next puzzle is level 0 of the following
  // difficulty, and difficulty 4 goes round to 0. A bonus puzzle never changes difficulty, so 98
  // simply becomes 99 there.
  const Case cases[] = {
      {0, 5, false, 0, 6},
      {1, 98, false, 2, 0},
      {4, 98, false, 0, 0},
      {4, 98, true, 4, 99},
      {2, 3, true, 2, 4},
  };
  for (const Case& c : cases) {
    s->m_curDifficulty = c.difficulty;
    s->setPlayingLevel(c.level, c.bonus);
    s->incPlayingLevel();
    EXPECT_EQ(s->m_curDifficulty, c.wantDifficulty) << c.difficulty << "/" << c.level;
    EXPECT_EQ(s->m_playingLevel[c.wantDifficulty], c.wantLevel) << c.difficulty << "/" << c.level;
  }
}

TEST_F(StateTest, MoreLevelsAvailableStopsAtTheLastOpenPuzzle) {
  auto s = makeState();
  s->m_bonusLevels[0] = 3;
  struct Case {
    int level;
    bool bonus, more;
  };
  // For regular puzzles the end is fixed, and 98 still has a next one although a new state allows
  // only four levels. For bonus puzzles the end is the number opened: with 3 open the levels are 0
  // to 2, so 1 has a next and 2 has none.
  for (Case c : {Case{98, false, true}, Case{99, false, false}, Case{1, true, true}, Case{2, true, false}}) {
    s->setPlayingLevel(c.level, c.bonus);
    EXPECT_EQ(s->moreLevelsAvailable(), c.more) << c.level << " bonus " << c.bonus;
  }
}

TEST_F(StateTest, BonusPuzzlesOpenOnePerFiveCompleted) {
  auto s = makeState();
  s->m_curDifficulty = 1;
  for (int p = 1; p <= 10; ++p) {
    s->m_records[p].completed = 1;
    s->m_records[p].category = 1;
  }
  s->m_records[11].completed = 1;  // another difficulty's puzzle does not count
  s->m_records[11].category = 2;
  s->m_bonusReset[1] = 7;
  // Ten completed puzzles earn 10 / 5 = 2 bonus puzzles, but a call opens at most one and returns
  // how many it opened. Hence 1, 1 and then 0. The call also clears the difficulty's m_bonusReset.
  EXPECT_EQ(s->calcNewBonusLevels(), 1);
  EXPECT_EQ(s->m_bonusReset[1], 0);
  EXPECT_EQ(s->calcNewBonusLevels(), 1);
  EXPECT_EQ(s->calcNewBonusLevels(), 0);
  EXPECT_EQ(s->m_bonusLevels[1], 2);
}

TEST_F(StateTest, LockoutsCountDownExceptForThePuzzleJustPlayed) {
  auto s = makeState();
  s->m_records[5].lockout = 5;
  s->m_records[6].lockout = 1;
  // Puzzle 5 is the one just played, so its lockout stays at 5 while puzzle 6 drops from 1 to 0.
  // Once another puzzle is current, five more calls bring 5 down to 0, and puzzle 6 stays at 0
  // instead of going negative.
  s->m_playingPuzzle = 5;
  s->adjustLockouts();
  EXPECT_EQ(s->m_records[5].lockout, 5);
  EXPECT_EQ(s->m_records[6].lockout, 0);
  s->m_playingPuzzle = 9;
  for (int i = 0; i < 5; ++i) s->adjustLockouts();
  EXPECT_EQ(s->m_records[5].lockout, 0);
  EXPECT_EQ(s->m_records[6].lockout, 0);
}

TEST_F(StateTest, RateCountdown) {
  auto s = makeState();
  EXPECT_FALSE(s->checkIfRateTime(100000));
  EXPECT_EQ(s->m_rateCountdown, 380000);
  s->m_rateCountdown = 480000;
  // 500000 is more than the 480000 left, so it is time to ask, and the countdown restarts at a
  // full 720000 without subtracting the overrun. Once the game is rated, the call returns false
  // and leaves the countdown alone.
  EXPECT_TRUE(s->checkIfRateTime(500000));
  EXPECT_EQ(s->m_rateCountdown, 720000);
  s->m_rated = 1;
  EXPECT_FALSE(s->checkIfRateTime(900000000));
  EXPECT_EQ(s->m_rateCountdown, 720000);
}

TEST_F(StateTest, BackgroundWrapsAndIsSaved) {
  auto s = makeState();
  s->m_background = 10;
  s->incBackground();
  EXPECT_EQ(s->m_background, 11);
  s->incBackground();
  EXPECT_EQ(s->m_background, 0);
  EXPECT_EQ(s->giveBackdropName(), "background0");
  EXPECT_TRUE(fs::exists(internalFile()));
}

TEST_F(StateTest, CountsOverTheRecords) {
  auto s = makeState();
  s->m_records[0].completed = 1;  // entry 0 is no puzzle
  for (int p : {1, 2, 3, 600}) {
    s->m_records[p].completed = 1;
    s->m_records[p].medal = MEDAL_GOLD;
    s->m_records[p].category = 4;
  }
  s->m_records[2].perfect = 1;
  s->m_records[3].medal = MEDAL_SILVER;
  EXPECT_EQ(s->giveTotalCompleted(), 4);
  EXPECT_EQ(s->giveTotalCompletedOfDifficulty(4), 4);
  // Puzzles 1, 2 and 600 hold gold, but puzzle 2 is perfect and is counted by givePerfectGoldTotal
  // instead, so the plain gold total is 2.
  EXPECT_EQ(s->giveMedalTotal(MEDAL_GOLD), 2);
  EXPECT_EQ(s->givePerfectGoldTotal(), 1);
}

TEST_F(StateTest, AchievementsAreWonOnceAtOneHundredPercent) {
  auto s = makeState();
  static std::vector<int> announced;
  announced.clear();
  State::s_announceAchievement = [](int a) { announced.push_back(a); };
  s->RegisterAchievement(ACH_ALL_LEVELS, 99);
  EXPECT_EQ(s->m_achievements[ACH_ALL_LEVELS], 0);
  s->RegisterAchievement(ACH_ALL_LEVELS, 100);
  s->RegisterAchievement(ACH_ALL_LEVELS, 100);
  s->RegisterAchievement(ACH_COUNT, 100);  // not an achievement: ignored
  EXPECT_EQ(announced, std::vector<int>{ACH_ALL_LEVELS});
  // These eleven join the one already won to make 12. Of 23 achievements that is 52.17 percent,
  // cut down to 52.
  for (int a = 1; a < 12; ++a) s->RegisterAchievement(a, 100);
  EXPECT_EQ(s->foundAchievements(), 12);
  EXPECT_EQ(s->achievementPercent(), 52);
  EXPECT_STREQ(AchievementNames::s_trophyNames[ACH_MOLE], "23_mole");
}

TEST_F(StateTest, NextPuzzleIntoANewDifficultyStartsAtItsFirstRegularPuzzle) {
  auto s = makeState();
  s->m_curDifficulty = 1;
  // Each difficulty remembers its own last pick. If only the level were reset on moving up, the
  // bonus mark left here would turn the next puzzle into bonus puzzle 0 instead of regular puzzle
  // 0.
  s->setPlayingLevel(7, true);  // Easy's last pick was a bonus puzzle
  s->m_curDifficulty = 0;
  s->setPlayingLevel(98, false);
  s->incPlayingLevel();
  EXPECT_EQ(s->m_curDifficulty, 1);
  EXPECT_EQ(s->getPlayingLevel(), 0);
  EXPECT_FALSE(s->getPickerWasBonusLevel());
}

// Counters stop at the ends of their ranges instead of wrapping (which would also be undefined
// behaviour on a signed int).
TEST_F(StateTest, CountersSaturate) {
  auto s = makeState();
  s->setPlayingQVRLevel(12);
  s->m_records[12].timesPlayed = INT32_MAX;
  s->incTimesPlayed();
  EXPECT_EQ(s->giveTimesPlayed(), INT32_MAX);

  s->m_bombs = kCounterLimit;
  s->incBombs();
  EXPECT_EQ(s->numBombs(), kCounterLimit);
  s->m_bombs = 0;
  s->decBombs();
  EXPECT_EQ(s->numBombs(), 0);

  s->m_allowedLevels[0] = kCounterLimit;
  s->openAllowedLevels();
  EXPECT_EQ(s->m_allowedLevels[0], kCounterLimit);

  // About 597 hours of play reach the top of the counter.
  s->m_totalTime = INT32_MAX - 10;
  s->resetSessionTime();
  // SetUp put the clock at 1,000,000 microseconds, so the session lasts 4 seconds, or 4000 ms.
  // Only 10 ms of room is left in the total, so it must stop at INT32_MAX.
  PlatformLink::setClockMicros(5'000'000);
  s->updateTotalTime();
  EXPECT_EQ(s->giveTotalTime(), INT32_MAX);

  s->m_rateCountdown = 100;
  EXPECT_TRUE(s->checkIfRateTime(INT32_MAX));
  EXPECT_EQ(s->m_rateCountdown, 720000);
  s->m_rateCountdown = INT32_MAX - 1;
  // A negative elapsed time lengthens the countdown: INT32_MAX - 1 plus 5 would overflow, so it
  // stops at INT32_MAX.
  EXPECT_FALSE(s->checkIfRateTime(-5));
  EXPECT_EQ(s->m_rateCountdown, INT32_MAX);

  s->m_records[40].lockout = 1;
  s->adjustLockouts();
  s->adjustLockouts();
  EXPECT_EQ(s->m_records[40].lockout, 0);
}

TEST_F(StateTest, LaunchCountStopsAtItsTop) {
  auto writer = std::make_unique<ProgressRecord>();
  writer->m_launchCount = INT32_MAX;
  fs::create_directories(g_system->m_internalPath);
  writeFile(internalFile(), encoded(*writer));
  // Loading normally adds a launch, and here the sum would overflow, so the stored maximum has to
  // come back unchanged.
  EXPECT_EQ(makeState()->m_launchCount, INT32_MAX);
}

TEST_F(StateTest, NoMoreThanTwentyBonusPuzzlesOpen) {
  auto s = makeState();
  s->m_curDifficulty = 2;
  // 150 completed puzzles would earn 30 bonus puzzles at one per five, so it is the limit of 20
  // that stops the count here.
  for (int p = 1; p <= 150; ++p) {
    s->m_records[p].completed = 1;
    s->m_records[p].category = 2;
  }
  s->m_bonusLevels[2] = 20;
  EXPECT_EQ(s->calcNewBonusLevels(), 0);
  EXPECT_EQ(s->m_bonusLevels[2], 20);
}

// Plays the progress state's own operations the way the screens use them.
class Player {
 public:
  // The mt19937 sequence is fixed by the C++ standard and pick uses a plain remainder rather than
  // a library distribution, whose results may vary. A seed printed by a failed check therefore
  // replays the same run.
  Player(State& s, uint32_t seed) : m_s(s), m_random(seed) {}

  void step() {
    switch (pick(12)) {
      case 0: case 1: case 2: solve(); break;
      case 3: m_s.m_records[m_s.m_playingPuzzle].lockout = 5; break;  // the solution was shown
      case 4: buy(); break;
      case 5: if (m_s.numBombs() > 0) m_s.decBombs(); break;
      case 6: choose(); break;
      case 7: if (m_s.moreLevelsAvailable()) m_s.incPlayingLevel(); break;
      case 8: m_s.m_curDifficulty = pick(kDifficultyCount); m_s.setNagDifficulty(m_s.m_curDifficulty); break;
      case 9: rate(); break;
      case 10: options(); break;
      default: m_s.m_infoShown[pick(19)] = 1; break;
    }
  }

 private:
  // Gives 0 to n - 1. n must be above zero, since a remainder by zero is undefined, so callers
  // make sure that there is something to choose from.
  int pick(int n) { return static_cast<int>(m_random() % static_cast<uint32_t>(n)); }

  void solve() {
    const bool bonus = pick(4) == 0;
    const int puzzle = 1 + pick(kLevelPuzzleCount);
    m_s.setPlayingQVRLevel(puzzle);
    m_s.incTimesPlayed();
    LevelInfo& r = m_s.giveLevelInfo(puzzle);
    r.category = bonus ? 5 : m_s.m_curDifficulty;
    // This path returns without clearing m_inLevel or touching lockouts, times or medals, so runs
    // can also be saved with a puzzle still open.
    if (pick(3) == 0) {  // left before the end, or found a creature on the way
      m_s.m_creaturesFound += 1;
      r.frogFound = 1;
      m_s.RegisterAchievement(ACH_FROG, 100);
      return;
    }
    m_s.m_inLevel = 0;
    // adjustLockouts skips the current puzzle, so r.lockout below still holds the value it had
    // during play. A puzzle whose solution was shown therefore earns no medal or time on this
    // attempt.
    m_s.adjustLockouts();
    const int ms = 1000 + pick(900000);
    if (r.lockout == 0) {
      const int medal = 1 + pick(3);
      // Must come before completed is set: only the first solution of a puzzle opens further
      // levels.
      if (!r.completed) m_s.openAllowedLevels();
      r.completed = 1;
      r.medal = std::max(r.medal, medal);
      r.perfect = r.perfect || (medal == MEDAL_GOLD && pick(2) == 0);
      // Zero means that no time has been recorded yet, so it is replaced rather than compared; a
      // plain minimum would keep it at zero for good. Best moves follow the same rule.
      r.bestTime = r.bestTime == 0 ? static_cast<uint32_t>(ms) : std::min(r.bestTime, static_cast<uint32_t>(ms));
      r.bestMoves = r.bestMoves == 0 ? 10 + pick(90) : std::min(r.bestMoves, 10 + pick(90));
      r.gemFound = r.gemFound || pick(2) == 0;
      // Counts repeats of the same medal, not the medals themselves: three golds in a row after a
      // silver give 0, 1 and 2. m_lastMedal must be updated after this line.
      m_s.m_medalStreak = medal == m_s.m_lastMedal ? m_s.m_medalStreak + 1 : 0;
      m_s.m_lastMedal = medal;
      m_s.m_lastLevel = m_s.getPlayingLevel();
      m_s.RegisterAchievement(pick(ACH_COUNT), 100);
    }
    m_s.m_credits += pick(6);
    (void)m_s.calcNewBonusLevels();
    (void)m_s.checkIfRateTime(ms);
    m_s.resetSessionTime();
    // ms is in milliseconds and the clock in microseconds. Moving the clock between the reset and
    // the update makes the session exactly as long as the solve time.
    PlatformLink::setClockMicros(PlatformLink::clockMicros() + int64_t{1000} * ms);
    m_s.updateTotalTime();
  }

  void buy() {
    if (m_s.m_credits < 10) return;
    m_s.m_credits -= 10;
    if (pick(2) == 0) {
      m_s.m_hints += 1;
    } else {
      m_s.incBombs();
    }
  }

  void choose() {
    const int d = m_s.m_curDifficulty;
    if (m_s.bonusLevelsAvailable() > 0 && pick(3) == 0) {
      m_s.setPlayingLevel(pick(m_s.bonusLevelsAvailable()), true);
    } else {
      // The allowed count can grow beyond the levels that exist, so the pick is held to 0 to 99.
      m_s.setPlayingLevel(pick(std::min(m_s.m_allowedLevels[d], 100)), false);
    }
  }

  void rate() {
    switch (pick(3)) {
      case 0: m_s.m_rated = 1; m_s.m_credits += 100; break;
      // 600,000,000 ms is about 167 hours, far above the 480000 and 720000 used elsewhere, so the
      // loader must accept a countdown this long without resetting it.
      case 1: m_s.m_rateCountdown = 600000000; break;
      default: break;  // later
    }
  }

  void options() {
    switch (pick(6)) {
      // Flipping the lowest bit keeps each flag at 0 or 1, the values the file format accepts.
      case 0: m_s.m_musicOn ^= 1; break;
      case 1: m_s.m_sfxOn ^= 1; break;
      case 2: m_s.m_voiceOn ^= 1; break;
      case 3: m_s.m_creaturesOn ^= 1; break;
      case 4: m_s.m_maleVoice ^= 1; break;
      // incBackground saves by itself, so some runs write the progress file several times before
      // the test's own save.
      default: m_s.incBackground(); break;
    }
  }

  State& m_s;
  std::mt19937 m_random;
};

// Every state the game itself can reach loads back unchanged: nothing is reset, nothing kept
// aside, and a second save writes the same bytes.
TEST_F(StateTest, EveryReachableStateLoadsBackUnchanged) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    {
      auto s = makeState();
      Player player(*s, seed);
      // Forty seeds of 400 steps make 16,000 operations, each run starting from a fresh state.
      for (int i = 0; i < 400; ++i) player.step();
      ASSERT_TRUE(s->writeStateFile()) << "seed " << seed;
    }
    std::vector<uint8_t> saved = readFile(internalFile());
    auto record = std::make_unique<ProgressRecord>();
    StateFileResult result = decodeStateFile(saved.data(), saved.size(), *record);
    ASSERT_TRUE(result.ok()) << "seed " << seed;
    // A reset here means that the loader's range for a field is narrower than what play can
    // produce, which would cost a player real progress. Each one is listed with its seed.
    for (const FieldReset& reset : result.resets) ADD_FAILURE() << "seed " << seed << ": " << describe(reset);

    auto reread = makeState();
    ASSERT_TRUE(reread->m_fileLoaded) << "seed " << seed;
    reread->m_launchCount -= 1;
    EXPECT_EQ(encoded(*reread), saved) << "seed " << seed;
    ASSERT_TRUE(reread->writeStateFile());
    EXPECT_FALSE(fs::exists(internalFile() + ".original")) << "seed " << seed;
    // Without this the next seed would load this run's progress instead of starting from the
    // defaults.
    fs::remove(internalFile());
  }
}

// The player's switches in the progress state are what the audio code hears.
TEST_F(StateTest, SoundOptionsFollowTheProgressState) {
  connectSoundOptions();
  auto s = makeState();
  struct Case {
    uint8_t music, sfx, voice, male;
  };
  // Across the four cases each switch goes through a different pattern of on and off, so an option
  // wired to the wrong field fails at least one check.
  for (Case c : {Case{0, 1, 1, 0}, Case{1, 0, 1, 1}, Case{1, 1, 0, 0}, Case{0, 0, 0, 1}}) {
    s->m_musicOn = c.music;
    s->m_sfxOn = c.sfx;
    s->m_voiceOn = c.voice;
    s->m_maleVoice = c.male;
    EXPECT_EQ(soundMusicOn(), c.music != 0);
    EXPECT_EQ(soundSfxOn(), c.sfx != 0);
    EXPECT_EQ(soundVoiceOn(), c.voice != 0);
    EXPECT_EQ(soundMaleVoice(), c.male != 0);
  }
  // With no progress state the sound code falls back to music, effects and voice on, and the male
  // voice off.
  g_state = nullptr;
  EXPECT_TRUE(soundMusicOn() && soundSfxOn() && soundVoiceOn());
  EXPECT_FALSE(soundMaleVoice());
  // TearDown does not clear this pointer, so the test disconnects the options itself before the
  // next one runs.
  g_soundOptions = nullptr;
}

}  // namespace
