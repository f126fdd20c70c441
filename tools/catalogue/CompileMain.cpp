// Build step: compiles the readable catalogue (levels, demo and tutorial files) into the C++
// data file that defines the engine's byte tables and level ratings.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/catalogue/CatalogueSource.h"

namespace tacklo {
namespace {

// Reads the three source files into puzzle lists and writes one C++ file holding their byte tables
// and the level ratings. main loads all the sources and checks the ratings before it opens the
// output, so a mistake in a source leaves an existing output file as it was. Wrong usage ends with
// status 2, a failed read, check or write with 1.
bool readSource(const char* path, std::vector<SourcePuzzle>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "catalogue-compile: cannot read %s\n", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseCatalogueSource(path, text.str(), out, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

void writeTable(std::ostream& out, const char* name, const std::vector<SourcePuzzle>& puzzles) {
    const std::vector<uint8_t> bytes = encodeTable(puzzles);
    out << "const unsigned char " << name << "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0) out << "\n   ";
        char buf[8];
        // An entry such as " 0x24," takes six characters and the closing null, which fits the
        // eight bytes.
        std::snprintf(buf, sizeof buf, " 0x%02x,", bytes[i]);
        out << buf;
    }
    out << "\n};\nconst int " << name << "Size = sizeof " << name << ";\n\n";
}

// A rating for every level puzzle that has one; the array needs one element even when empty.
void writeRatings(std::ostream& out, const std::vector<SourcePuzzle>& levels) {
    std::vector<double> ratings;
    for (const SourcePuzzle& p : levels) {
        if (p.rated) ratings.push_back(p.rating);
    }
    out << "const double KPuzzleRating[] = {";
    for (size_t i = 0; i < ratings.size(); ++i) {
        if (i % 8 == 0) out << "\n   ";
        char buf[40];
        // Seventeen significant digits are enough for a double to read back exactly; 0.1 comes out
        // as 0.10000000000000001.
        std::snprintf(buf, sizeof buf, " %.17g,", ratings[i]);
        out << buf;
    }
    // The placeholder is not counted: the count written below comes from the list and stays 0.
    if (ratings.empty()) out << "0.0";
    out << "\n};\nconst int KPuzzleRatingCount = " << ratings.size() << ";\n";
}

}  // namespace
}  // namespace tacklo

int main(int argc, char** argv) {
    using namespace tacklo;
    if (argc != 5) {
        std::fprintf(stderr, "usage: catalogue-compile LEVELS DEMO TUTORIAL OUT.cpp\n");
        return 2;
    }
    std::vector<SourcePuzzle> levels, demo, tutorial;
    if (!readSource(argv[1], levels) || !readSource(argv[2], demo) || !readSource(argv[3], tutorial)) return 1;
    // writeRatings leaves out unrated puzzles, so a single gap would move every later rating onto
    // the wrong level. Refusing the table here keeps rating i with puzzle i.
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].rated) {
            std::fprintf(stderr, "%s: level puzzle %zu has no rating\n", argv[1], i + 1);
            return 1;
        }
    }
    std::ostringstream out;
    out << "// Generated from engine/data/catalogue by the catalogue compiler; edit the sources, not this.\n"
        << "#include \"engine/data/Catalogue.h\"\n\n";
    writeTable(out, "KGenre_Levels", levels);
    writeTable(out, "KGenre_DEMO", demo);
    writeTable(out, "KGenre_TUTOR", tutorial);
    writeRatings(out, levels);
    std::ofstream file(argv[4], std::ios::binary);
    file << out.str();
    if (!file) {
        std::fprintf(stderr, "catalogue-compile: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
