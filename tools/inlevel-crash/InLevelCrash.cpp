// Kill test for the in-level file: a saver process plays a puzzle and writes its position after
// every move through the game's own save path, and the driver kills it with SIGKILL at random
// moments. After each kill the file must hold either the last image the saver reported written
// or the one it was writing, byte for byte, and the game's own loader must restore it.
//
//   tacklo-inlevel-crash [--kills N] [--seed S] [--max-delay-us U] [--dir D]   the driver
//   tacklo-inlevel-crash --save DIR                                           the saver (run by the driver)
#include "engine/TackloEngine.h"
#include "play/LevelSave.h"
#include "platform/files/FileUtils.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr TEngOrUi kUser = EUserSide;
constexpr const char* kFileName = "gameSTATE.QVR";
// Every so many moves the saver takes a few back, so that saved histories also hold moves
// beyond the current index, as a player's do.
constexpr int kTakeBackEvery = 40;
constexpr int kTakeBackMoves = 3;
constexpr int kHistoryRestart = 1900;

void startPuzzle() {
    CNewGameSettings settings;
    settings.seed = 12345;
    settings.puzzleNumber = 7;
    settings.genre = EPuzzleSetLevels;
    settings.difficulty = 1;
    settings.level = 7;
    TBengine.Px_InitialiseNewGame(kUser, &settings);
}

// Step k of the saver's game; the same k always gives the same position.
void playStep(unsigned k) {
    CGameState& state = TBengine.m_gameState;
    if (state.m_historyLength >= kHistoryRestart) {
        TBengine.Px_RestoreGameState(kUser, nullptr, 1);
        return;
    }
    if (k % kTakeBackEvery == kTakeBackEvery - 1) {
        TBengine.Px_RepositionGame(kUser, state.m_historyPosition - kTakeBackMoves);
        return;
    }
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(kUser, &list);
    if (count <= 0) return;
    CGameSpecificMove move = list[(k * 2654435761u >> 8) % static_cast<unsigned>(count)];
    TBengine.Px_AddMoveToHistory(kUser, move, 0);
    TBengine.Px_CollapseMoveHistory(kUser);
}

int runSaver(const std::string& dir) {
    const std::string path = dir + kFileName;
    startPuzzle();
    for (unsigned k = 0;; ++k) {
        playStep(k);
        if (!writeInLevelImage(path)) return 2;
        // Reported only once the write is complete: the driver's lower bound.
        const std::string line = std::to_string(k) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    }
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    return FileUtils::instance().getData(path, out);
}

// The images the saver writes after steps `last` and `last + 1`, made by the same save path.
bool expectedImages(long last, const std::string& scratchDir, std::vector<std::uint8_t>& earlier,
                    std::vector<std::uint8_t>& later) {
    const std::string scratch = scratchDir + "expected.QVR";
    startPuzzle();
    for (long k = 0; k <= last + 1; ++k) {
        playStep(static_cast<unsigned>(k));
        if (k == last) {
            if (!writeInLevelImage(scratch) || !readFile(scratch, earlier)) return false;
        }
    }
    return writeInLevelImage(scratch) && readFile(scratch, later);
}

struct Tally {
    int none = 0;
    int earlier = 0;
    int later = 0;
    int failures = 0;
};

std::string makeDirectory(const std::string& base) {
    std::string pattern = base + "inlevel-crash-XXXXXX";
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

// One kill: start a saver in an empty directory, kill it `delayUs` after its first save, and
// check what it left.
bool killOnce(const std::string& self, const std::string& base, unsigned delayUs, Tally& tally) {
    const std::string dir = makeDirectory(base);
    if (dir.empty()) {
        std::perror("inlevel-crash: mkdtemp");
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
        std::printf("inlevel-crash: the saver ended by itself (status %d)\n", status);
        tally.failures += 1;
        return true;
    }

    const std::string path = dir + kFileName;
    std::vector<std::uint8_t> found;
    const bool exists = FileUtils::instance().isFileExist(path) && readFile(path, found);
    bool ok = true;
    if (!exists) {
        ok = last < 0;
        tally.none += ok ? 1 : 0;
    } else {
        std::vector<std::uint8_t> earlier;
        std::vector<std::uint8_t> later;
        if (!expectedImages(last, dir, earlier, later)) return false;
        if (last >= 0 && found == earlier) {
            tally.earlier += 1;
        } else if (found == later) {
            tally.later += 1;
        } else {
            ok = false;
        }
        startPuzzle();
        ok = ok && readInLevelImage(path) == InLevelRead::Restored;
    }
    if (!ok) {
        std::printf("inlevel-crash: after %u us (last image reported %ld) the file in %s is neither image\n",
                    delayUs, last, dir.c_str());
        tally.failures += 1;
        return true;
    }
    FileUtils& files = FileUtils::instance();
    for (const std::string& name : files.listDirectory(dir)) (void)files.removeFile(dir + name);
    ::rmdir(dir.c_str());
    return true;
}

int runDriver(const std::string& self, int kills, unsigned seed, unsigned maxDelayUs, const std::string& base) {
    std::printf("inlevel-crash: %d kills, seed %u, delays up to %u us\n", kills, seed, maxDelayUs);
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> delay(0, maxDelayUs);
    Tally tally;
    for (int i = 0; i < kills; ++i) {
        if (!killOnce(self, base, delay(random), tally)) {
            std::printf("inlevel-crash: could not run kill %d\n", i + 1);
            return 2;
        }
    }
    std::printf("inlevel-crash: no file yet %d, earlier image %d, later image %d, torn or wrong %d\n", tally.none,
                tally.earlier, tally.later, tally.failures);
    return tally.failures == 0 ? 0 : 1;
}

void usage() {
    std::printf("usage: tacklo-inlevel-crash [--kills N] [--seed S] [--max-delay-us U] [--dir D]\n"
                "SIGKILLs a process that saves a puzzle position in a loop, N times, and checks that\n"
                "each kill leaves the last written image or the one being written, and that it loads.\n");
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
        std::printf("inlevel-crash: cannot find its own program to start the saver\n");
        return 2;
    }
    return runDriver(self, kills, seed, maxDelayUs, base);
}
