// The `puzzles` command: solve, show, verify and summarise the puzzle catalogue.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/PuzzleFile.h"
#include "tools/solver/PuzzleText.h"
#include "tools/solver/Solver.h"

namespace tacklo {
namespace {

const char* const kUsage =
    "usage: puzzles COMMAND [options]\n"
    "commands:\n"
    "  solve FILE | --puzzle N [--genre G]  optimal length, one solution, positions explored, time\n"
    "  show --puzzle N [--genre G]          the board as the game loads it (upright)\n"
    "  verify [--threads T]                 check every puzzle of the compiled catalogue\n"
    "  stats                                board sizes, optimal lengths and piece counts per table\n"
    "G is levels (default), demo or tutorial. Every command takes --help.\n";

const std::map<std::string, const char*> kHelp = {
    {"solve", "usage: puzzles solve FILE | --puzzle N [--genre levels|demo|tutorial]\n"
              "FILE holds a line \"board\", the board drawn as text (. empty, # wall, A..Z plain pieces,\n"
              "a..z tacklo pieces), a line \"target\" and the target drawn the same way.\n"
              "A catalogue puzzle is solved upright, as the game loads it.\n"},
    {"show", "usage: puzzles show --puzzle N [--genre levels|demo|tutorial]\n"},
    {"verify", "usage: puzzles verify [--threads T]\n"
               "Exit status 0 only when every property holds, every stored solution replays in the\n"
               "engine and every first solution is optimal.\n"},
    {"stats", "usage: puzzles stats\n"},
};

struct Args {
    std::string command;
    std::string file;
    int puzzle = 0;
    Genre genre = Genre::Levels;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool help = false;
};

bool parseArgs(int argc, char** argv, Args& a, std::string& error) {
    if (argc < 2) return false;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            a.help = true;
        } else if (arg == "--puzzle" && hasValue) {
            a.puzzle = std::atoi(argv[++i]);
        } else if (arg == "--threads" && hasValue) {
            a.threads = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--genre" && hasValue) {
            const std::string g = argv[++i];
            if (g == "levels") a.genre = Genre::Levels;
            else if (g == "demo") a.genre = Genre::Demo;
            else if (g == "tutorial") a.genre = Genre::Tutorial;
            else {
                error = "unknown genre \"" + g + "\"";
                return false;
            }
        } else if (arg[0] != '-' && a.file.empty()) {
            a.file = arg;
        } else {
            error = "unknown or incomplete option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

bool catalogueUpright(const Args& a, Puzzle& out) {
    std::vector<EncodedPuzzle> table;
    std::string error;
    if (!decodeGenre(compiledCatalogue(), a.genre, table, error)) {
        std::fprintf(stderr, "puzzles: the %s table does not decode: %s\n", genreName(a.genre), error.c_str());
        return false;
    }
    if (a.puzzle < 1 || a.puzzle > static_cast<int>(table.size())) {
        std::fprintf(stderr, "puzzles: there is no %s puzzle %d (the table has %zu)\n", genreName(a.genre), a.puzzle,
                     table.size());
        return false;
    }
    out = reflected(table[a.puzzle - 1].puzzle);
    return true;
}

char dirLetter(Dir d) { return d == Dir::Left ? 'L' : d == Dir::Right ? 'R' : d == Dir::Down ? 'D' : 'U'; }

int solve(const Args& a) {
    Puzzle p;
    std::string error;
    if (!a.file.empty() ? !readPuzzleFile(a.file, p, error) : !catalogueUpright(a, p)) {
        if (!error.empty()) std::fprintf(stderr, "puzzles: %s\n", error.c_str());
        return 2;
    }
    const SolveResult r = solvePuzzle(p);
    switch (r.status) {
        case SolveStatus::Solved: {
            std::printf("optimal length: %d\nsolution:", r.length);
            for (const Move& m : r.moves) std::printf(" %c%c", pieceChar(m.key, false), dirLetter(m.dir));
            std::printf("\n");
            break;
        }
        case SolveStatus::Unsolvable: std::printf("unsolvable\n"); break;
        default: std::fprintf(stderr, "puzzles: cannot solve: %s\n", r.error.c_str()); return 2;
    }
    std::printf("positions explored: %llu\ntime: %.3f s\n", static_cast<unsigned long long>(r.states), r.seconds);
    return r.status == SolveStatus::Solved ? 0 : 1;
}

int show(const Args& a) {
    Puzzle p;
    if (!catalogueUpright(a, p)) return 2;
    const auto board = drawBoard(p);
    const auto target = drawTarget(p);
    std::printf("%s puzzle %d, %d x %d upright\n", genreName(a.genre), a.puzzle, p.width, p.height);
    for (size_t r = 0; r < board.size(); ++r) std::printf("%s   %s\n", board[r].c_str(), target[r].c_str());
    return 0;
}

int verify(const Args& a) {
    CatalogueReport report;
    const bool ok = verifyCatalogue(compiledCatalogue(), a.threads, report);
    for (const PuzzleFinding& f : report.findings) {
        std::printf("%s %d: %s\n", genreName(f.genre), f.number, f.problem.c_str());
    }
    std::printf("%d puzzles, %zu problems, %lld positions explored, slowest search %.3f s, %.2f s on %d threads\n",
                report.puzzles, report.findings.size(), report.statesExplored, report.slowestSeconds, report.seconds,
                a.threads);
    return ok ? 0 : 1;
}

int stats() {
    for (Genre g : {Genre::Levels, Genre::Demo, Genre::Tutorial}) {
        std::vector<EncodedPuzzle> table;
        std::string error;
        if (!decodeGenre(compiledCatalogue(), g, table, error)) {
            std::fprintf(stderr, "puzzles: the %s table does not decode: %s\n", genreName(g), error.c_str());
            return 2;
        }
        std::map<std::string, int> sizes;
        int minLen = 1 << 30, maxLen = 0, minPieces = 99, maxPieces = 0, tacklo = 0;
        for (const EncodedPuzzle& e : table) {
            ++sizes[std::to_string(e.puzzle.height) + "x" + std::to_string(e.puzzle.width)];
            const int len = e.solutions.empty() ? 0 : static_cast<int>(e.solutions[0].size());
            minLen = std::min(minLen, len);
            maxLen = std::max(maxLen, len);
            minPieces = std::min(minPieces, e.puzzle.pieceCount());
            maxPieces = std::max(maxPieces, e.puzzle.pieceCount());
            tacklo += e.puzzle.tackloCount();
        }
        std::printf("%-9s %3zu puzzles", genreName(g), table.size());
        if (!table.empty()) {
            std::printf("  target moves %d..%d  pieces %d..%d  tacklo %.1f avg  sizes", minLen, maxLen, minPieces,
                        maxPieces, static_cast<double>(tacklo) / static_cast<double>(table.size()));
            for (const auto& [size, n] : sizes) std::printf(" %s:%d", size.c_str(), n);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace
}  // namespace tacklo

int main(int argc, char** argv) {
    using namespace tacklo;
    Args a;
    std::string error;
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!parseArgs(argc, argv, a, error)) {
        if (!error.empty()) std::fprintf(stderr, "puzzles: %s\n", error.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto help = kHelp.find(a.command);
    if (help == kHelp.end()) {
        std::fprintf(stderr, "puzzles: unknown command \"%s\"\n%s", a.command.c_str(), kUsage);
        return 2;
    }
    if (a.help) {
        std::fputs(help->second, stdout);
        return 0;
    }
    if (a.command == "solve") {
        if (a.file.empty() && a.puzzle == 0) {
            std::fputs(help->second, stderr);
            return 2;
        }
        return solve(a);
    }
    if (a.command == "show") return show(a);
    if (a.command == "verify") return verify(a);
    return stats();
}
