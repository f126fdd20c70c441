// Kill test for the progress file: a saver process changes the progress state and writes it
// through the game's own save path in a tight loop, and the driver kills it with SIGKILL at
// random moments. After each kill the file must hold either the last state the saver reported
// written or the one it was writing, byte for byte, and the game's own loader must load it
// without resetting anything and clear away any temporary file the kill left.
//
//   tacklo-progress-crash [--kills N] [--seed S] [--max-delay-us U] [--dir D]   the driver
//   tacklo-progress-crash --save DIR                                           the saver (run by the driver)
#include "app/SystemANDROID.h"
#include "platform/activity/JavaCall.h"
#include "platform/activity/JavaRegistry.h"
#include "platform/files/FileUtils.h"
#include "progress/State.h"
#include "progress/StateFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kFileName = "TACKLOSTATE2.QVR";

// Step k of the saver: a few fields take values that depend on k, one puzzle record a turn.
void applyStep(ProgressRecord& r, long k) {
  r.m_credits = static_cast<int32_t>(k % kCounterLimit);
  r.m_hints = static_cast<int32_t>(k % 7);
  r.m_totalTime = static_cast<int32_t>(k % 1'000'000 * 3);
  LevelInfo& info = r.m_records[1 + k % kLevelPuzzleCount];
  info.timesPlayed = static_cast<int32_t>(k % kCounterLimit);
  info.completed = 1;
  info.category = static_cast<int32_t>(k % kDifficultyCount);
  info.medal = static_cast<int32_t>(1 + k % 3);
}

// The bytes the saver writes after step k.
std::vector<uint8_t> imageAfter(long k) {
  auto record = std::make_unique<ProgressRecord>();
  for (long i = 0; i <= k; ++i) applyStep(*record, i);
  std::vector<uint8_t> bytes(kStateFileSize);
  encodeStateFile(*record, bytes.data());
  return bytes;
}

// A system object whose writable directory is `dir` and which has no external permission.
std::unique_ptr<SystemANDROID> systemIn(const std::string& dir) {
  FileUtils::instance().setWritablePathOverride(dir);
  auto registry = std::make_unique<JavaRegistry>();
  registry->registerBoolean(JavaCall::kActivityClass, "hasExternalPermission", [] { return false; });
  registry->registerString(JavaCall::kActivityClass, "getInternalFileLocation", [dir] { return dir; });
  JavaCall::setBackend(std::move(registry));
  auto system = std::make_unique<SystemANDROID>();
  g_system = system.get();
  return system;
}

