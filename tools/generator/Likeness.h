// When two boards are the same puzzle: the same layout of shapes, tacklo pieces and target,
// whatever the numbering of the pieces and in either hand. The generator keeps its tables
// free of repeats with it, and the catalogue check proves the result.
#pragma once

#include <string>

#include "tools/solver/Puzzle.h"

namespace tacklo {

// Numbers the pieces 2.. in order of their first cell (piece 1 stays), so equal boards are equal.
void renumber(Puzzle& board);
// The board and target mirrored left to right.
[[nodiscard]] Puzzle mirrored(const Puzzle& board);
// A text that is the same for two boards exactly when they are alike: the same layout of
// shapes and tacklo pieces and the same target, in either hand.
[[nodiscard]] std::string likeness(const Puzzle& board);

}  // namespace tacklo
