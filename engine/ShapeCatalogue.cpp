// Reduces the 5 x 5 shape patterns to cell lists once, the first time a board is classified.
#include "engine/ShapeCatalogue.h"

#include <cstring>

namespace {

constexpr unsigned char kOutsidePattern = '%';
constexpr unsigned char kTableEnd = 0x1a;

// A null name is not special, and both searches are case-sensitive, so a lower-case o does not
// count.
bool nameIsSpecial(const char* name) {
    return name != nullptr && (std::strchr(name, 'O') != nullptr || std::strstr(name, "Diag") != nullptr);
}

}  // namespace

const CShapeCatalogue& CShapeCatalogue::instance() {
    static const CShapeCatalogue s_catalogue;
    return s_catalogue;
}

CShapeCatalogue::CShapeCatalogue() {
    for (int s = 0; s < KShapeCount; ++s) {
        const unsigned char* pattern = &KShapeList[s * KShapePatternSize];
        if (pattern[0] == kTableEnd) {
            break;
        }
        TShapeCells& cells = m_shapes[s];
        cells.m_cellCount = 0;
        cells.m_anchorColumn = 0;
        // The anchor stays 0 when the top row has no cell.
        for (int c = 0; c < 5; ++c) {
            if (pattern[c] != kOutsidePattern) {
                cells.m_anchorColumn = static_cast<std::uint8_t>(c);
                break;
            }
        }
        for (int i = 0; i < KShapePatternSize; ++i) {
            if (pattern[i] != kOutsidePattern) {
                // Pattern index 7 is row 1, column 2, so its offset is 1 * 18 + 2 = 20 from the
                // pattern's top-left corner.
                cells.m_offset[cells.m_cellCount++] = static_cast<std::int16_t>((i / 5) * kPaddedStride + i % 5);
            }
        }
        cells.m_special = nameIsSpecial(KShapeName[s]);
        // Without an end marker the loop fills every entry and the count ends at KShapeCount.
        m_count = s + 1;
    }
}
