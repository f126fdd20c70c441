// Start-up figures of the real program: starts tacklo-blocks the number of times asked in a
// window on a virtual X display (Xvfb, SDL's software renderer), presses the splash's ready
// button as a player would (xdotool), and prints the medians of: process start to the first
// frame presented, to the splash's button being usable (the sheets loaded), the press to the
// main menu's first frame, and the peak resident memory with the "high" art. The program
// reports its moments through the start-up trace (app/StartupTrace.h).
//
// Usage: startup_bench [--runs N] [--program PATH] [--size WxH] [--gl-framebuffer]
//
// SDL draws the window with its software renderer, and the program itself shows the frame
// through X shared memory without any GL, as a player gets it. --gl-framebuffer makes SDL back
// the window's surface with an OpenGL renderer instead, as SDL would by default (on Xvfb: Mesa's
// llvmpipe, whose first shader compilation alone costs a few hundred milliseconds).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFirstFrameTarget = 150.0;
constexpr double kReadyTarget = 600.0;
constexpr double kMenuTarget = 1000.0;
constexpr double kMemoryTargetMB = 250.0;
constexpr int kTimeoutMs = 20000;

std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Starts a program with extra environment entries; its output goes to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (FILE* out = std::fopen(log.c_str(), "w")) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(out), STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int runQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::map<std::string, std::int64_t> readTrace(const std::string& path) {
    std::map<std::string, std::int64_t> events;
    std::ifstream in(path);
    std::string name;
    long long value = 0;
    while (in >> name >> value) events[name] = value;
    return events;
}

// Waits until the trace has the event; false after the timeout or when the program ended.
bool waitFor(const std::string& trace, const std::string& event, pid_t pid) {
    for (int waited = 0; waited < kTimeoutMs; waited += 2) {
        if (readTrace(trace).count(event)) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        sleepMs(2);
    }
    return false;
}

struct Run {
    double launchMs = 0;
    double globalsMs = 0;
    double firstFrameMs = 0;
    double readyMs = 0;
    double menuMs = 0;
    double settledMs = 0;
    double peakMB = 0;
    bool highArt = false;
};

struct Options {
    int runs = 5;
    std::string program;
    int width = 720;
    int height = 1280;
    bool glFramebuffer = false;
};

class VirtualDisplay {
public:
    bool start() {
        for (int n = 90; n < 140; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            m_name = ":" + std::to_string(n);
            m_pid = spawn({"Xvfb", m_name, "-screen", "0", "2600x2600x24", "-nolisten", "tcp"}, {}, "/dev/null");
            for (int waited = 0; waited < 5000; waited += 10) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
                sleepMs(10);
            }
            stop();
        }
        return false;
    }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
    ~VirtualDisplay() { stop(); }
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

std::optional<Run> runOnce(const Options& options, const std::string& display, const fs::path& work) {
    const fs::path data = work / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    // The age already answered, so the button is usable as soon as the sheets are loaded.
    std::ofstream(data / "desktop-activity.cfg") << "ageBand=2\nfirstBootDone=1\n";
    const std::string trace = (work / "trace.txt").string();
    fs::remove(trace);
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    const std::int64_t start = nowNanos();
    std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                    "TACKLO_STARTUP_TRACE=" + trace};
    // The environment's setting wins over the program's own choice.
    if (options.glFramebuffer) env.push_back("SDL_FRAMEBUFFER_ACCELERATION=1");
    const pid_t pid = spawn({options.program, "--size", size, "--data-dir", data.string()}, env,
                            (work / "program.log").string());
    if (!waitFor(trace, "ready-enabled", pid)) {
        std::fprintf(stderr, "the splash's button never became usable; see %s\n", (work / "program.log").c_str());
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    // The ready button sits at 20% of the height from the bottom, in the middle.
    const std::string click = "DISPLAY=" + display + " xdotool search --sync --onlyvisible --name 'Tacklo Blocks' " +
                              "mousemove --window %1 " + std::to_string(options.width / 2) + " " +
                              std::to_string(options.height * 8 / 10) + " click 1";
    for (int attempt = 0; attempt < 50 && !readTrace(trace).count("menu-frame"); ++attempt) {
        if (runQuietly(click) != 0) sleepMs(20);
        if (waitFor(trace, "menu-frame", pid)) break;
    }
    const bool reached = waitFor(trace, "menu-settled", pid);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!reached) {
        std::fprintf(stderr, "the main menu never showed; see %s\n", (work / "program.log").c_str());
        return std::nullopt;
    }
    const auto events = readTrace(trace);
    Run run;
    run.launchMs = static_cast<double>(events.at("launch") - start) / 1e6;
    run.globalsMs = static_cast<double>(events.at("globals") - start) / 1e6;
    run.firstFrameMs = static_cast<double>(events.at("first-frame") - start) / 1e6;
    run.readyMs = static_cast<double>(events.at("ready-enabled") - start) / 1e6;
    run.menuMs = static_cast<double>(events.at("menu-frame") - events.at("ready-pressed")) / 1e6;
    run.settledMs = static_cast<double>(events.at("menu-settled") - events.at("ready-pressed")) / 1e6;
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.highArt = events.count("art-high") != 0;
    return run;
}

