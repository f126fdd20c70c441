// Verification of a compiled catalogue: the properties every puzzle must have, every stored
// solution replayed through the engine, the first one re-proved optimal by the solver, and
// every position reachable from the start drawable with the engine's shapes.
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

struct CatalogueReport {
    int puzzles = 0;
    long long statesExplored = 0;
    double seconds = 0;
    double slowestSeconds = 0;  // the longest single search
    std::vector<PuzzleFinding> findings;
};

// Decodes one table of the catalogue.
[[nodiscard]] bool decodeGenre(const TPuzzleCatalogue& catalogue, Genre genre, std::vector<EncodedPuzzle>& out,
                               std::string& error);

// Checks every puzzle on `threads` threads; true when nothing was found.
[[nodiscard]] bool verifyCatalogue(const TPuzzleCatalogue& catalogue, int threads, CatalogueReport& report);

}  // namespace tacklo
