// The catalogue's byte encoding of one puzzle (board section, target section, stored solutions)
// read into a Puzzle and written back. The bytes are untrusted here: a malformed puzzle is
// answered with an error message naming the byte offset, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/Puzzle.h"

namespace tacklo {

using Solution = std::vector<Move>;

struct EncodedPuzzle {
    Puzzle puzzle;                   // as stored (never taller than wide in the catalogue)
    std::vector<Solution> solutions; // directions as stored
};

// Reads one puzzle starting at bytes[0], up to and including its closing "!". On success sets
// consumed to the number of bytes read.
[[nodiscard]] bool decodePuzzle(const uint8_t* bytes, size_t size, EncodedPuzzle& out,
                                size_t& consumed, std::string& error);
// Appends the encoding of one puzzle, closing "!" included.
void encodePuzzle(const EncodedPuzzle& in, std::vector<uint8_t>& bytes);

// Splits a whole table ("!"-separated puzzles ending with "$") into its puzzles.
[[nodiscard]] bool decodeTable(const uint8_t* bytes, size_t size, std::vector<EncodedPuzzle>& out,
                               std::string& error);

// Direction bytes of the stored solutions.
[[nodiscard]] uint8_t dirByte(Dir dir);
[[nodiscard]] bool dirFromByte(uint8_t byte, Dir& dir);

}  // namespace tacklo
