// Verification of a compiled catalogue: the properties every puzzle must have, every stored
// solution replayed through the engine, the first one re-proved optimal by the solver, every
// position reachable from the start drawable with the engine's shapes, and what holds across
// puzzles: no two alike, the ratings and their ranking, and a mix of board sizes per difficulty.
#pragma once

#include <string>
#include <vector>

#include "engine/data/Catalogue.h"
#include "tools/solver/PuzzleCodec.h"

namespace tacklo {

enum class Genre { Levels = 1, Demo = 2, Tutorial = 3 };

[[nodiscard]] const char* genreName(Genre genre);

struct PuzzleFinding {
    Genre genre;
    int number;  // from 1
    std::string problem;
};

struct PuzzleRef {
    Genre genre;
    int number;
};

struct CatalogueReport {
    int puzzles = 0;
    std::vector<int> demoJoins;  // joining moves of each demonstration puzzle's first solution
    // Puzzles (levels and demonstrations) whose stored solutions leave some join shape unformed
    // that a path still reaching the target could form; a lack, not a fault, as the number and
    // length of stored solutions are capped.
    std::vector<PuzzleRef> shortOfCoverage;
    long long statesExplored = 0;
    double seconds = 0;
    double slowestSeconds = 0;  // the longest single search
    std::vector<PuzzleFinding> findings;
};

// Decodes one table of the catalogue.
[[nodiscard]] bool decodeGenre(const TPuzzleCatalogue& catalogue, Genre genre, std::vector<EncodedPuzzle>& out,
                               std::string& error);

// Joining moves of the first stored solution as it replays (0 without one or when it breaks off).
[[nodiscard]] int firstSolutionJoins(const EncodedPuzzle& puzzle);

// Checks every puzzle on `threads` threads; true when nothing was found.
[[nodiscard]] bool verifyCatalogue(const TPuzzleCatalogue& catalogue, int threads, CatalogueReport& report);

}  // namespace tacklo
