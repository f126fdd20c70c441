// The four cells of the engine's 2 x 2 square carry square codes, not link codes, and the art
// names their tiles by those codes. This holds the art's links for each square tile to where
// the engine's own square pattern puts that code, so the target piece's picture cannot come
// out in the wrong quarters.
#include "engine/data/ShapeTables.h"
#include "tools/art/PieceTile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The board frame prefixes by cell code, from code 39 on.
const char* const kPrefixByCode[20] = {"B__", "M__", "H_U", "H_R", "U_U", "U_R", "U_D", "U_L", "L_U", "L_R",
                                       "L_D", "L_L", "C_U", "C_R", "C_D", "C_L", "I_U", "I_R", "I_D", "I_L"};

bool inSquare(const unsigned char* pattern, int row, int column) {
    if (row < 0 || row > 4 || column < 0 || column > 4) return false;
    return pattern[row * 5 + column] != '%';
}

}  // namespace

TEST(SquareLinks, EachSquareTileLinksToTheCellsBesideItInTheEnginesPattern) {
    const unsigned char* pattern = &KShapeList[KShapeSquare * KShapePatternSize];
    int cells = 0;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int code = pattern[row * 5 + column];
            if (code == '%') continue;
            ++cells;
            ASSERT_GE(code, 39);
            ASSERT_LE(code, 58);
            const std::string prefix = kPrefixByCode[code - 39];
            SCOPED_TRACE(prefix);
            TileLinks links;
            ASSERT_TRUE(linksOfPrefix(prefix, links));
            EXPECT_TRUE(links.square);
            EXPECT_EQ(links.up, inSquare(pattern, row - 1, column));
            EXPECT_EQ(links.down, inSquare(pattern, row + 1, column));
            EXPECT_EQ(links.left, inSquare(pattern, row, column - 1));
            EXPECT_EQ(links.right, inSquare(pattern, row, column + 1));
        }
    }
    EXPECT_EQ(cells, 4);
}
