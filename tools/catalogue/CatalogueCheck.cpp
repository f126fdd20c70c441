// Each puzzle is checked on its own (decoding, properties, engine replay, optimality, drawing,
// join-shape coverage), so the work is spread over threads puzzle by puzzle, each thread with an
// engine of its own. What spans puzzles (likeness, ratings, difficulty slots) is checked after.
#include "tools/catalogue/CatalogueCheck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/TackloEngine.h"
#include "tools/catalogue/ShapeCheck.h"
#include "tools/generator/Likeness.h"
#include "tools/generator/PuzzleAnalysis.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

// All bounds are inclusive. The length limits count the moves of each stored solution.
struct Limits {
    int minPieces, maxPieces, minTacklo, maxTacklo, minSolutions, maxSolutions, minLength, maxLength;
};

// The values follow the field order of Limits: a level puzzle has 4 to 20 pieces, 2 to 12 of them
// tacklo, with 1 to 15 solutions of 7 to 91 moves.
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

// Tutorial 1 keeps the bytes it has always had.
constexpr unsigned char kFirstTutorial[] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x01, 0x01, 0x00, 0x00,
    0x00, 0x20, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x22, 0x25, 0x25, 0x25, 0x01, 0x01, 0x20, 0x25,
    0x25, 0x25, 0x01, 0x01, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25,
    0x20, 0x22, 0x23, 0x01, 0x1C, 0x01, 0x1E, 0x01, 0x1E, 0x01, 0x1C, 0x01, 0x1E, 0x21};

// The tutorial puzzles that hide a gem and a creature, and where the engine puts them.
constexpr int kGemTutorial = 4;
// Also the last tutorial whose hidden object is checked; checkTutorial stops early for higher
// numbers.
constexpr int kCreatureTutorial = 5;
// Column and row count from 1, so the cell's board index is 3 * kGridStride + 3.
constexpr int kHiddenColumn = 3;
constexpr int kHiddenRow = 3;
constexpr int kTutorialGemKind = 3;
constexpr int kMole = 7;

constexpr double kLowestRating = 0.3;
constexpr double kHighestRating = 7.0;
// Equals the five difficulties times 100 normal and 20 bonus puzzles: 5 * 120 = 600.
constexpr int kRankedLevels = 600;
constexpr int kNormalPerDifficulty = 100;
constexpr int kBonusPerDifficulty = 20;
// Difficulties count from 1, so readers index this with the difficulty minus one.
const char* const kDifficultyNames[] = {"Novice", "Easy", "Medium", "Hard", "Difficult"};
// Stored sizes (rows x columns) every difficulty's normal puzzles should mix.
constexpr std::pair<int, int> kLevelSizes[] = {{4, 5}, {5, 5}, {5, 6}, {5, 7}};

// The solver and the shape tools are given the reflected puzzle, so its moves must be reflected
// with it. Only the direction changes; the piece key stays the same.
Solution uprightMoves(const Solution& stored) {
    Solution s;
    for (const Move& m : stored) s.push_back({m.key, reflected(m.dir)});
    return s;
}

// Turns a stored direction into a step in the engine's board index, where neighbouring rows lie
// kGridStride apart and row numbers grow downwards. The direction is reflected first, to match the
// upright board.
signed char uprightDelta(Dir stored) {
    switch (reflected(stored)) {
        case Dir::Left: return -1;
        case Dir::Right: return 1;
        case Dir::Down: return kGridStride;
        case Dir::Up: return -kGridStride;
    }
    return 0;
}

// The checks of one puzzle. It only refers to the puzzle and the engine, so both must outlive it.
// Problems gather here without locking, and the worker copies them to the shared report at the
// end. It is built by aggregate initialisation, so a change in field order must be matched there.
struct Checker {
    Genre genre;
    int number;
    const EncodedPuzzle& puzzle;
    CTackloEngine& engine;
    std::vector<std::string> problems;
    // This and the search time stay zero until proveAndDraw has run.
    long long states = 0;
    double searchSeconds = 0;
    // Kept apart from the problems: a puzzle short of coverage is listed in the report but does
    // not make the catalogue fail.
    bool shortOfCoverage = false;

