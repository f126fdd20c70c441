// Each level puzzle comes from its own job: a random board of the job's size climbs, one small
// change at a time, towards the job's optimal length, and the result is analysed in full. The
// jobs' lengths run from short to long across the board sizes, and the finished puzzles are
// ranked by a rating made of what the analysis measured.
#include "tools/generator/Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "tools/generator/BoardMaker.h"
#include "tools/generator/PuzzleAnalysis.h"
#include "tools/solver/PuzzleText.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

struct Size {
    int width, height;  // upright
};
// Stored 4 x 5, 5 x 5, 5 x 6 and 5 x 7; upright the other way round.
constexpr Size kSizes[] = {{4, 5}, {5, 5}, {5, 6}, {5, 7}};

// Boards beyond this are too slow to climb with and to re-prove on every verification run.
constexpr int kDemoCount = 7;
constexpr int kPatientRounds = 12;
constexpr int kDemoMinLength = 12;

constexpr uint64_t kQuickStates = 150'000;

struct Job {
    int index;
    uint64_t stream;  // generator seed of this job
    BoardRules rules;
    int targetLength;
    int lengthBand;   // lengths from target to target + band score the same
    int minJoins;
    AnalysisLimits limits;
    uint64_t climbStates;
};

struct JobResult {
    bool ok = false;
    Puzzle board;  // upright
    PuzzleAnalysis analysis;
    int boardsSolved = 0;
};

// Quick look while climbing: the optimum (search stopped at the first goal) and its joins.
struct Quick {
    bool valid = false;
    int length = 0;
    int joins = 0;
};

// A look only needs to tell solutions of up to maxDepth moves: the search stops before going
// further, and `capped` says that it did.
Quick quickLook(const Puzzle& b, int maxDepth, uint64_t maxStates, bool& capped) {
    Quick q;
    capped = false;
    if (solvableByTargetAlone(b)) return q;
    SolveOptions o;
    o.maxStates = maxStates;
    o.maxDepth = maxDepth;
    const SolveResult r = solvePuzzle(b, o);
    capped = r.status == SolveStatus::TooDeep;
    if (r.status != SolveStatus::Solved || r.length < 7) return q;
    std::vector<int> shapes;
    if (!formedShapes(b, r.moves, shapes, q.joins)) return q;
    q.valid = true;
    q.length = r.length;
    return q;
}

// The quick looks of one job. Climbing meets the same board again and again (a change undone by a
// later one, or the same change drawn twice: about a third of the boards a job tries), and a look
// depends on the board and the job alone, so each board is solved once per job, or again only when
// it is asked about longer solutions than its last search looked for.
class QuickLooks {
public:
    QuickLooks(int maxLength, uint64_t maxStates) : m_maxLength(maxLength), m_maxStates(maxStates) {}

    // The look at b, when only solutions of up to `wanted` moves can matter to the caller: a look
    // that finds none so short is invalid, as one that finds a longer one would be of no use.
    Quick of(const Puzzle& b, int wanted) {
        const int depth = std::min(wanted, m_maxLength);
        auto it = std::find_if(m_seen.begin(), m_seen.end(), [&](const Seen& e) { return e.board == b; });
        if (it != m_seen.end() && it->searchedTo >= depth) return it->look;
        if (it == m_seen.end()) it = m_seen.insert(m_seen.end(), Seen{b, {}, 0});
        bool capped = false;
        it->look = quickLook(b, depth, m_maxStates, capped);
        it->searchedTo = capped ? depth : SolveOptions::kNoDepthLimit;
        return it->look;
    }

private:
    struct Seen {
        Puzzle board;
        Quick look;
        int searchedTo;  // the depth the look's search stopped at, when it stopped for it
    };

    int m_maxLength;
    uint64_t m_maxStates;
    std::vector<Seen> m_seen;
};

int distance(const Job& job, const Quick& q) {
    if (!q.valid) return 1 << 20;
    const int below = std::max(0, job.targetLength - q.length);
    const int above = std::max(0, q.length - job.targetLength - job.lengthBand);
    return below + above + (q.joins < job.minJoins ? 8 * (job.minJoins - q.joins) : 0);
}

