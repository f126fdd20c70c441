// Each puzzle is checked on its own (decoding, properties, engine replay, optimality, drawing),
// so the work is spread over threads puzzle by puzzle, each thread with an engine of its own.
#include "tools/catalogue/CatalogueCheck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/TackloEngine.h"
#include "tools/catalogue/ShapeCheck.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

struct Limits {
    int minPieces, maxPieces, minTacklo, maxTacklo, minSolutions, maxSolutions, minLength, maxLength;
};

Limits limitsOf(Genre g) {
    switch (g) {
        case Genre::Levels: return {4, 20, 2, 12, 1, 15, 7, 91};
        case Genre::Demo: return {4, 16, 2, 8, 1, 3, 12, 65};
        case Genre::Tutorial: return {1, 12, 0, 5, 1, 1, 1, 9};
    }
    return {};
}

// Tutorials 4 to 6 carry a demonstration move instead of a solution.
bool endsSolved(Genre g, int number) { return g != Genre::Tutorial || number <= 3; }

signed char uprightDelta(Dir stored) {
    switch (reflected(stored)) {
        case Dir::Left: return -1;
        case Dir::Right: return 1;
        case Dir::Down: return kGridStride;
        case Dir::Up: return -kGridStride;
    }
    return 0;
}

struct Checker {
    Genre genre;
    int number;
    const EncodedPuzzle& puzzle;
    CTackloEngine& engine;
    std::vector<std::string> problems;
    long long states = 0;
    double searchSeconds = 0;

    void fail(const std::string& why) { problems.push_back(why); }

    void checkBoard() {
        const Puzzle& p = puzzle.puzzle;
        const bool sizeOk = (p.height == 4 && p.width == 5) || (p.height == 5 && p.width >= 5 && p.width <= 7) ||
                            (genre == Genre::Demo && p.height == 6 && p.width == 6);
        if (!sizeOk) fail("board is " + std::to_string(p.height) + " x " + std::to_string(p.width));
        const Limits l = limitsOf(genre);
        if (p.pieceCount() < l.minPieces || p.pieceCount() > l.maxPieces) {
            fail(std::to_string(p.pieceCount()) + " pieces");
        }
        if (p.tackloCount() < l.minTacklo || p.tackloCount() > l.maxTacklo) {
            fail(std::to_string(p.tackloCount()) + " tacklo pieces");
        }
        if (p.highestPiece() > 20) fail("piece number above 20");
        if (p.tacklo[1]) fail("piece 1 is a tacklo piece");
        for (int piece = 2; piece <= Puzzle::kMaxPiece; ++piece) {
            int cells = 0;
            for (int i = 0; i < p.cellCount(); ++i) cells += p.cells[i] == piece;
            if (p.tacklo[piece] && cells > 2) fail("tacklo piece " + std::to_string(piece) + " has " + std::to_string(cells) + " cells");
        }
        checkTarget();
    }

    void checkTarget() {
        const Puzzle& p = puzzle.puzzle;
        bool ok = p.targets.size() == 4;
        int minCell = Puzzle::kMaxCells;
        for (const TargetCell& t : p.targets) {
            ok = ok && t.piece == 1;
            minCell = std::min<int>(minCell, t.cell);
        }
        if (ok) {
            const int expect[4] = {minCell, minCell + 1, minCell + p.width, minCell + p.width + 1};
            for (int e : expect) {
                ok = ok && std::any_of(p.targets.begin(), p.targets.end(), [&](const TargetCell& t) { return t.cell == e; });
            }
            ok = ok && minCell % p.width < p.width - 1;
        }
        if (!ok) fail("target is not a 2 x 2 square of piece 1");
    }

    void checkSolutionCounts() {
        const Limits l = limitsOf(genre);
        const int n = static_cast<int>(puzzle.solutions.size());
        if (n < l.minSolutions || n > l.maxSolutions) fail(std::to_string(n) + " stored solutions");
        for (size_t s = 0; s < puzzle.solutions.size(); ++s) {
            const int len = static_cast<int>(puzzle.solutions[s].size());
            if (len < l.minLength || len > l.maxLength) fail("solution " + std::to_string(s + 1) + " has " + std::to_string(len) + " moves");
            if (len < static_cast<int>(puzzle.solutions[0].size())) fail("solution " + std::to_string(s + 1) + " is shorter than the first");
        }
    }

