// tacklo-art: draws every picture of the game and writes the sprite sheets of both art folders.
#include "ArtBuild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage(FILE* to) {
    std::fputs(
        "Usage: tacklo-art --frames FILE --sheets FILE --out DIR [options]\n"
        "Draws every frame listed in the inventory and writes DIR/high/<sheet>/sheet.{png,plist}\n"
        "and DIR/low/<sheet>/sheet.{png,plist} (half resolution) for every sheet folder.\n"
        "\n"
        "  --frames FILE     the frame inventory (assets/inventory/frames.txt)\n"
        "  --sheets FILE     the sheet inventory (assets/inventory/sheets.txt)\n"
        "  --out DIR         where the art folders are written\n"
        "  --contact PREFIX  also write contact sheets PREFIX-<group>.png and PREFIX-board.png\n"
        "  --only SHEET      build only this sheet folder (may be repeated)\n"
        "  --jobs N          drawing threads (default: one per processor)\n"
        "  --help            show this text\n"
        "Exit status: 0 on success, 1 on any error, 2 on bad arguments.\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    ArtBuildOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help is tested before the check for a value, because it is the one option that takes
        // none. It ends the run at once with status 0, even when earlier arguments were already
        // stored.
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        }
        // This comes before the option's name is looked at, so an unknown option in last place is
        // reported as needing a value.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tacklo-art: %s needs a value (see --help)\n", a.c_str());
            return 2;
        }
        // The value is taken as it stands, even if it looks like an option: "--out --jobs" names
        // the folder "--jobs".
        const std::string v = argv[++i];
        if (a == "--frames") o.framesPath = v;
        else if (a == "--sheets") o.sheetsPath = v;
        else if (a == "--out") o.outDir = v;
        else if (a == "--contact") o.contactPrefix = v;
        else if (a == "--only") o.only.push_back(v);
        else if (a == "--jobs") {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // Trailing text such as "8x" leaves end on the "x" and is refused. An empty value
            // parses as 0 and an overflowing one saturates, so both miss the range, which also
            // makes the cast below lossless.
            if (!end || *end || n < 1 || n > 256) {
                std::fprintf(stderr, "tacklo-art: --jobs wants a number from 1 to 256\n");
                return 2;
            }
            o.jobs = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "tacklo-art: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    // An option given with an empty value counts as missing here.
    if (o.framesPath.empty() || o.sheetsPath.empty() || o.outDir.empty()) {
        std::fprintf(stderr, "tacklo-art: --frames, --sheets and --out are required (see --help)\n");
        return 2;
    }
    // The build's result becomes the exit status of the program.
    return runArtBuild(o);
}
