// Fuzz target: the catalogue source parser on any text. Puzzles it accepts must encode into a
// table the engine's decoder reads back, and writing them out as source and parsing that again
// must give the same table.
#include "FuzzTarget.h"

#include "tools/catalogue/CatalogueSource.h"

#include <sstream>
#include <string>

#ifndef TACKLO_SOURCE_DIR
#error "TACKLO_SOURCE_DIR names the source tree the seeds are made from"
#endif

using namespace tacklo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<SourcePuzzle> puzzles;
    std::string error;
    if (!parseCatalogueSource("fuzz", std::string(reinterpret_cast<const char*>(data), size), puzzles, error)) {
        fuzz::check(!error.empty(), "a refused source says why");
        return 0;
    }
    const std::vector<uint8_t> table = encodeTable(puzzles);
    std::vector<EncodedPuzzle> decoded;
    fuzz::check(decodeTable(table.data(), table.size(), decoded, error), "an accepted source encodes a readable table");
    fuzz::check(decoded.size() == puzzles.size(), "the table holds every puzzle");

    std::vector<SourcePuzzle> again;
    fuzz::check(parseCatalogueSource("rewritten", writeCatalogueSource({}, puzzles), again, error),
                "written source parses");
    fuzz::check(encodeTable(again) == table, "written source parses to the same table");
    return 0;
}

// Each catalogue file cut into runs of a few puzzles, written out by the catalogue's own writer.
bool makeFuzzSeeds(const std::string& dir) {
    int written = 0;
    for (const char* file : {"levels", "demo", "tutorial"}) {
        std::string text;
        const std::string path = std::string(TACKLO_SOURCE_DIR) + "/engine/data/catalogue/" + file + ".txt";
        std::vector<SourcePuzzle> puzzles;
        std::string error;
        if (!fuzz::readWholeFile(path, text) || !parseCatalogueSource(path, text, puzzles, error)) return false;
        for (std::size_t at = 0; at < puzzles.size() && at < 60; at += 7) {
            const std::size_t count = std::min<std::size_t>(1 + at % 3, puzzles.size() - at);
            const std::vector<SourcePuzzle> run(puzzles.begin() + static_cast<long>(at),
                                                puzzles.begin() + static_cast<long>(at + count));
            const std::string name = std::string(file) + "-" + std::to_string(at + 1);
            if (!fuzz::writeSeed(dir, name, writeCatalogueSource({"seed"}, run))) return false;
            ++written;
        }
    }
    return written > 0;
}
