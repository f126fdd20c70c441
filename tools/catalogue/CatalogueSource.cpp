// Line-oriented reader and writer of the catalogue source. A puzzle reads:
//   puzzle 12
//   rating 2.13
//   row AA..b ...AA
//   row AA..c ...AA
//   solution AR AR BD ...
// with ";" opening a comment line. Rows give the board then the target (PuzzleText's characters).
#include "tools/catalogue/CatalogueSource.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/solver/PuzzleText.h"

namespace tacklo {
namespace {

// Turns the readable catalogue text into puzzles, puzzles back into that text, and puzzles into
// table bytes. On reading, each line is split into words and handed to one SourceReader, which
// gathers the open puzzle across lines. That puzzle reaches the output list when the next "puzzle"
// line or finish() closes it, so finish() has to follow the last line. Reading and writing share
// the direction letters below, whose positions are the numeric values of Dir.
constexpr char kDirLetters[] = {'L', 'R', 'D', 'U'};

struct Word {
    std::string text;
    size_t column;  // from 1
};

// Columns count from 1 so that errors can quote them: "  row" gives the word "row" at column 3. A
// carriage return counts as a blank, so files with Windows line ends read the same.
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring the loop here with nothing gathered; without this test an empty
        // word would be stored, and callers look at text[0] of the first word.
        if (i > start) words.push_back({line.substr(start, i - start), start + 1});
    }
    return words;
}

class SourceReader {
public:
    SourceReader(const std::string& name, std::vector<SourcePuzzle>& out, std::string& error)
        : m_name(name), m_out(out), m_error(error) {}

    // Needs at least one word, which parseCatalogueSource ensures by skipping blank lines.
    bool readLine(const std::vector<Word>& w) {
        const std::string& key = w[0].text;
        if (key == "puzzle") return startPuzzle(w);
        if (!m_open) return fail(w[0].column, "expected \"puzzle N\" first");
        if (key == "rating") return readRating(w);
        if (key == "row") return readRow(w);
        if (key == "solution") return readSolution(w);
        return fail(w[0].column, "unknown line \"" + key + "\"");
    }

    // With no puzzle open there is nothing to close, so a text of comments alone reads as an empty
    // list.
    bool finish() { return !m_open || closePuzzle(); }

    void setLine(size_t line) { m_line = line; }

private:
    bool fail(size_t column, const std::string& why) {
        m_error = m_name + ":" + std::to_string(m_line) + ":" + std::to_string(column) + ": " + why;
        return false;
    }

    bool startPuzzle(const std::vector<Word>& w) {
        // Closing comes before the number is worked out, because the list counts closed puzzles:
        // with 11 stored and one open, closing makes 12 and the next line must say 13.
        if (m_open && !closePuzzle()) return false;
        const int expect = static_cast<int>(m_out.size()) + 1;
        if (w.size() != 2 || std::atoi(w[1].text.c_str()) != expect) {
            return fail(w[0].column, "expected \"puzzle " + std::to_string(expect) + "\"");
        }
        m_open = true;
        // Kept for errors that show up when the puzzle closes, many lines further down.
        m_start = m_line;
        m_current = SourcePuzzle{};
        m_board.clear();
        m_target.clear();
        return true;
    }

    bool readRating(const std::vector<Word>& w) {
        char* end = nullptr;
        const double v = w.size() == 2 ? std::strtod(w[1].text.c_str(), &end) : 0.0;
        // The word count is tested first because end is still null when it is wrong. The other two
        // tests refuse a word without a number and one with text after it, such as "2.1x".
        if (w.size() != 2 || end == w[1].text.c_str() || *end != '\0') return fail(w[0].column, "expected \"rating X\"");
        m_current.rated = true;
        m_current.rating = v;
        return true;
    }

    bool readRow(const std::vector<Word>& w) {
        if (w.size() != 3) return fail(w[0].column, "expected \"row BOARD TARGET\"");
        // Rows are just collected here; closePuzzle reads the drawing once all of them are in.
        if (!m_current.encoded.solutions.empty()) return fail(w[0].column, "rows come before the solutions");
        m_board.push_back(w[1].text);
        m_target.push_back(w[2].text);
        return true;
    }

