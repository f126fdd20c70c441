// The whole asset build: reads the inventory, draws every frame for both art folders, writes the
// sheets and the contact sheets. Work is spread over threads; the output does not depend on
// their number or timing.
#pragma once

#include <string>
#include <vector>

struct ArtBuildOptions {
    std::string framesPath;
    std::string sheetsPath;
    std::string outDir;         // receives high/<sheet>/ and low/<sheet>/
    std::string contactPrefix;  // contact sheets are <prefix>-<group>.png; empty for none
    std::vector<std::string> only;  // build only these sheet folders; empty for all
    int jobs = 0;                   // 0: one per hardware thread
};

// Returns the process exit status: 0 on success, 1 on a failure (reported on standard error).
[[nodiscard]] int runArtBuild(const ArtBuildOptions& options);