int runSaver(const std::string& dir) {
  // Reports go to the driver alone; the game's own log lines go nowhere.
  const int reports = ::dup(STDOUT_FILENO);
  if (reports < 0 || std::freopen("/dev/null", "w", stdout) == nullptr) return 4;
  auto system = systemIn(dir);
  State state;
  g_state = &state;
  static_cast<ProgressRecord&>(state) = ProgressRecord{};  // what imageAfter starts from
  for (long k = 0;; ++k) {
    applyStep(state, k);
    if (!state.writeStateFile()) return 2;
    // Reported only once the write is complete: the driver's lower bound.
    const std::string line = std::to_string(k) + "\n";
    if (::write(reports, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
  }
}

struct Tally {
  int none = 0;
  int earlier = 0;
  int later = 0;
  int failures = 0;
};

std::string makeDirectory(const std::string& base) {
  std::string pattern = base + "progress-crash-XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern + "/";
}

// Reads the saver's reports until one whole line has arrived (or the pipe closes).
void awaitFirstReport(int fd, std::string& text) {
  char buffer[256];
  while (text.find('\n') == std::string::npos) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The last step the saver reported as written, or -1 when it reported none. A line cut off by
// the kill is not a report.
long lastReported(int fd, std::string& text) {
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  const std::size_t end = text.find_last_of('\n');
  if (end == std::string::npos) return -1;
  const std::size_t previous = end == 0 ? std::string::npos : text.find_last_of('\n', end - 1);
  const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
  return std::strtol(text.c_str() + start, nullptr, 10);
}

std::string selfPath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

// The game's loader on what the kill left: it must load, reset nothing, keep nothing aside and
// leave no temporary file.
bool loadsCleanly(const std::string& dir, long credits) {
  auto system = systemIn(dir);
  auto state = std::make_unique<State>();  // removes leftover temporaries, then loads
  g_state = state.get();
  bool ok = state->m_fileLoaded && state->m_credits == credits;
  for (const std::string& name : FileUtils::instance().listDirectory(dir)) {
    if (name != kFileName) {
      std::printf("progress-crash: %s left beside the file after loading\n", name.c_str());
      ok = false;
    }
  }
  g_state = nullptr;
  g_system = nullptr;
  return ok;
}

// One kill: start a saver in an empty directory, kill it `delayUs` after its first save, and
// check what it left.
bool killOnce(const std::string& self, const std::string& base, unsigned delayUs, Tally& tally) {
  const std::string dir = makeDirectory(base);
  if (dir.empty()) {
    std::perror("progress-crash: mkdtemp");
    return false;
  }
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(self.c_str(), self.c_str(), "--save", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The kill falls within the save loop, not in the saver's start-up.
  std::string reports;
  awaitFirstReport(fds[0], reports);
  ::usleep(delayUs);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  const long last = lastReported(fds[0], reports);
  ::close(fds[0]);
  if (!WIFSIGNALED(status)) {
    std::printf("progress-crash: the saver ended by itself (status %d)\n", status);
    tally.failures += 1;
    return true;
  }

  FileUtils& files = FileUtils::instance();
  const std::string path = dir + kFileName;
  std::vector<uint8_t> found;
  const bool exists = files.isFileExist(path) && files.getData(path, found);
  bool ok = true;
  if (!exists) {
    ok = last < 0;
    tally.none += ok ? 1 : 0;
  } else if (last >= 0 && found == imageAfter(last)) {
    tally.earlier += 1;
    ok = loadsCleanly(dir, last);
  } else if (found == imageAfter(last + 1)) {
    tally.later += 1;
    ok = loadsCleanly(dir, last + 1);
  } else {
    ok = false;
  }
  if (!ok) {
    std::printf("progress-crash: after %u us (last state reported %ld) the file in %s is wrong\n", delayUs, last,
                dir.c_str());
    tally.failures += 1;
    return true;
  }
  for (const std::string& name : files.listDirectory(dir)) (void)files.removeFile(dir + name);
  ::rmdir(dir.c_str());
  return true;
}

int runDriver(const std::string& self, int kills, unsigned seed, unsigned maxDelayUs, const std::string& base) {
  std::printf("progress-crash: %d kills, seed %u, delays up to %u us\n", kills, seed, maxDelayUs);
  std::mt19937 random(seed);
  std::uniform_int_distribution<unsigned> delay(0, maxDelayUs);
  Tally tally;
  for (int i = 0; i < kills; ++i) {
    if (!killOnce(self, base, delay(random), tally)) {
      std::printf("progress-crash: could not run kill %d\n", i + 1);
      return 2;
    }
  }
  std::printf("progress-crash: no file yet %d, earlier state %d, later state %d, torn or wrong %d\n", tally.none,
              tally.earlier, tally.later, tally.failures);
  return tally.failures == 0 ? 0 : 1;
}

void usage() {
  std::printf("usage: tacklo-progress-crash [--kills N] [--seed S] [--max-delay-us U] [--dir D]\n"
              "SIGKILLs a process that saves the progress file in a loop, N times, and checks that\n"
              "each kill leaves the last written state or the one being written, and that it loads.\n");
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 50;
  unsigned seed = std::random_device{}();
  unsigned maxDelayUs = 20000;
  std::string base = "/tmp/";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--save" && hasValue) return runSaver(argv[++i]);
    if (arg == "--kills" && hasValue) {
      kills = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--max-delay-us" && hasValue) {
      maxDelayUs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--dir" && hasValue) {
      base = argv[++i];
      if (base.back() != '/') base += '/';
    } else if (arg == "--help") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }
  const std::string self = selfPath();
  if (self.empty()) {
    std::printf("progress-crash: cannot find its own program to start the saver\n");
    return 2;
  }
  return runDriver(self, kills, seed, maxDelayUs, base);
}