    bool load() {
        CNewGameSettings settings;
        settings.seed = 1;
        settings.genre = static_cast<int>(genre);
        settings.puzzleNumber = number;
        settings.portrait = 1;
        return engine.Px_InitialiseNewGame(EUserSide, &settings);
    }

    void replaySolutions() {
        for (size_t s = 0; s < puzzle.solutions.size(); ++s) {
            if (!load()) {
                fail("the engine does not load it");
                return;
            }
            const std::string name = "solution " + std::to_string(s + 1);
            size_t step = 0;
            for (const Move& m : puzzle.solutions[s]) {
                CGameSpecificMove move(m.key, uprightDelta(m.dir));
                ++step;
                if (!engine.Px_IsMoveLegal(EUserSide, move) || !engine.Px_AddMoveToHistory(EUserSide, move, 0)) {
                    fail(name + ": move " + std::to_string(step) + " is illegal");
                    break;
                }
            }
            if (step == puzzle.solutions[s].size() && endsSolved(genre, number) && engine.Px_TestGameState(EUserSide) != 2) {
                fail(name + " does not end solved");
            }
        }
    }

    void proveAndDraw() {
        SolveOptions o;
        o.keepGraph = true;
        o.maxStates = 50'000'000;
        const SolveResult r = solvePuzzle(reflected(puzzle.puzzle), o);
        states = static_cast<long long>(r.states);
        searchSeconds = r.seconds;
        if (r.status == SolveStatus::TooLarge || r.status == SolveStatus::Unsupported) {
            fail("solver: " + r.error);
            return;
        }
        if (endsSolved(genre, number) && !puzzle.solutions.empty() &&
            r.length != static_cast<int>(puzzle.solutions[0].size())) {
            fail("first solution has " + std::to_string(puzzle.solutions[0].size()) + " moves, the optimum is " +
                 std::to_string(r.length));
        }
        for (const GroupClass& c : r.graph.classes) {
            if (!drawnWhole(c)) {
                fail("a reachable group of " + std::to_string(c.rows.size()) + " cells is not drawn whole");
                break;
            }
        }
    }
};

}  // namespace

const char* genreName(Genre genre) {
    switch (genre) {
        case Genre::Levels: return "levels";
        case Genre::Demo: return "demo";
        case Genre::Tutorial: return "tutorial";
    }
    return "?";
}

bool decodeGenre(const TPuzzleCatalogue& catalogue, Genre genre, std::vector<EncodedPuzzle>& out, std::string& error) {
    const TPuzzleTable& t = catalogue.table(static_cast<int>(genre));
    return decodeTable(t.m_bytes, static_cast<size_t>(t.m_size), out, error);
}

bool verifyCatalogue(const TPuzzleCatalogue& catalogue, int threads, CatalogueReport& report) {
    const auto t0 = std::chrono::steady_clock::now();
    struct Job {
        Genre genre;
        int number;
        EncodedPuzzle puzzle;
    };
    std::vector<Job> jobs;
    for (Genre g : {Genre::Levels, Genre::Demo, Genre::Tutorial}) {
        std::vector<EncodedPuzzle> puzzles;
        std::string error;
        if (!decodeGenre(catalogue, g, puzzles, error)) {
            report.findings.push_back({g, 0, "table does not decode: " + error});
            continue;
        }
        for (size_t i = 0; i < puzzles.size(); ++i) jobs.push_back({g, static_cast<int>(i + 1), std::move(puzzles[i])});
    }
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto work = [&] {
        auto engine = std::make_unique<CTackloEngine>();
        engine->setCatalogue(catalogue);
        for (size_t j = next++; j < jobs.size(); j = next++) {
            Checker c{jobs[j].genre, jobs[j].number, jobs[j].puzzle, *engine, {}, 0, 0};
            c.checkBoard();
            c.checkSolutionCounts();
            c.replaySolutions();
            c.proveAndDraw();
            const std::lock_guard<std::mutex> hold(lock);
            report.statesExplored += c.states;
            report.slowestSeconds = std::max(report.slowestSeconds, c.searchSeconds);
            for (const std::string& p : c.problems) report.findings.push_back({c.genre, c.number, p});
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    report.puzzles = static_cast<int>(jobs.size());
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::sort(report.findings.begin(), report.findings.end(), [](const PuzzleFinding& a, const PuzzleFinding& b) {
        return std::tie(a.genre, a.number) < std::tie(b.genre, b.number);
    });
    return report.findings.empty();
}

}  // namespace tacklo
