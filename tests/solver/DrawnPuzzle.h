// Test helper: a puzzle from its drawing, failing the running test when the drawing is bad.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/solver/PuzzleText.h"

namespace tacklo {

inline Puzzle drawn(const std::vector<std::string>& board, const std::vector<std::string>& target) {
    Puzzle p;
    std::string error;
    EXPECT_TRUE(puzzleFromDrawing(board, target, p, error)) << error;
    return p;
}

}  // namespace tacklo
