// Reading puzzle files, with every error pointing at its line and column.
#include "tools/catalogue/PuzzleFile.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "tools/solver/PuzzleText.h"

namespace tacklo {

// Splits the text into a board and a target drawing and has puzzleFromDrawing turn the two into a
// puzzle. Header lines switch the section that later rows are added to, and the line after each
// header is remembered. An error inside a drawing, given by row and column, can thus be turned
// into a position in the file. readPuzzleFile loads the file and passes its path as the name shown
// in errors.
bool parsePuzzleText(const std::string& name, const std::string& text, Puzzle& out, std::string& error) {
    std::vector<std::string> board, target;
    std::vector<std::string>* section = nullptr;
    int boardLine = 0, targetLine = 0, lineNo = 0;
    std::istringstream in(text);
    std::string line;
    auto at = [&](int l, int c) { return name + ":" + std::to_string(l) + ":" + std::to_string(c) + ": "; };
    while (std::getline(in, line)) {
        ++lineNo;
        // The file is read in binary, so Windows line ends leave a carriage return that would
        // spoil the header comparison and widen each row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line == "board" || line == "target") {
            std::vector<std::string>& s = line == "board" ? board : target;
            if (!s.empty()) {
                error = at(lineNo, 1) + "second \"" + line + "\" section";
                return false;
            }
            section = &s;
            (line == "board" ? boardLine : targetLine) = lineNo + 1;
            continue;
        }
        if (!section) {
            error = at(lineNo, 1) + "expected a \"board\" line first";
            return false;
        }
        section->push_back(line);
    }
    if (board.empty() || target.empty()) {
        error = at(lineNo, 1) + "the file needs a \"board\" and a \"target\" section";
        return false;
    }
    std::string why;
    if (puzzleFromDrawing(board, target, out, why)) return true;
    // The drawing reader names "board|target row R, column C"; turn that into file lines.
    const bool inTarget = why.rfind("target", 0) == 0;
    // These stay at 1 when the message names no position, which points at the first row.
    int row = 1, col = 1;
    const size_t r = why.find("row ");
    if (r != std::string::npos) std::sscanf(why.c_str() + r, "row %d, column %d", &row, &col);
    error = at((inTarget ? targetLine : boardLine) + row - 1, col) + why;
    return false;
}

bool readPuzzleFile(const std::string& path, Puzzle& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << f.rdbuf();
    return parsePuzzleText(path, text.str(), out, error);
}

}  // namespace tacklo
