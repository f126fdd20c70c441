// The readable catalogue: the compiled tables decode and re-encode to the same bytes, the first
// tutorial puzzle keeps its exact bytes, the source form reads back what it wrote, and malformed
// source is answered with its line and column.
#include <gtest/gtest.h>

#include "engine/data/Catalogue.h"
#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/CatalogueSource.h"

namespace tacklo {
namespace {

// Checks the catalogue in both directions, from stored bytes to SourcePuzzle records and from text
// to those records, with encodeTable as the common measure. The first two tests read the compiled
// tables, one in full and one by its opening bytes; the last two feed hand-written text to
// parseCatalogueSource. Fatal assertions guard the steps whose results are indexed or read through
// pointers afterwards.
TEST(CatalogueSource, CompiledTablesReencodeToTheSameBytes) {
    for (Genre g : {Genre::Levels, Genre::Demo, Genre::Tutorial}) {
        const TPuzzleTable& t = compiledCatalogue().table(static_cast<int>(g));
        std::vector<EncodedPuzzle> puzzles;
        std::string error;
        ASSERT_TRUE(decodeGenre(compiledCatalogue(), g, puzzles, error)) << genreName(g) << ": " << error;
        std::vector<SourcePuzzle> source;
        // The puzzles go back unrated, so the byte comparison below covers the encoded puzzles
        // alone; ratings are held beside the tables, and only their count is checked here.
        for (const EncodedPuzzle& p : puzzles) source.push_back({p, false, 0.0, {}});
        const std::vector<uint8_t> again = encodeTable(source);
        EXPECT_EQ(again, std::vector<uint8_t>(t.m_bytes, t.m_bytes + t.m_size)) << genreName(g);
        if (g == Genre::Levels) {
            EXPECT_EQ(compiledCatalogue().m_ratingCount, static_cast<int>(puzzles.size()));
        }
    }
}

TEST(CatalogueSource, FirstTutorialKeepsItsBytes) {
    const std::vector<uint8_t> expect = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x01, 0x01, 0x00, 0x00, 0x00,
        0x20, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x22, 0x25, 0x25, 0x25, 0x01, 0x01, 0x20, 0x25, 0x25, 0x25,
        0x01, 0x01, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25, 0x20, 0x25, 0x25, 0x25, 0x25, 0x25, 0x20, 0x22, 0x23,
        0x01, 0x1C, 0x01, 0x1E, 0x01, 0x1E, 0x01, 0x1C, 0x01, 0x1E, 0x21};
    const TPuzzleTable& t = compiledCatalogue().m_tutorial;
    // The table may go on after this puzzle, so only a prefix is compared. The size check has to
    // be fatal, since the next line reads expect.size() bytes through a raw pointer.
    ASSERT_GE(t.m_size, static_cast<int>(expect.size()));
    EXPECT_EQ(std::vector<uint8_t>(t.m_bytes, t.m_bytes + expect.size()), expect);
}

// Each row line draws board and target side by side. Letters number the pieces from A = 1 and
// lower case marks a tacklo piece, so b is tacklo piece 2, yet moves name it in upper case, as in
// BD.
const char* const kTwoPuzzles =
    "; a comment\n"
    "puzzle 1\n"
    "rating 2.5\n"
    "row AAb.. ...AA\n"
    "row AAC.. ...AA\n"
    "solution AR BD\n"
    "solution CL\n"
    "\n"
    "puzzle 2\n"
    "row AA. .AA\n"
    "row AA. .AA\n"
    "solution AR\n";

TEST(CatalogueSource, WrittenSourceReadsBack) {
    std::vector<SourcePuzzle> first;
    std::string error;
    ASSERT_TRUE(parseCatalogueSource("t", kTwoPuzzles, first, error)) << error;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].rated);
    EXPECT_DOUBLE_EQ(first[0].rating, 2.5);
    EXPECT_FALSE(first[1].rated);
    EXPECT_TRUE(first[0].encoded.puzzle.tacklo[2]);
    EXPECT_EQ(first[0].encoded.solutions, (std::vector<Solution>{{{1, Dir::Right}, {2, Dir::Down}}, {{3, Dir::Left}}}));
    std::vector<SourcePuzzle> second;
    ASSERT_TRUE(parseCatalogueSource("t", writeCatalogueSource({"header"}, first), second, error)) << error;
    EXPECT_EQ(encodeTable(second), encodeTable(first));
    EXPECT_EQ(second[0].rating, first[0].rating);
}

TEST(CatalogueSource, MalformedSourceNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Lines and columns count from 1. In the bad move case "solution AR " fills columns 1 to 12,
    // so A? begins at 13. A ragged drawing or an unknown cell is expected at the puzzle line, not
    // at the row holding it.
    const std::vector<Case> cases = {
        {"row AA AA\n", "t:1:1: "},                                   // no puzzle line
        {"puzzle 2\n", "t:1:1: "},                                    // wrong number
        {"puzzle 1\nrating x\n", "t:2:1: "},                          // bad rating
        {"puzzle 1\nrow AA\n", "t:2:1: "},                            // row without target
        {"puzzle 1\nrow AA. .AA\nsolution AR A?\n", "t:3:13: "},      // bad move
        {"puzzle 1\nrow AA. .AA\nrow A. .A\n", "t:1:1: "},            // ragged drawing
        {"puzzle 1\nrow A!. .AA\n", "t:1:1: "},                       // unknown cell
        {"puzzle 1\nrow AA. .AA\nsolution AR\nrow AA. .AA\n", "t:4:1: "},  // row after a solution
        {"puzzle 1\nwhat\n", "t:2:1: "},
    };
    for (const Case& c : cases) {
        std::vector<SourcePuzzle> out;
        std::string error;
        EXPECT_FALSE(parseCatalogueSource("t", c.text, out, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so the position is
        // pinned while the wording after it stays free.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace tacklo
