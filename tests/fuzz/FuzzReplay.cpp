// Runs a fuzz target on files without the fuzzer, as an ordinary test: `--make-seeds DIR`
// writes the seed corpus into DIR first, then every file named (or in a directory named, DIR
// included) is fed to the target once. A broken rule aborts, which fails the test.
#include "FuzzTarget.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool replayFile(const fs::path& path) {
    std::string bytes;
    if (!fuzz::readWholeFile(path.string(), bytes)) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--make-seeds" && i + 1 < argc) {
            const std::string dir = argv[++i];
            fs::create_directories(dir);
            if (!makeFuzzSeeds(dir)) {
                std::fprintf(stderr, "replay: the seeds for %s could not be made\n", dir.c_str());
                return 1;
            }
            paths.emplace_back(dir);
        } else {
            paths.emplace_back(arg);
        }
    }
    int replayed = 0;
    int unreadable = 0;
    for (const fs::path& path : paths) {
        std::error_code error;
        std::vector<fs::path> files;
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
        } else if (fs::exists(path, error)) {
            files.push_back(path);
        }
        for (const fs::path& file : files) {
            if (replayFile(file)) {
                ++replayed;
            } else {
                ++unreadable;
            }
        }
    }
    std::printf("replay: %d inputs replayed, %d unreadable\n", replayed, unreadable);
    return unreadable == 0 && replayed > 0 ? 0 : 1;
}
