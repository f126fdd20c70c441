// The art tool as a build step: the same sheets byte for byte whatever the number of threads,
// and a clear refusal of an inventory frame it has no picture for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the art tool through the shell, as a build would, and judges it by its exit status and the
// files it leaves. One test rebuilds a few sheets in a scratch folder and compares them, as whole
// byte strings, with those already built; the other gives it a broken inventory and bad arguments.
// Each test makes its own scratch folder first and removes it last.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path scratch(const char* name) {
    // The process id keeps test processes running at the same time out of each other's folders,
    // and the removal below clears anything left under a reused id.
    const fs::path dir = fs::temp_directory_path() / (std::string("tacklo-art-test-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Returns the raw wait status. Zero means success, but any other exit code has to be taken out
// with WEXITSTATUS.
int run(const std::string& args) {
    // The error redirect comes last, so a caller that ends args with >/dev/null silences both
    // streams.
    const std::string command = std::string(TACKLO_ART_TOOL) + " " + args + " 2>&1";
    return std::system(command.c_str());
}

TEST(ArtTool, RebuildsIdenticalSheetsWithAnotherThreadCount) {
    const char* dir = std::getenv("TACKLO_ASSET_DIR");
    ASSERT_NE(dir, nullptr);
    const fs::path out = scratch("rebuild");
    const std::string inv = TACKLO_INVENTORY_DIR;
    const char* sheets[] = {"128-tacklo", "trophy", "ui/legacy"};
    std::string args = "--frames " + inv + "/frames.txt --sheets " + inv + "/sheets.txt --out " + out.string() + " --jobs 3";
    // Limits the rebuild to three sheets, so the whole set need not be drawn again.
    for (const char* s : sheets) args += std::string(" --only ") + s;
    ASSERT_EQ(run(args), 0);
    for (const char* folder : {"high", "low"}) {
        for (const char* s : sheets) {
            for (const char* file : {"sheet.png", "sheet.plist"}) {
                const fs::path built = fs::path(dir) / folder / s / file, again = out / folder / s / file;
                EXPECT_EQ(readAll(built), readAll(again)) << again;
            }
        }
    }
    fs::remove_all(out);
}

TEST(ArtTool, RefusesAFrameWithoutAPictureAndBadArguments) {
    const fs::path dir = scratch("refuse");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(dir / "frames.txt") << "pit game\nno-such-frame game\n";
    std::ofstream(dir / "sheets.txt") << "game\n";
    const std::string base = "--frames " + (dir / "frames.txt").string() + " --sheets " + (dir / "sheets.txt").string();
    // Exit code 1 stands for a refused inventory, while the argument errors below give 2.
    EXPECT_EQ(WEXITSTATUS(run(base + " --out " + (dir / "out").string() + " >/dev/null")), 1);
    EXPECT_FALSE(fs::exists(dir / "out" / "high" / "game" / "sheet.png")) << "nothing is written for a broken inventory";
    EXPECT_EQ(WEXITSTATUS(run(base + " >/dev/null")), 2) << "--out missing";
    EXPECT_EQ(WEXITSTATUS(run(base + " --out x --jobs 0 >/dev/null")), 2);
    EXPECT_EQ(WEXITSTATUS(run("--help >/dev/null")), 0);
    fs::remove_all(dir);
}

}  // namespace
