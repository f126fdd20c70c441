// The piece shapes the engine classifies groups into, largest first, with their tile codes,
// names and colour classes. Classification takes the first shape that fits, so the order is
// behaviour, not presentation.
#pragma once

constexpr int KShapeCount = 229;    // shapes 0..228
constexpr int KShapeEntries = 231;  // plus entry 229 (first byte 0x1a ends every scan) and entry 230 (all "%")
constexpr int KShapePatternSize = 25;  // a 5 x 5 pattern, row by row
constexpr int KShapeSquare = 199;      // "2x2_square", the only shape with the square codes
constexpr int KShapeSingle = 228;      // "single_block"

// Pattern of shape s starts at KShapeList[s * KShapePatternSize]; "%" is outside the shape,
// every other byte is the cell's connection code.
extern const unsigned char KShapeList[KShapeEntries * KShapePatternSize];
extern const char* const KShapeName[KShapeCount];
// Byte 0: preferred colour; byte 1: 0; bytes 2..7: colour class at grouping levels 2..7 (0 = own class).
extern const signed char KColourScheme[KShapeCount][8];
