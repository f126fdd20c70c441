// The kill test of the game itself: tacklo-play-crash starts the real program on its offscreen
// backend with a script that opens a puzzle and plays moves and take-backs, SIGKILLs it at a
// random moment of the play (every other kill at a moment from the program's start to a little
// past its first save, so that start-up, the first progress write and the first position saved
// are cut too), starts it again with "Continue" and checks what it resumes. The
// program says, with TACKLO_VERBOSE=1, which position each settled move queued for saving, when
// the background writer had written it, and which position a restore resumed (each by the
// checksum of its image). A resumed position must be no older than the last one queued at least
// 250 ms before the kill, or else no older than the last one written (the disk took longer than
// that: counted apart), be legal (the restore checks every move), and the save files must be
// whole, none set aside as refused.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleAllowance = 0.25;  // seconds: a save this young may still be on its way
constexpr long long kPositionBytes = 52492;
constexpr long long kProgressBytes = 57890;
constexpr int kRounds = 8;

const char* const kOpenPuzzle =
    "wait 2\npress ready\nwait 20\npress play\nwait 20\npress Novice\nwait 20\npress level1\nwait 30\n"
    "expect-screen PlayScene\n";
// The first Novice puzzle: the purple piece on the bottom row slides one cell left and back;
// the arrow at the bottom right takes a move back.
const char* const kRound =
    "drag 420 340 298 340 12\nwait 6\ntap 648 58\nwait 24\ndrag 420 340 298 340 12\nwait 6\n"
    "drag 298 340 420 340 12\nwait 6\n";
const char* const kContinue = "wait 2\npress ready\nwait 60\nquit\n";

struct Options {
    std::string program;
    std::string base = "/tmp/";
    int kills = 200;
    int jobs = 2;
    unsigned seed = std::random_device{}();
};

// When a run is killed: `after` seconds after its first queued save, or after its start.
struct Kill {
    double after = -1.0;  // below 0: the run goes to its end
    bool fromStart = false;
};

struct Save {
    std::string image;
    double at = 0.0;  // seconds since the start of the run, as the driver read the line
};

enum class Verdict { Last, Earlier, SlowDisk, NoneYet, Lost, Older, Torn, Refused, Broken };
constexpr int kVerdicts = 9;

struct Tally {
    std::mutex mutex;
    int counts[kVerdicts] = {};
};

const char* name(Verdict v) {
    switch (v) {
    case Verdict::Last: return "resumed at the last settled move";
    case Verdict::Earlier: return "at an earlier one (its successor queued under 250 ms before the kill)";
    case Verdict::SlowDisk: return "at the last one written (newer ones still being written, the disk slower than 250 ms)";
    case Verdict::NoneYet: return "killed before any save was due";
    case Verdict::Lost: return "no Continue although a save was due";
    case Verdict::Older: return "resumed an older position";
    case Verdict::Torn: return "torn file";
    case Verdict::Refused: return "file refused";
    case Verdict::Broken: return "the run itself failed";
    }
    return "";
}

bool writeText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

long long sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool anyRejected(const std::string& dir) {
    bool found = false;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(d)) found = found || std::strstr(entry->d_name, ".rejected");
        ::closedir(d);
    }
    return found;
}

