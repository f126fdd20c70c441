// The shape table in the form classification scans it: each pattern reduced once to the list of
// its cells, so that fitting a shape touches only the cells it has.
#pragma once

#include <cstdint>

#include "engine/data/ShapeTables.h"

// Classification works on a grid padded to this stride, so a 5 x 5 pattern laid anywhere on the
// 13 x 13 board stays inside it and needs no bounds checks.
constexpr int kPaddedStride = 18;
constexpr int kPaddedBytes = kPaddedStride * kPaddedStride;

struct TShapeCells {
    std::uint8_t m_cellCount;
    std::uint8_t m_anchorColumn;  // first cell of the pattern's top row
    bool m_special;               // name has a capital "O" or "Diag"
    std::int16_t m_offset[KShapePatternSize];  // pattern cells as padded-grid offsets
};

class CShapeCatalogue {
public:
    // Built on first use from KShapeList and KShapeName.
    [[nodiscard]] static const CShapeCatalogue& instance();

    // Shapes before the table's end marker (at most KShapeCount).
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] const TShapeCells& shape(int s) const { return m_shapes[s]; }
    [[nodiscard]] bool isSpecial(int s) const { return s >= 0 && s < m_count && m_shapes[s].m_special; }

private:
    CShapeCatalogue();

    int m_count = 0;
    TShapeCells m_shapes[KShapeCount];
};
