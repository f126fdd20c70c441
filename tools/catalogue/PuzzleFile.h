// A puzzle file for `puzzles solve`: the board drawn as text under a line "board" and the
// target under a line "target" (see PuzzleText.h for the characters); lines starting with ";"
// are comments. Boards are solved as drawn.
#pragma once

#include <string>

#include "tools/solver/Puzzle.h"

namespace tacklo {

// Errors read "file:line:column: message".
[[nodiscard]] bool readPuzzleFile(const std::string& path, Puzzle& out, std::string& error);
[[nodiscard]] bool parsePuzzleText(const std::string& name, const std::string& text, Puzzle& out, std::string& error);

}  // namespace tacklo