    void fail(const std::string& why) { problems.push_back(why); }

    // Works on the stored form of the board and carries on after a failure, so one run lists
    // everything that is wrong with a puzzle.
    void checkBoard() {
        const Puzzle& p = puzzle.puzzle;
        // Height comes first: 4 x 5, 5 x 5, 5 x 6 and 5 x 7 pass for every genre, 6 x 6 for
        // demonstrations alone.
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
        // Starts at 2 because piece 1 may not be a tacklo piece at all, which was tested above.
        // Numbers that are not on the board count zero cells and pass.
        for (int piece = 2; piece <= Puzzle::kMaxPiece; ++piece) {
            int cells = 0;
            for (int i = 0; i < p.cellCount(); ++i) cells += p.cells[i] == piece;
            if (p.tacklo[piece] && cells > 2) fail("tacklo piece " + std::to_string(piece) + " has " + std::to_string(cells) + " cells");
        }
        checkTarget();
        checkStart();
    }

    // Both tests need the upright board, so the stored puzzle is reflected once for them.
    void checkStart() {
        const Puzzle upright = reflected(puzzle.puzzle);
        // The tutorial's first lessons move the target piece alone on purpose.
        if (genre != Genre::Tutorial && solvableByTargetAlone(upright)) fail("solvable by the target piece alone");
        if (tackloTouching(upright)) fail("two tacklo pieces touch at the start");
    }

    // Tutorials 4 to 6 show one move each; 4 and 5 hide a gem or a mole at a fixed cell, under a
    // piece so that moving it uncovers what is there, and keep the target piece off the board.
    void checkTutorial() {
        // The earlier tutorials carry full solutions, which the replay and the solver check.
        if (number < kGemTutorial) return;
        if (puzzle.solutions.size() != 1 || puzzle.solutions[0].size() != 1) fail("does not carry a single move");
        if (number > kCreatureTutorial) return;
        // The replay has moved pieces in this same engine, so the start position must be loaded
        // afresh. A failed load needs no message here: the replay has reported it, or, with no
        // solution to replay, the check above has failed.
        if (!load()) return;
        const CGameState& s = engine.m_gameState;
        for (int r = 1; r <= s.m_height; ++r) {
            for (int col = 1; col <= s.m_width; ++col) {
                if (s.m_board[r * kGridStride + col] == 1) {
                    fail("has a piece 1");
                    // Ends the outer loop as well, so the puzzle gets this message once however
                    // many cells the piece covers.
                    r = s.m_height;
                    break;
                }
            }
        }
        // From here on this flag picks the gem's fields and expected kind for tutorial 4, and the
        // creature's for tutorial 5.
        const bool gem = number == kGemTutorial;
        const int kind = gem ? s.m_gemKind : s.m_creatureAKind;
        const int column = gem ? s.m_gemColumn : s.m_creatureAColumn;
        const int row = gem ? s.m_gemRow : s.m_creatureARow;
        const int want = gem ? kTutorialGemKind : kMole;
        if (kind != want || column != kHiddenColumn || row != kHiddenRow) {
            fail(std::string(gem ? "gem" : "creature") + " is kind " + std::to_string(kind) + " at column " +
                 std::to_string(column) + ", row " + std::to_string(row));
        }
        if (s.KeyAt(kHiddenRow * kGridStride + kHiddenColumn) == 0) fail("no piece hides column 3, row 3");
    }