// A run's data folder has folders of its own (the external copy's), so it goes as a tree.
void removeTree(const std::string& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The image checksum a line of the program's names after `marker`, or empty.
std::string imageAfter(const std::string& line, const char* marker) {
    if (line.find(marker) == std::string::npos) return {};
    const std::size_t at = line.find("(image ");
    return at == std::string::npos ? std::string() : line.substr(at + 7, 8);
}

// Runs the program on `script` in `dir`, SIGKILLed as `kill` says. Returns the saves it reported
// queued and written, the kill time in `killAt` (or the end), and the position it resumed (empty:
// none) in `resumed`.
bool run(const Options& o, const std::string& dir, const std::string& script, Kill kill,
         std::vector<Save>& saves, std::vector<Save>& written, double& killAt, std::string& resumed) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("TACKLO_VERBOSE", "1", 1);
        ::execl(o.program.c_str(), o.program.c_str(), "--offscreen", "--script", script.c_str(), "--data-dir",
                dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    const Clock::time_point start = Clock::now();
    const auto now = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::string pending;
    double deadline = kill.fromStart ? kill.after : -1.0;
    bool killed = false;
    killAt = -1.0;
    const auto takeLines = [&](double stamp) {
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (std::string image = imageAfter(line, "queued for saving"); !image.empty()) {
                saves.push_back({image, stamp});
                if (deadline < 0.0 && kill.after >= 0.0) deadline = stamp + kill.after;
            } else if (std::string back = imageAfter(line, "resumed at move"); !back.empty()) {
                resumed = back;
            } else if (std::string done = imageAfter(line, "written"); !done.empty()) {
                written.push_back({done, stamp});
            }
        }
    };
    for (;;) {
        if (!killed && deadline >= 0.0 && now() >= deadline) {
            ::kill(child, SIGKILL);
            killed = true;
            killAt = now();
        }
        pollfd p{fds[0], POLLIN, 0};
        const int wait = deadline >= 0.0 && !killed ? std::max(0, static_cast<int>((deadline - now()) * 1000.0)) : 1000;
        if (::poll(&p, 1, wait) < 0) continue;
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        // A line read after the kill was written before it.
        takeLines(killed ? killAt : now());
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (killAt < 0.0) killAt = now();
    return killed ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The index of the newest save of `image` queued no later than `before`, or -1.
int indexOf(const std::vector<Save>& saves, const std::string& image, double before) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(saves.size()); ++i) {
        if (saves[i].image == image && saves[i].at <= before) found = i;
    }
    return found;
}

Verdict judge(const std::vector<Save>& saves, const std::vector<Save>& written, double killAt,
              const std::string& resumed) {
    int due = -1;  // the newest save queued at least the allowance before the kill
    for (int i = 0; i < static_cast<int>(saves.size()); ++i) {
        if (saves[i].at <= killAt - kSettleAllowance) due = i;
    }
    const int onDisk = written.empty() ? -1 : indexOf(saves, written.back().image, written.back().at);
    const int found = resumed.empty() ? -1 : indexOf(saves, resumed, killAt);
    if (resumed.empty()) {
        if (due < 0) return Verdict::NoneYet;
        return onDisk < 0 ? Verdict::SlowDisk : Verdict::Lost;
    }
    if (found >= 0 && found >= due) {
        return found == static_cast<int>(saves.size()) - 1 ? Verdict::Last : Verdict::Earlier;
    }
    return found >= 0 && found >= onDisk ? Verdict::SlowDisk : Verdict::Older;
}

std::string makeDir(const Options& o, const char* tag) {
    std::string pattern = o.base + "tacklo-play-crash-" + tag + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    const std::string dir = pattern + "/";
    // A player who answered the age question in an earlier run.
    if (!writeText(dir + "desktop-activity.cfg", "ageBand=2\nfirstBootDone=1\n")) return {};
    return dir;
}

