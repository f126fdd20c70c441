// Puzzles drawn as text, one character per cell: "." empty, "#" a wall, "A".."Z" plain pieces 1..26,
// "a".."z" tacklo pieces 1..26. The target is drawn the same way, "." for a free cell. This is
// the catalogue's readable form and what the tests write boards in.
#pragma once

#include <string>
#include <vector>

#include "tools/solver/Puzzle.h"

namespace tacklo {

// Errors name the drawing row and column (from 1) of the offending character.
[[nodiscard]] bool puzzleFromDrawing(const std::vector<std::string>& board, const std::vector<std::string>& target,
                                     Puzzle& out, std::string& error);
[[nodiscard]] std::vector<std::string> drawBoard(const Puzzle& puzzle);
[[nodiscard]] std::vector<std::string> drawTarget(const Puzzle& puzzle);
[[nodiscard]] char pieceChar(int piece, bool tacklo);

}  // namespace tacklo