    // The smallest cell index must be the square's top left corner, and the other three follow
    // from it. On a board 5 wide with the smallest cell 7, the target must be 7, 8, 12 and 13.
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
                // The targets may be stored in any order. Four entries that cover four different
                // cells leave no room for a duplicate.
                ok = ok && std::any_of(p.targets.begin(), p.targets.end(), [&](const TargetCell& t) { return t.cell == e; });
            }
            // Keeps the square from wrapping round the right edge. At width 5, a smallest cell of
            // 4 would expect 5 beside it, which lies on the next row; 4 % 5 is not below 4, so it
            // fails.
            ok = ok && minCell % p.width < p.width - 1;
        }
        if (!ok) fail("target is not a 2 x 2 square of piece 1");
    }

    // Checks numbers only, without playing a move. The first solution is the yardstick: no later
    // one may be shorter, though they may be longer, and proveAndDraw compares the first with the
    // true optimum.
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

    // Puts the engine at the start of this puzzle. Every replay and the tutorial check call it
    // first, because they share one engine. The fixed seed gives each load the same settings.
    bool load() {
        CNewGameSettings settings;
        settings.seed = 1;
        settings.genre = static_cast<int>(genre);
        settings.puzzleNumber = number;
        settings.portrait = 1;
        return engine.Px_InitialiseNewGame(EUserSide, &settings);
    }

    // Plays each stored solution on the real engine from a fresh start, so an error in one does
    // not disturb the next.
    void replaySolutions() {
        for (size_t s = 0; s < puzzle.solutions.size(); ++s) {
            if (!load()) {
                fail("the engine does not load it");
                // The same load would be repeated for every other solution, so one message is
                // enough.
                return;
            }
            const std::string name = "solution " + std::to_string(s + 1);
            size_t step = 0;
            for (const Move& m : puzzle.solutions[s]) {
                CGameSpecificMove move(m.key, uprightDelta(m.dir));
                // Counted before the move is tried, so messages number the moves from 1.
                ++step;
                // Legality is asked first, so an illegal move is not added to the engine's
                // history.
                if (!engine.Px_IsMoveLegal(EUserSide, move) || !engine.Px_AddMoveToHistory(EUserSide, move, 0)) {
                    fail(name + ": move " + std::to_string(step) + " is illegal");
                    break;
                }
            }
            // A replay that breaks off before its last move leaves step below the size, and its
            // end position is then not judged.
            if (step == puzzle.solutions[s].size() && endsSolved(genre, number) && engine.Px_TestGameState(EUserSide) != 2) {
                fail(name + " does not end solved");
            }
        }
    }

    // Searches the upright puzzle once and uses the result three times: for the length of the best
    // solution, for the groups that must be drawable, and for the coverage of join shapes.
    void proveAndDraw(bool coverage) {
        SolveOptions o;
        // The group classes and the coverage below are read from the graph, so the search has to
        // keep it.
        o.keepGraph = true;
        o.maxStates = 50'000'000;
        const SolveResult r = solvePuzzle(reflected(puzzle.puzzle), o);
        // Stored before the status is examined, so a search that gave up still counts in the
        // report's totals.
        states = static_cast<long long>(r.states);
        searchSeconds = r.seconds;
        // Without a finished search the optimum is unknown, so this is a finding rather than a
        // pass.
        if (r.status == SolveStatus::TooLarge || r.status == SolveStatus::Unsupported) {
            fail("solver: " + r.error);
            return;
        }
        // A tutorial that shows a single move has no full solution to compare. The test for empty
        // guards the access to the first solution.
        if (endsSolved(genre, number) && !puzzle.solutions.empty() &&
            r.length != static_cast<int>(puzzle.solutions[0].size())) {
            fail("first solution has " + std::to_string(puzzle.solutions[0].size()) + " moves, the optimum is " +
                 std::to_string(r.length));
        }
        for (const GroupClass& c : r.graph.classes) {
            if (!drawnWhole(c)) {
                fail("a reachable group of " + std::to_string(c.rows.size()) + " cells is not drawn whole");
                // One group that fails is enough to report the puzzle.
                break;
            }
        }
        // Tutorials are left out, and coverage is measured only where the search found a solution.
        if (coverage && genre != Genre::Tutorial && r.status == SolveStatus::Solved) measureCoverage(r.graph);
    }

    // Puzzle, graph and moves must all be in upright form to match. The puzzle is short when its
    // solutions show fewer join shapes than could occur on a solving path: 9 of 10 sets the flag,
    // 10 of 10 does not.
    void measureCoverage(const SpaceGraph& graph) {
        std::vector<Solution> upright;
        for (const Solution& s : puzzle.solutions) upright.push_back(uprightMoves(s));
        ShapeCoverage c;
        // A solution that does not replay has been reported already.
        if (joinShapeCoverage(reflected(puzzle.puzzle), graph, upright, c)) shortOfCoverage = c.covered < c.solvable;
    }
};

