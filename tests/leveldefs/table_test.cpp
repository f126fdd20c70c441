// The whole asset as the command line writes it: 601 entries of 220 bytes read back with an
// independent decoder, the options and exit statuses, and what a failed run leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "LevelDefFixtures.h"
#include "LevelDefTool.h"

namespace {

namespace fs = std::filesystem;

// The braces pick the vector's iterator-range constructor, so the bytes are copied unformatted up
// to the end of the stream. A file that cannot be opened gives an empty vector, which the size and
// content checks then report.
std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool in-process against the fixture catalogue, with real files in a scratch directory
// and both output streams captured.
class LevelDefToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine->setCatalogue(m_catalogue.view());
        // The process id and the test name together keep test processes running side by side out
        // of each other's directory. It is emptied first because a killed run may have left files
        // under the same name.
        m_dir = fs::temp_directory_path() /
                ("leveldefs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Takes the arguments after the program name, which is put in front as argv[0]. The pointers
    // are collected after that insertion, since it may move the strings, and stay valid because
    // `args` is not touched again before the tool returns.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "tacklo-leveldefs");
        std::vector<const char*> argv;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
        }
        // A test may call this several times, so the text of the previous run is dropped before
        // the next one writes.
        m_out.str("");
        m_err.str("");
        LevelDefTool tool(*m_engine);
        return tool.run(static_cast<int>(argv.size()), argv.data(), m_out, m_err);
    }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    CFixtureCatalogue m_catalogue = leveldefs::catalogue();
    fs::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Ten tutorial puzzles, the mixed one and the full board make the 12 in the message. The picture
// helpers then check those twelve, and the loops check that the rest are empty.
TEST_F(LevelDefToolTest, FileHoldsEntryZeroThenEveryLevelPuzzleInNumberOrder) {
    const fs::path output = m_dir / "level-defs.bin";
    // A longer file already there must be replaced whole, not overwritten in place.
    std::ofstream(output, std::ios::binary) << std::string(200000, 'x');

    ASSERT_EQ(run({"--output", output.string()}), 0) << m_err.str();
    EXPECT_NE(m_out.str().find("12 of 600"), std::string::npos) << m_out.str();

    const std::vector<std::uint8_t> file = readFile(output);
    // 601 entries of 220 bytes are 132220 bytes. The old file held 200000, so any leftover tail
    // would show in the size.
    ASSERT_EQ(file.size(), 601u * 220u);
    EXPECT_TRUE(isEmpty(decodeEntry(file, 0))) << decodeEntry(file, 0);
    for (int n = 1; n <= 10; ++n) {
        expectPicture(decodeEntry(file, n), leveldefs::tutorialPicture(), "entry " + std::to_string(n));
    }
    expectPicture(decodeEntry(file, leveldefs::kMixedNumber), leveldefs::mixedPicture(), "mixed");
    expectPicture(decodeEntry(file, leveldefs::kFullBoardNumber), leveldefs::fullBoardPicture(), "full board");
    for (int n = leveldefs::kLastNumber + 1; n < kEntryCount; ++n) {
        EXPECT_TRUE(isEmpty(decodeEntry(file, n))) << "entry " << n << "\n" << decodeEntry(file, n);
    }
    // A successful run must not leave a file with the `.part` suffix beside the finished one.
    EXPECT_FALSE(fs::exists(output.string() + ".part"));
}

// Bad usage exits with 2 and a file that cannot be written exits with 1. An empty file name counts
// as a missing one.
TEST_F(LevelDefToolTest, OptionsAndExitStatuses) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;  // on standard output for status 0, else on standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: tacklo-leveldefs --output FILE"},
        {{"-h"}, 0, "Usage"},
        {{}, 2, "no --output file"},
        {{"--output"}, 2, "--output needs a file name"},
        {{"--output", ""}, 2, "--output needs a file name"},
        {{"--out", "x.bin"}, 2, "unknown option --out"},
        {{"--output", (m_dir / "missing" / "level-defs.bin").string()}, 1, "cannot create"},
    };
    for (const auto& c : cases) {
        const int status = run(c.args);
        EXPECT_EQ(status, c.status) << c.says;
        const std::string said = c.status == 0 ? m_out.str() : m_err.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    // The failed run must not have created the missing directory on its way.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// Puzzles count from 1, so the 6 x 6 board in third place is the one named in the message. The two
// good puzzles before it must not lead to a partly filled file: the old content has to survive
// byte for byte.
TEST_F(LevelDefToolTest, BoardThatDoesNotFitKeepsThePreviousFile) {
    const fs::path output = m_dir / "level-defs.bin";
    std::ofstream(output, std::ios::binary) << "previous";
    const CFixtureCatalogue tooWide({fixtures::tutorialOne(), fixtures::tutorialOne(),
                                     {{"11....", "11....", "......", "......", "......", "......"},
                                      {"%%%%11", "%%%%11", "%%%%%%", "%%%%%%", "%%%%%%", "%%%%%%"},
                                      {}}},
                                    {}, {});
    // Replaces the catalogue that SetUp installed. `tooWide` lives until the end of the test, so
    // the view outlasts the run.
    m_engine->setCatalogue(tooWide.view());

    EXPECT_EQ(run({"--output", output.string()}), 1);
    EXPECT_NE(m_err.str().find("level puzzle 3 stands 6 cells wide and 6 tall"), std::string::npos) << m_err.str();
    const std::vector<std::uint8_t> kept = readFile(output);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous");
}

}  // namespace
