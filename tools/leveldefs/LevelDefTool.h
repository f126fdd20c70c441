// The command line of tacklo-leveldefs: parses the options, builds the table from an engine's
// catalogue and writes the asset.
#pragma once

#include <ostream>

#include "engine/TackloEngine.h"

class LevelDefTool {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitUsage = 2;

    // The engine is borrowed; the game's tool passes TBengine with the compiled catalogue.
    explicit LevelDefTool(CTackloEngine& engine) : m_engine(engine) {}

    // Runs with the process's arguments (argv[0] is the program name); reports to `out` and
    // `err` and returns the exit status.
    [[nodiscard]] int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    static void usage(std::ostream& to);

private:
    CTackloEngine& m_engine;
};