// The number is the puzzle's place in its own genre's table, from 1. The job owns the decoded
// puzzle that a Checker refers to, so the list of jobs must not change while the threads run.
struct Job {
    Genre genre;
    int number;
    EncodedPuzzle puzzle;
};

std::string nameOf(Genre genre, int number) { return std::string(genreName(genre)) + " " + std::to_string(number); }

// Reported on the later of two alike puzzles, in the order levels, demonstration, tutorial.
void checkLikeness(const std::vector<Job>& jobs, std::vector<PuzzleFinding>& findings) {
    std::map<std::string, const Job*> seen;
    for (const Job& j : jobs) {
        // An existing entry is left as it was, so all later copies name the first one: if levels
        // 3, 10 and 20 are alike, both 10 and 20 are reported as alike levels 3.
        const auto [at, fresh] = seen.emplace(likeness(reflected(j.puzzle.puzzle)), &j);
        if (!fresh) findings.push_back({j.genre, j.number, "alike " + nameOf(at->second->genre, at->second->number)});
    }
}

// Compares the raw table, not the decoded puzzle, so another encoding of the same board fails too.
// Only the start of the table is compared, as the other tutorials follow it.
void checkFirstTutorial(const TPuzzleCatalogue& catalogue, std::vector<PuzzleFinding>& findings) {
    const TPuzzleTable& t = catalogue.m_tutorial;
    const int n = static_cast<int>(sizeof kFirstTutorial);
    // The size is tested first, so the comparison does not read past a short table.
    if (t.m_size < n || !std::equal(kFirstTutorial, kFirstTutorial + n, t.m_bytes)) {
        findings.push_back({Genre::Tutorial, 1, "is not the historic first tutorial, byte for byte"});
    }
}

// The generator rates the levels so that the engine's ranking key (rating plus a bias by table
// place) rises strictly along the table: the ranking is the table order itself.
void checkRatings(const TPuzzleCatalogue& catalogue, const CTackloEngine& engine, int levels,
                  std::vector<PuzzleFinding>& findings) {
    // A wrong count does not stop the checks below. Number 0 marks a finding about the whole table
    // rather than one puzzle.
    if (catalogue.m_ratingCount != kRankedLevels || levels != kRankedLevels) {
        findings.push_back({Genre::Levels, 0, std::to_string(catalogue.m_ratingCount) + " ratings for " +
                                                  std::to_string(levels) + " level puzzles, the game ranks " +
                                                  std::to_string(kRankedLevels)});
    }
    for (int i = 0; i < catalogue.m_ratingCount; ++i) {
        const double r = catalogue.m_ratings[i];
        // Written as a negated range so that a NaN, for which every comparison is false, is
        // reported as well.
        if (!(r >= kLowestRating && r <= kHighestRating)) {
            char text[64];
            std::snprintf(text, sizeof text, "rating %g outside %.1f..%.1f", r, kLowestRating, kHighestRating);
            findings.push_back({Genre::Levels, i + 1, text});
        }
    }
    // One misplaced puzzle shifts its neighbours, so the departures are summed into one finding.
    // If puzzle 5 ranked first, slots 1 to 5 would hold 5, 1, 2, 3, 4: first departure 1, five in
    // all.
    int departures = 0, first = 0;
    for (int slot = 1; slot <= engine.m_ratingCount; ++slot) {
        if (engine.m_ratings[slot - 1].m_puzzleNumber == slot) continue;
        if (departures++ == 0) first = slot;
    }
    if (departures > 0) {
        findings.push_back({Genre::Levels, 0, "the ranking leaves table order at slot " + std::to_string(first) +
                                                  " (puzzle " + std::to_string(engine.m_ratings[first - 1].m_puzzleNumber) +
                                                  "), " + std::to_string(departures) + " slots in all"});
    }
}