// The median over the runs of one of their figures.
double median(const std::vector<Run>& runs, double Run::*figure) {
    std::vector<double> values;
    for (const Run& run : runs) values.push_back(run.*figure);
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool parse(int argc, char** argv, Options& options) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    options.program = (self.parent_path().parent_path() / "tacklo-blocks").string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--program" && hasValue) {
            options.program = argv[++i];
        } else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2) {
        } else if (arg == "--gl-framebuffer") {
            options.glFramebuffer = true;
        } else {
            std::fprintf(stderr, "usage: startup_bench [--runs N] [--program PATH] [--size WxH] [--gl-framebuffer]\n");
            return false;
        }
    }
    return true;
}

void report(const char* what, double value, double target, const char* unit) {
    std::printf("  %-50s %8.1f %s   (target %.0f %s: %s)\n", what, value, unit, target, unit,
                value <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (runQuietly("command -v Xvfb") != 0 || runQuietly("command -v xdotool") != 0) {
        std::printf("startup_bench: not measured, Xvfb and xdotool are needed (tools/install-deps.sh)\n");
        return 0;
    }
    if (!fs::exists(options.program)) {
        std::fprintf(stderr, "startup_bench: %s is not built\n", options.program.c_str());
        return 1;
    }
    VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "startup_bench: Xvfb did not start\n");
        return 1;
    }
    char pattern[] = "/tmp/tacklo-startup-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    std::vector<Run> runs;
    bool highArt = true;
    for (int i = 0; i < options.runs; ++i) {
        const std::optional<Run> run = runOnce(options, display.name(), work);
        if (!run) return 1;
        std::printf("run %d: first frame %.1f ms, button usable %.1f ms, menu %.1f ms (%.1f ms slid in) after the "
                    "press, peak %.1f MB\n",
                    i + 1, run->firstFrameMs, run->readyMs, run->menuMs, run->settledMs, run->peakMB);
        runs.push_back(*run);
        highArt = highArt && run->highArt;
    }
    fs::remove_all(work);
    std::printf("tacklo-blocks start-up, %d runs, %dx%d window on Xvfb, software renderer%s, %s art (medians):\n",
                options.runs, options.width, options.height,
                options.glFramebuffer ? " on a GL-backed window surface" : "", highArt ? "high" : "LOW");
    report("process start to first frame presented", median(runs, &Run::firstFrameMs), kFirstFrameTarget, "ms");
    std::printf("    %-48s %8.1f ms\n", "of which: until the launch callback", median(runs, &Run::launchMs));
    std::printf("    %-48s %8.1f ms\n", "of which: the global objects and sheets",
                median(runs, &Run::globalsMs) - median(runs, &Run::launchMs));
    report("process start to the splash's button usable", median(runs, &Run::readyMs), kReadyTarget, "ms");
    report("press to the main menu's first frame", median(runs, &Run::menuMs), kMenuTarget, "ms");
    report("press to the menu's first frame after its slide-in", median(runs, &Run::settledMs), kMenuTarget, "ms");
    report("peak resident memory", median(runs, &Run::peakMB), kMemoryTargetMB, "MB");
    return 0;
}