    bool readSolution(const std::vector<Word>& w) {
        Solution s;
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& t = w[i].text;
            Move m;
            // This checks the form of a move, not whether the piece exists or can move that way.
            // For "AR" the key becomes 1 and the direction 1, the place of R in kDirLetters.
            if (t.size() != 2 || t[0] < 'A' || t[0] > 'Z' || !dirFromLetter(t[1], m.dir)) {
                return fail(w[i].column, "expected a move such as AR (piece letter, then L, R, D or U)");
            }
            m.key = static_cast<uint8_t>(t[0] - 'A' + 1);
            s.push_back(m);
        }
        m_current.encoded.solutions.push_back(s);
        return true;
    }

    static bool dirFromLetter(char c, Dir& out) {
        for (int d = 0; d < 4; ++d) {
            if (kDirLetters[d] == c) {
                out = static_cast<Dir>(d);
                return true;
            }
        }
        return false;
    }

    // Reads the collected drawing and appends the puzzle. Errors in the drawing are reported at
    // the "puzzle" line, hence the step back to m_start; reading stops there, so the changed line
    // number does no harm.
    bool closePuzzle() {
        m_open = false;
        std::string why;
        if (m_board.empty()) {
            m_line = m_start;
            return fail(1, "puzzle has no rows");
        }
        if (!puzzleFromDrawing(m_board, m_target, m_current.encoded.puzzle, why)) {
            m_line = m_start;
            // The puzzle is not in the list yet, so its own number is the size plus one.
            return fail(1, "puzzle " + std::to_string(m_out.size() + 1) + ", drawing " + why);
        }
        m_out.push_back(std::move(m_current));
        return true;
    }

    // These refer to the caller's objects, which must outlive the reader.
    const std::string& m_name;
    std::vector<SourcePuzzle>& m_out;
    std::string& m_error;
    size_t m_line = 0;
    size_t m_start = 0;
    bool m_open = false;
    SourcePuzzle m_current;
    // readRow adds to both lists at once, so they have the same length.
    std::vector<std::string> m_board;
    std::vector<std::string> m_target;
};

// Four decimals are kept, so a rating of 2.13456 is written as 2.1346 and reads back as that.
std::string ratingText(double rating) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", rating);
    return buf;
}

}  // namespace

// The inverse of what readSolution does: key 1 gives A and key 26 gives Z, the range the reader
// accepts.
std::string moveText(const Move& move) {
    return std::string(1, static_cast<char>('A' + move.key - 1)) + kDirLetters[static_cast<int>(move.dir)];
}

bool parseCatalogueSource(const std::string& name, const std::string& text, std::vector<SourcePuzzle>& out,
                          std::string& error) {
    // After an error the list still holds the puzzles closed before it.
    out.clear();
    SourceReader reader(name, out, error);
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        reader.setLine(++number);
        const std::vector<Word> words = splitWords(line);
        // The test looks at the first word, so an indented comment is skipped too. Skipped lines
        // have already been counted, which keeps error positions true to the file.
        if (words.empty() || words[0].text[0] == ';') continue;
        if (!reader.readLine(words)) return false;
    }
    reader.setLine(number);
    return reader.finish();
}

// Numbers follow the position in the list, as the reader demands, and rows go before solutions
// because it refuses them afterwards. Notes come out as comments, so reading the text back drops
// them.
std::string writeCatalogueSource(const std::vector<std::string>& header, const std::vector<SourcePuzzle>& puzzles) {
    std::string out;
    for (const std::string& h : header) out += "; " + h + "\n";
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const SourcePuzzle& p = puzzles[i];
        out += "\n";
        for (const std::string& n : p.notes) out += "; " + n + "\n";
        out += "puzzle " + std::to_string(i + 1) + "\n";
        if (p.rated) out += "rating " + ratingText(p.rating) + "\n";
        const auto board = drawBoard(p.encoded.puzzle);
        const auto target = drawTarget(p.encoded.puzzle);
        for (size_t r = 0; r < board.size(); ++r) out += "row " + board[r] + " " + target[r] + "\n";
        for (const Solution& s : p.encoded.solutions) {
            out += "solution";
            for (const Move& m : s) out += " " + moveText(m);
            out += "\n";
        }
    }
    return out;
}

std::vector<uint8_t> encodeTable(const std::vector<SourcePuzzle>& puzzles) {
    std::vector<uint8_t> bytes;
    for (const SourcePuzzle& p : puzzles) encodePuzzle(p.encoded, bytes);
    // Thanks to the closing byte, even an empty list gives a table of one byte.
    bytes.push_back('$');
    return bytes;
}

}  // namespace tacklo