// Asks the engine which puzzle each normal level of a difficulty shows, and collects the board
// sizes. Other sizes are allowed; only a missing one is reported.
void checkSizeMix(const CTackloEngine& engine, const std::vector<Job>& jobs, int levels,
                  std::vector<PuzzleFinding>& findings) {
    for (int d = 1; d <= 5; ++d) {
        std::set<std::pair<int, int>> sizes;
        for (int level = 1; level <= kNormalPerDifficulty; ++level) {
            // Set anew for each level, so a number from the level before cannot be counted again.
            int number = 0;
            double rating = 0;
            if (!engine.Px_SetPuzzle(d, level, kNormalPerDifficulty, kBonusPerDifficulty, 0, number, rating)) continue;
            // Keeps the index below inside the level puzzles. If the levels did not decode, every
            // number is skipped and all sizes are reported missing.
            if (number < 1 || number > levels) continue;
            // The jobs begin with the levels in table order, so level puzzle n is at index n - 1.
            const Puzzle& p = jobs[static_cast<size_t>(number - 1)].puzzle.puzzle;
            sizes.insert({p.height, p.width});
        }
        for (const auto& [rows, cols] : kLevelSizes) {
            if (sizes.count({rows, cols})) continue;
            findings.push_back({Genre::Levels, 0, std::string(kDifficultyNames[d - 1]) + " normal puzzles have no " +
                                                      std::to_string(rows) + " x " + std::to_string(cols) + " board"});
        }
    }
}

// Runs on the calling thread before the workers start, so it adds findings without a lock.
void checkAcross(const TPuzzleCatalogue& catalogue, const std::vector<Job>& jobs, std::vector<PuzzleFinding>& findings) {
    const int levels = static_cast<int>(
        std::count_if(jobs.begin(), jobs.end(), [](const Job& j) { return j.genre == Genre::Levels; }));
    checkLikeness(jobs, findings);
    checkFirstTutorial(catalogue, findings);
    auto engine = std::make_unique<CTackloEngine>();
    // Must come before the last two checks, which read the ranking and the choice of puzzles from
    // this engine.
    engine->setCatalogue(catalogue);
    checkRatings(catalogue, *engine, levels, findings);
    checkSizeMix(*engine, jobs, levels, findings);
}

}  // namespace

const char* genreName(Genre genre) {
    switch (genre) {
        case Genre::Levels: return "levels";
        case Genre::Demo: return "demo";
        case Genre::Tutorial: return "tutorial";
    }
    return "?";
}

// Returns 0 both for a puzzle without solutions and for a first solution whose shapes cannot be
// followed, so 0 alone does not tell which it was.
int firstSolutionJoins(const EncodedPuzzle& puzzle) {
    if (puzzle.solutions.empty()) return 0;
    std::vector<int> shapes;
    int joins = 0;
    return formedShapes(reflected(puzzle.puzzle), uprightMoves(puzzle.solutions[0]), shapes, joins) ? joins : 0;
}

bool decodeGenre(const TPuzzleCatalogue& catalogue, Genre genre, std::vector<EncodedPuzzle>& out, std::string& error) {
    const TPuzzleTable& t = catalogue.table(static_cast<int>(genre));
    return decodeTable(t.m_bytes, static_cast<size_t>(t.m_size), out, error);
}