JobResult runJob(const Job& job, int climbSteps) {
    JobResult out;
    GenRandom rng(job.stream);
    const BoardMaker maker(job.rules);
    QuickLooks looks(job.limits.maxLength, job.climbStates);
    for (int attempt = 0; attempt < 6; ++attempt) {
        Puzzle best;
        Quick bestLook;
        for (int draw = 0; draw < 60 && !bestLook.valid; ++draw) {
            if (!maker.randomBoard(rng, best)) continue;
            bestLook = looks.of(best, job.limits.maxLength);
            ++out.boardsSolved;
        }
        if (!bestLook.valid) continue;
        int bestDistance = distance(job, bestLook);
        for (int step = 0; step < climbSteps && bestDistance > 0; ++step) {
            Puzzle next = best;
            const int changes = 1 + rng.below(2);
            bool changed = false;
            for (int c = 0; c < changes; ++c) changed = maker.mutate(rng, next) || changed;
            if (!changed) continue;
            // A board is taken only when it comes no further from the aim than the best: for a
            // longer solution than this the length alone puts it further.
            const Quick look = looks.of(next, job.targetLength + job.lengthBand + bestDistance);
            ++out.boardsSolved;
            const int d = distance(job, look);
            if (d <= bestDistance) {
                best = next;
                bestLook = look;
                bestDistance = d;
            }
        }
        PuzzleAnalysis a = analysePuzzle(best, job.limits);
        if (!a.ok) continue;
        out.ok = true;
        out.board = best;
        out.analysis = std::move(a);
        return out;
    }
    return out;
}

