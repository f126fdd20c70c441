// The catalogue generator: from one seed, the 600 graded level puzzles, the 7 demonstration
// puzzles and the 6 tutorial puzzles, ready to be written as catalogue source. Work is handed
// out by index, so the result depends on the seed only, whatever the number of threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/catalogue/CatalogueSource.h"

namespace tacklo {

struct GeneratorOptions {
    uint64_t seed = 1;
    int threads = 1;
    int climbSteps = 120;  // board changes tried per puzzle while climbing towards its length
    int levelCount = 600;
    int demoPool = 45;      // candidates the 7 demonstration puzzles are chosen from
    uint64_t climbStates = 150'000;   // larger boards are too slow to climb with
    uint64_t analysisStates = 400'000;  // and to re-prove on every verification run
    bool progress = false;  // a line on stderr per finished puzzle
};

struct GeneratorReport {
    double seconds = 0;
    int boardsSolved = 0;
    int levelsMissingShapes = 0;  // level puzzles whose solvable join shapes did not all fit
    uint64_t largestSpace = 0;
    int largestPuzzle = 0;
    double slowestSeconds = 0;
    int slowestPuzzle = 0;
    int levelSolutions = 0;
};

struct GeneratedCatalogue {
    std::vector<SourcePuzzle> levels;
    std::vector<SourcePuzzle> demo;
    std::vector<SourcePuzzle> tutorial;
};

[[nodiscard]] bool generateCatalogue(const GeneratorOptions& options, GeneratedCatalogue& out, GeneratorReport& report,
                                     std::string& error);

}  // namespace tacklo
