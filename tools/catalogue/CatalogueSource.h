// The readable form of the puzzle tables: each puzzle as its board and target drawn side by side
// (as stored, never taller than wide), its stored solutions as move lists and, for the level
// puzzles, its base rating. The build compiles these files into the engine's byte tables.
#pragma once

#include <string>
#include <vector>

#include "tools/solver/PuzzleCodec.h"

namespace tacklo {

struct SourcePuzzle {
    EncodedPuzzle encoded;
    bool rated = false;
    double rating = 0.0;
    std::vector<std::string> notes;  // written as comment lines above the puzzle
};

// Reads a whole file. Errors read "name:line:column: message".
[[nodiscard]] bool parseCatalogueSource(const std::string& name, const std::string& text,
                                        std::vector<SourcePuzzle>& out, std::string& error);
// The text parseCatalogueSource reads back into the same puzzles.
[[nodiscard]] std::string writeCatalogueSource(const std::vector<std::string>& header,
                                               const std::vector<SourcePuzzle>& puzzles);

// One move as the source writes it: the key's letter and L, R, D or U (as stored).
[[nodiscard]] std::string moveText(const Move& move);

// The bytes of one table: its puzzles back to back and the closing "$".
[[nodiscard]] std::vector<uint8_t> encodeTable(const std::vector<SourcePuzzle>& puzzles);

}  // namespace tacklo