// One kill and one restart; the directory is kept for a look when the verdict is bad. A kill
// from the start may come before any save was queued.
Verdict killOnce(const Options& o, const std::string& playScript, const std::string& continueScript, Kill kill,
                 int index) {
    const std::string dir = makeDir(o, "kill");
    if (dir.empty()) return Verdict::Broken;
    std::vector<Save> saves;
    std::vector<Save> written;
    double killAt = 0.0;
    std::string resumed;
    if (!run(o, dir, playScript, kill, saves, written, killAt, resumed) || (saves.empty() && !kill.fromStart)) {
        return Verdict::Broken;
    }
    const long long position = sizeOf(dir + "gameSTATE.QVR");
    const long long progress = sizeOf(dir + "TACKLOSTATE2.QVR");
    Verdict verdict = Verdict::Broken;
    std::vector<Save> after;
    std::vector<Save> afterWritten;
    double ignored = 0.0;
    if ((position >= 0 && position != kPositionBytes) || (progress >= 0 && progress != kProgressBytes)) {
        verdict = Verdict::Torn;
    } else if (!run(o, dir, continueScript, Kill{}, after, afterWritten, ignored, resumed)) {
        verdict = Verdict::Broken;
    } else if (anyRejected(dir)) {
        verdict = Verdict::Refused;
    } else {
        verdict = judge(saves, written, killAt, resumed);
    }
    const bool good = verdict == Verdict::Last || verdict == Verdict::Earlier || verdict == Verdict::SlowDisk ||
                      verdict == Verdict::NoneYet;
    if (good) {
        removeTree(dir);
    } else {
        std::printf("play-crash: kill %d %.3f s after its %s: %s; kept %s\n", index, kill.after,
                    kill.fromStart ? "start" : "first save", name(verdict), dir.c_str());
    }
    return verdict;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--program" && hasValue) {
            o.program = argv[++i];
        } else if (arg == "--kills" && hasValue) {
            o.kills = std::atoi(argv[++i]);
        } else if (arg == "--jobs" && hasValue) {
            o.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && hasValue) {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--dir" && hasValue) {
            o.base = argv[++i];
            if (o.base.empty() || o.base.back() != '/') o.base += '/';
        } else {
            return false;
        }
    }
    return !o.program.empty() && o.kills > 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Each kill that goes wrong is told as it happens, also into a log file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("usage: tacklo-play-crash --program PATH [--kills N] [--jobs J] [--seed S] [--dir D]\n"
                    "Kills the game N times at random moments of a scripted puzzle (every other kill in its\n"
                    "start-up or its first save) and checks that Continue resumes a legal position no older\n"
                    "than the last settled move (250 ms allowed).\n");
        return 0;
    }
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: tacklo-play-crash --program PATH [--kills N] [--jobs J] [--seed S] [--dir D]\n");
        return 2;
    }
    const std::string scripts = makeDir(o, "scripts");
    if (scripts.empty()) return 2;
    std::string play = kOpenPuzzle;
    for (int i = 0; i < kRounds; ++i) play += kRound;
    play += "quit\n";
    const std::string playScript = scripts + "play.tks";
    const std::string continueScript = scripts + "continue.tks";
    if (!writeText(playScript, play) || !writeText(continueScript, kContinue)) return 2;

    // One run to the end measures how long the play lasts, so that the kills spread over all of it.
    const std::string calibration = makeDir(o, "calibration");
    std::vector<Save> saves;
    std::vector<Save> written;
    double end = 0.0;
    std::string resumed;
    if (calibration.empty() || !run(o, calibration, playScript, Kill{}, saves, written, end, resumed) ||
        saves.size() < 2) {
        std::fprintf(stderr, "play-crash: the program did not play the script (%zu saves reported)\n", saves.size());
        return 2;
    }
    removeTree(calibration);
    const double span = end - saves.front().at;
    // Start-up reaches to the first position written; a little past it, so the kills from the
    // start also fall on and just after that first save.
    const double startUp = 1.25 * (written.empty() ? saves.front().at : written.front().at);
    std::printf("play-crash: %d kills, %d at a time, seed %u, over %.2f s of play (%zu settled changes); every other "
                "kill within %.2f s of the start\n",
                o.kills, o.jobs, o.seed, span, saves.size(), startUp);

    Tally tally;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j) {
        workers.emplace_back([&] {
            for (int i; (i = next++) < o.kills;) {
                std::mt19937 random(o.seed + static_cast<unsigned>(i));
                Kill kill;
                kill.fromStart = i % 2 == 1;
                kill.after = std::uniform_real_distribution<double>(0.0, kill.fromStart ? startUp : span)(random);
                const Verdict v = killOnce(o, playScript, continueScript, kill, i);
                std::lock_guard lock(tally.mutex);
                tally.counts[static_cast<int>(v)] += 1;
            }
        });
    }
    for (std::thread& t : workers) t.join();
    removeTree(scripts);
    int bad = 0;
    for (int v = 0; v < kVerdicts; ++v) {
        std::printf("play-crash: %5d %s\n", tally.counts[v], name(static_cast<Verdict>(v)));
        if (v >= static_cast<int>(Verdict::Lost)) bad += tally.counts[v];
    }
    std::printf("play-crash: %d of %d kills resumed rightly\n", o.kills - bad, o.kills);
    return bad == 0 ? 0 : 1;
}
