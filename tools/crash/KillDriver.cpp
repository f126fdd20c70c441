// The kill tests' shared driver: start a saver, SIGKILL it, judge what it left, tally, repeat.
#include "tools/crash/KillDriver.h"

#include "platform/files/FileUtils.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace killtest {
namespace {

struct Tally {
    int fromStart = 0;  // kills timed from the saver's start, not from its first report
    int none = 0;
    int earlier = 0;
    int later = 0;
    int failures = 0;
};

std::string makeDirectory(const KillTest& test, const std::string& base) {
    std::string pattern = base + test.name + "-XXXXXX";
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

// Starts the saver in `dir` and kills it `delayUs` after its first report, or after its start
// when `fromStart` (so that the kill can fall in its start-up or its first save); `last` is the
// last step it reported (-1: none) and `status` how it ended. False when it could not be started.
bool runAndKill(const std::string& self, const std::string& dir, unsigned delayUs, bool fromStart, long& last,
                int& status, unsigned& startupUs) {
    const auto started = std::chrono::steady_clock::now();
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
    std::string reports;
    if (!fromStart) {
        awaitFirstReport(fds[0], reports);
        const auto took = std::chrono::steady_clock::now() - started;
        startupUs = static_cast<unsigned>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    }
    ::usleep(delayUs);
    ::kill(child, SIGKILL);
    status = 0;
    ::waitpid(child, &status, 0);
    last = lastReported(fds[0], reports);
    ::close(fds[0]);
    return true;
}

// Whether the file in `dir` is one the saver wrote whole, after a kill whose last report was
// `last`, and loads; counted in `tally`. False when the expected images could not be made.
bool judge(const KillTest& test, const std::string& dir, long last, Tally& tally, bool& ok) {
    FileUtils& files = FileUtils::instance();
    const std::string path = dir + test.fileName;
    std::vector<std::uint8_t> found;
    if (!files.isFileExist(path) || !files.getData(path, found)) {
        ok = last < 0;
        tally.none += ok ? 1 : 0;
        return true;
    }
    std::vector<std::uint8_t> earlier;
    std::vector<std::uint8_t> later;
    if (!test.images(dir, last, earlier, later)) return false;
    if (last >= 0 && found == earlier) {
        tally.earlier += 1;
        ok = test.loads(dir, last);
    } else if (found == later) {
        tally.later += 1;
        ok = test.loads(dir, last + 1);
    } else {
        ok = false;
    }
    return true;
}

void removeDirectory(const std::string& dir) {
    FileUtils& files = FileUtils::instance();
    for (const std::string& name : files.listDirectory(dir)) (void)files.removeFile(dir + name);
    ::rmdir(dir.c_str());
}

// One kill: start a saver in an empty directory, kill it `delayUs` after its first save (or after
// its start), and check what it left. A directory whose file is wrong is kept for a look.
bool killOnce(const KillTest& test, const std::string& self, const std::string& base, unsigned delayUs,
              bool fromStart, Tally& tally, unsigned& startupUs) {
    const std::string dir = makeDirectory(test, base);
    if (dir.empty()) {
        std::perror((std::string(test.name) + ": mkdtemp").c_str());
        return false;
    }
    long last = -1;
    int status = 0;
    if (!runAndKill(self, dir, delayUs, fromStart, last, status, startupUs)) return false;
    tally.fromStart += fromStart ? 1 : 0;
    if (!WIFSIGNALED(status)) {
        std::printf("%s: the saver ended by itself (status %d)\n", test.name, status);
        tally.failures += 1;
        return true;
    }
    bool ok = false;
    if (!judge(test, dir, last, tally, ok)) return false;
    if (!ok) {
        std::printf("%s: %u us after its %s (last %s reported %ld) the file in %s is wrong\n", test.name, delayUs,
                    fromStart ? "start" : "first report", test.written, last, dir.c_str());
        tally.failures += 1;
        return true;
    }
    removeDirectory(dir);
    return true;
}

int runDriver(const KillTest& test, const std::string& self, int kills, unsigned seed, unsigned maxDelayUs,
              const std::string& base) {
    std::printf("%s: %d kills, seed %u, delays up to %u us\n", test.name, kills, seed, maxDelayUs);
    std::mt19937 random(seed);
    std::uniform_int_distribution<unsigned> delay(0, maxDelayUs);
    Tally tally;
    // How long the last saver took from its start to its first report.
    unsigned startupUs = 0;
    for (int i = 0; i < kills; ++i) {
        // Every other kill is timed from the start, at a moment up to a little past the first
        // report of the saver before, so that start-up and the first save are cut as often as
        // the saves that follow.
        const bool fromStart = i % 2 == 1;
        const unsigned delayUs =
            fromStart ? std::uniform_int_distribution<unsigned>(0, startupUs + startupUs / 4)(random) : delay(random);
        if (!killOnce(test, self, base, delayUs, fromStart, tally, startupUs)) {
            std::printf("%s: could not run kill %d\n", test.name, i + 1);
            return 2;
        }
    }
    std::printf("%s: %d kills timed from the start; no file yet %d, earlier %s %d, later %s %d, torn or wrong %d\n",
                test.name, tally.fromStart, tally.none, test.written, tally.earlier, test.written, tally.later,
                tally.failures);
    return tally.failures == 0 ? 0 : 1;
}

void usage(const KillTest& test) {
    std::printf("usage: tacklo-%s [--kills N] [--seed S] [--max-delay-us U] [--dir D]\n%s", test.name, test.what);
}

}  // namespace

bool reportStep(int fd, long step) {
    const std::string line = std::to_string(step) + "\n";
    return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int runKillTest(const KillTest& test, int argc, char** argv) {
    int kills = 50;
    unsigned seed = std::random_device{}();
    unsigned maxDelayUs = 20000;
    std::string base = "/tmp/";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--save" && hasValue) return test.save(argv[++i]);
        if (arg == "--kills" && hasValue) {
            kills = std::atoi(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--max-delay-us" && hasValue) {
            maxDelayUs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--dir" && hasValue) {
            base = argv[++i];
            if (base.empty() || base.back() != '/') base += '/';
        } else if (arg == "--help") {
            usage(test);
            return 0;
        } else {
            usage(test);
            return 2;
        }
    }
    const std::string self = selfPath();
    if (self.empty()) {
        std::printf("%s: cannot find its own program to start the saver\n", test.name);
        return 2;
    }
    return runDriver(test, self, kills, seed, maxDelayUs, base);
}

}  // namespace killtest