// Runs the jobs on a pool; results land at their job's index.
std::vector<JobResult> runJobs(const std::vector<Job>& jobs, const GeneratorOptions& o) {
    std::vector<JobResult> results(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::mutex printLock;
    auto work = [&] {
        for (size_t j = next++; j < jobs.size(); j = next++) {
            results[j] = runJob(jobs[j], o.climbSteps);
            const int n = ++done;
            if (o.progress) {
                const std::lock_guard<std::mutex> hold(printLock);
                const PuzzleAnalysis& a = results[j].analysis;
                std::fprintf(stderr, "[%d/%zu] job %d: %s length %d (aim %d), %llu positions, %.2f s\n", n, jobs.size(),
                             jobs[j].index, results[j].ok ? "ok" : "FAILED", a.length, jobs[j].targetLength,
                             static_cast<unsigned long long>(a.states), a.seconds);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, o.threads); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return results;
}

uint64_t streamOf(uint64_t seed, int table, int index, int round) {
    GenRandom mix(seed * 1000003ull + static_cast<uint64_t>(table) * 7919ull);
    uint64_t v = mix.next();
    GenRandom second(v ^ (static_cast<uint64_t>(index) << 20) ^ static_cast<uint64_t>(round) << 44);
    return second.next();
}

// Difficulty from the analysis: the optimum counts most; a large space, many lost positions and
// joins that lose the target make a puzzle harder than its length alone.
double rawDifficulty(const PuzzleAnalysis& a) {
    return a.length + 4.0 * std::log10(static_cast<double>(std::max<uint64_t>(a.states, 1))) + 15.0 * a.deadShare +
           10.0 * a.trapShare;
}

Solution storedMoves(const Solution& upright) {
    Solution s;
    for (const Move& m : upright) s.push_back({m.key, reflected(m.dir)});
    return s;
}

SourcePuzzle toSource(const JobResult& r) {
    SourcePuzzle p;
    p.encoded.puzzle = reflected(r.board);
    for (const Solution& s : r.analysis.solutions) p.encoded.solutions.push_back(storedMoves(s));
    const PuzzleAnalysis& a = r.analysis;
    char buf[200];
    std::snprintf(buf, sizeof buf, "optimum %d, %llu positions, %.0f%% lost, %.0f%% of joins lose it, join shapes %d/%d",
                  a.length, static_cast<unsigned long long>(a.states), 100.0 * a.deadShare, 100.0 * a.trapShare,
                  a.coveredShapes, a.solvableShapes);
    p.notes.push_back(buf);
    return p;
}

std::vector<Job> levelJobs(const GeneratorOptions& o, int round, const std::vector<int>& indices) {
    std::vector<Job> jobs;
    for (int i : indices) {
        Job j;
        j.index = i;
        j.stream = streamOf(o.seed, 1, i, round);
        const Size s = kSizes[i % 4];
        j.rules.width = s.width;
        j.rules.height = s.height;
        // Aims spread evenly from 8 to 86 moves over the jobs, every size at every length.
        const double f = static_cast<double>(i / 4) / std::max(1, o.levelCount / 4 - 1);
        j.targetLength = 8 + static_cast<int>(std::lround(78.0 * f));
        // An aim missed round after round is lowered step by step.
        if (round >= kPatientRounds) j.targetLength = std::max(8, j.targetLength - 4 * (round - kPatientRounds + 1));
        j.lengthBand = 4;
        j.minJoins = 0;
        j.climbStates = o.climbStates;
        j.limits.maxStates = o.analysisStates;
        jobs.push_back(j);
    }
    return jobs;
}

std::vector<Job> demoJobs(const GeneratorOptions& o, int round, const std::vector<int>& indices) {
    std::vector<Job> jobs;
    for (int i : indices) {
        Job j;
        j.index = i;
        j.stream = streamOf(o.seed, 2, i, round);
        const Size s = kSizes[(i + 1) % 4];
        j.rules = {s.width, s.height, 4, 16, 4, 8};
        j.targetLength = 14 + (i * 3) % 36;
        j.lengthBand = 10;
        j.minJoins = 2;
        j.limits.maxSolutions = 3;
        j.limits.maxLength = 65;
        j.climbStates = o.climbStates;
        j.limits.maxStates = o.analysisStates;
        jobs.push_back(j);
    }
    return jobs;
}

// Runs jobs until every index has a puzzle unlike all others; a failed or repeated puzzle is
// drawn again from a later round of the same index.
bool fillTable(const GeneratorOptions& o, int count, bool demo, std::map<std::string, int>& seen,
               std::vector<JobResult>& out, GeneratorReport& report, std::string& error) {
    out.assign(count, JobResult{});
    std::vector<int> pending(count);
    for (int i = 0; i < count; ++i) pending[i] = i;
    for (int round = 0; !pending.empty(); ++round) {
        if (round == 2 * kPatientRounds) {
            error = std::to_string(pending.size()) + " puzzles could not be generated";
            return false;
        }
        const auto jobs = demo ? demoJobs(o, round, pending) : levelJobs(o, round, pending);
        std::vector<JobResult> results = runJobs(jobs, o);
        std::vector<int> again;
        for (size_t k = 0; k < jobs.size(); ++k) {
            report.boardsSolved += results[k].boardsSolved;
            const std::string key = results[k].ok ? likeness(results[k].board) : std::string();
            if (!results[k].ok || seen.count(key)) {
                again.push_back(jobs[k].index);
                continue;
            }
            seen[key] = jobs[k].index;
            out[jobs[k].index] = std::move(results[k]);
        }
        pending = again;
    }
    return true;
}

// Ranks the levels from easiest to hardest and rates them on 0.3..7.0. The engine ranks puzzle
// i by its rating plus (i mod 16) / 100, so the stored rating gives that back and the ranking
// the engine builds is exactly this one.
void rankLevels(std::vector<JobResult>& results, GeneratedCatalogue& out, GeneratorReport& report) {
    std::vector<size_t> order(results.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rawDifficulty(results[a].analysis) < rawDifficulty(results[b].analysis);
    });
    const double last = static_cast<double>(std::max<size_t>(1, order.size() - 1));
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const JobResult& r = results[order[rank]];
        SourcePuzzle p = toSource(r);
        const double key = 0.45 + 6.55 * static_cast<double>(rank) / last;
        p.rated = true;
        p.rating = std::round((key - static_cast<double>(rank % 16) / 100.0) * 10000.0) / 10000.0;
        out.levels.push_back(std::move(p));
        const PuzzleAnalysis& a = r.analysis;
        const int number = static_cast<int>(rank) + 1;
        report.levelSolutions += static_cast<int>(a.solutions.size());
        if (a.coveredShapes < a.solvableShapes) ++report.levelsMissingShapes;
        if (a.states > report.largestSpace) {
            report.largestSpace = a.states;
            report.largestPuzzle = number;
        }
        if (a.seconds > report.slowestSeconds) {
            report.slowestSeconds = a.seconds;
            report.slowestPuzzle = number;
        }
    }
}

struct TutorialDrawing {
    const char* note;
    std::vector<std::string> board;   // upright
    std::vector<std::string> target;
    std::vector<Move> demonstration;  // empty: store the optimal solution
};

bool tutorials(std::vector<SourcePuzzle>& out, std::string& error) {
    // The first keeps its historic bytes: drawn as stored, with its own five moves.
    SourcePuzzle first;
    if (!puzzleFromDrawing({".....", ".....", "AA...", "AA..."}, {"...AA", "...AA", ".....", "....."},
                           first.encoded.puzzle, error)) {
        return false;
    }
    first.encoded.solutions = {{{1, Dir::Up}, {1, Dir::Right}, {1, Dir::Right}, {1, Dir::Up}, {1, Dir::Right}}};
    first.notes = {"The target piece alone: slide it to the target."};
    out.push_back(first);
    const std::vector<TutorialDrawing> drawings = {
        {"Blocking pieces: make way for the target piece.",
         {"AA..", "AA..", "BB..", "..C.", "...."}, {"....", "....", "....", "AA..", "AA.."}, {}},
        {"Tacklo pieces: moving one against another joins them for good.",
         {"AA.b", "AA..", "c...", ".d..", "...."}, {"....", "....", "....", "AA..", "AA.."}, {}},
        {"A gem hides under the bar in the middle (column 3, row 3): move the bar.",
         {"....", "....", ".CC.", "....", "..D."}, {"AA..", "AA..", "....", "....", "...."}, {{3, Dir::Left}}},
        {"A mole hides under the upright bar (column 3, row 3): move the bar.",
         {"....", "..C.", "..C.", "....", "B..."}, {"AA..", "AA..", "....", "....", "...."}, {{3, Dir::Right}}},
        {"A butterfly lands on the board: catch it.",
         {"AA..", "AA..", "....", ".B..", "...."}, {"....", "....", "....", "..AA", "..AA"}, {{2, Dir::Right}}},
    };
    for (const TutorialDrawing& d : drawings) {
        Puzzle upright;
        if (!puzzleFromDrawing(d.board, d.target, upright, error)) return false;
        Solution moves = d.demonstration;
        if (moves.empty()) {
            const SolveResult r = solvePuzzle(upright);
            if (r.status != SolveStatus::Solved) {
                error = std::string("tutorial does not solve: ") + d.note;
                return false;
            }
            moves = r.moves;
        }
        SourcePuzzle p;
        p.encoded.puzzle = reflected(upright);
        p.encoded.solutions = {storedMoves(moves)};
        p.notes = {d.note};
        out.push_back(p);
    }
    return true;
}

}  // namespace