// Decodes all tables, checks what spans puzzles, then shares the single puzzles among the threads
// and sorts the results. It adds to the report, so findings already in it would make the result
// false. Coverage shortfalls do not affect the result.
bool verifyCatalogue(const TPuzzleCatalogue& catalogue, int threads, CatalogueReport& report) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<Job> jobs;
    // The order matters: checkSizeMix expects the levels at the front, and checkLikeness reports
    // the later of two alike puzzles.
    for (Genre g : {Genre::Levels, Genre::Demo, Genre::Tutorial}) {
        std::vector<EncodedPuzzle> puzzles;
        std::string error;
        if (!decodeGenre(catalogue, g, puzzles, error)) {
            // A table that fails adds no jobs, but the other genres are still checked.
            report.findings.push_back({g, 0, "table does not decode: " + error});
            continue;
        }
        for (size_t i = 0; i < puzzles.size(); ++i) jobs.push_back({g, static_cast<int>(i + 1), std::move(puzzles[i])});
    }
    // Sized before the threads start, with one slot per demonstration, so each result can be
    // stored by puzzle number whatever the order of finishing.
    report.demoJoins.assign(static_cast<size_t>(std::count_if(
                                jobs.begin(), jobs.end(), [](const Job& j) { return j.genre == Genre::Demo; })),
                            0);
    checkAcross(catalogue, jobs, report.findings);
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto work = [&] {
        // Replaying changes the engine's game state, so threads cannot share one. It serves all
        // puzzles this thread takes, because each replay loads its own start.
        auto engine = std::make_unique<CTackloEngine>();
        engine->setCatalogue(catalogue);
        // The atomic increment hands each index to exactly one thread, and a slow puzzle does not
        // hold up the others.
        for (size_t j = next++; j < jobs.size(); j = next++) {
            Checker c{jobs[j].genre, jobs[j].number, jobs[j].puzzle, *engine, {}, 0, 0, false};
            c.checkBoard();
            c.checkSolutionCounts();
            c.replaySolutions();
            if (c.genre == Genre::Tutorial) c.checkTutorial();
            c.proveAndDraw(true);
            // Taken only after the long checks, so they run in parallel. It is held for the rest
            // of the pass, which keeps one puzzle's findings together.
            const std::lock_guard<std::mutex> hold(lock);
            report.statesExplored += c.states;
            report.slowestSeconds = std::max(report.slowestSeconds, c.searchSeconds);
            for (const std::string& p : c.problems) report.findings.push_back({c.genre, c.number, p});
            if (c.genre == Genre::Demo) report.demoJoins[static_cast<size_t>(c.number - 1)] = firstSolutionJoins(c.puzzle);
            if (c.shortOfCoverage) report.shortOfCoverage.push_back({c.genre, c.number});
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero or less still gives one worker.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
    // All workers must have ended before the report is read and sorted below without the lock.
    for (std::thread& t : pool) t.join();
    report.puzzles = static_cast<int>(jobs.size());
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Threads finish in varying order, so sorting makes the report repeatable. The sort is stable
    // to keep one puzzle's messages in the order of its checks; number 0 puts findings on a whole
    // table ahead of its puzzles.
    std::stable_sort(report.findings.begin(), report.findings.end(), [](const PuzzleFinding& a, const PuzzleFinding& b) {
        return std::tie(a.genre, a.number) < std::tie(b.genre, b.number);
    });
    // Each puzzle appears here at most once, so there are no ties whose order would need keeping.
    std::sort(report.shortOfCoverage.begin(), report.shortOfCoverage.end(), [](const PuzzleRef& a, const PuzzleRef& b) {
        return std::tie(a.genre, a.number) < std::tie(b.genre, b.number);
    });
    return report.findings.empty();
}

}  // namespace tacklo
