// Option handling and reporting for the level-definitions generator.
#include "LevelDefTool.h"

#include <string>

#include "LevelDefTable.h"

// Parses the command line, then has a LevelDefTable built from the borrowed engine and written to
// the named file. run checks all its arguments before it touches the engine, so a usage error
// costs no work and leaves no file. Help goes to the output stream and errors to the error stream,
// and the return value tells bad arguments from a failed build or write.
void LevelDefTool::usage(std::ostream& to) {
    to << "Usage: tacklo-leveldefs --output FILE\n"
          "Loads every level puzzle of the compiled catalogue upright, as the play screen does,\n"
          "and writes the picker's icon descriptions: 601 entries of 220 bytes (entry 0 and\n"
          "any puzzle number the catalogue does not hold are all zero).\n"
          "\n"
          "  --output FILE  where to write level-defs.bin (replaced whole)\n"
          "  --help         show this text\n"
          "Exit status: 0 on success, 1 when a puzzle does not fit or the file cannot be\n"
          "written, 2 on bad arguments.\n";
}

int LevelDefTool::run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            usage(out);
            return kExitOk;
        }
        if (option != "--output") {
            err << "tacklo-leveldefs: unknown option " << option << " (see --help)\n";
            return kExitUsage;
        }
        // An empty name is refused here, so an empty output after the loop can only mean that the
        // option was not given.
        if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
            err << "tacklo-leveldefs: --output needs a file name (see --help)\n";
            return kExitUsage;
        }
        output = argv[++i];
    }
    if (output.empty()) {
        err << "tacklo-leveldefs: no --output file given (see --help)\n";
        return kExitUsage;
    }

    LevelDefTable table;
    std::string error;
    // The order matters: a failed build skips the write, so an existing asset stays as it was, and
    // error holds the message of the step that failed.
    if (!table.build(m_engine, error) || !table.writeFile(output, error)) {
        err << "tacklo-leveldefs: " << error << "\n";
        return kExitFailed;
    }
    out << "tacklo-leveldefs: " << table.builtCount() << " of " << kLevelPuzzleCount
        << " level puzzles described in " << output << "\n";
    return kExitOk;
}