bool generateCatalogue(const GeneratorOptions& o, GeneratedCatalogue& out, GeneratorReport& report, std::string& error) {
    const auto t0 = std::chrono::steady_clock::now();
    out = GeneratedCatalogue{};
    if (!tutorials(out.tutorial, error)) return false;
    std::map<std::string, int> seen;
    for (const SourcePuzzle& t : out.tutorial) seen[likeness(reflected(t.encoded.puzzle))] = -1;
    // Demonstration puzzles: the liveliest of a pool, those whose optimal solution joins most.
    std::vector<JobResult> demo;
    if (!fillTable(o, std::max(o.demoPool, kDemoCount), true, seen, demo, report, error)) return false;
    std::vector<size_t> order(demo.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Too short to show off are the candidates below the demonstration length.
    std::erase_if(order, [&](size_t i) { return demo[i].analysis.length < kDemoMinLength; });
    if (order.size() < static_cast<size_t>(kDemoCount)) {
        error = "too few demonstration candidates";
        return false;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return demo[a].analysis.joinsInOptimal > demo[b].analysis.joinsInOptimal;
    });
    for (int k = 0; k < kDemoCount; ++k) out.demo.push_back(toSource(demo[order[static_cast<size_t>(k)]]));
    std::vector<JobResult> levels;
    if (!fillTable(o, o.levelCount, false, seen, levels, report, error)) return false;
    rankLevels(levels, out, report);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

}  // namespace tacklo
