// Reading and checking the inventory files: one entry per line, '#' starts a comment.
#include "Inventory.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Turns the two inventory texts into an ordered sheet list and a frame list, and rejects the pair
// unless they agree with each other. Loading reads both files whole before any parsing starts, so
// an unreadable file leaves earlier entries untouched, while a parse error leaves the entries
// gathered before it. Sheets are parsed first because each frame line is checked against them.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Splits a line into its whitespace-separated fields, ignoring everything after '#'.
std::vector<std::string> fieldsOf(const std::string& line) {
    // Without a '#', find() gives npos and substr keeps the whole line. Extraction also skips
    // '\r', so CRLF files read in binary mode parse the same.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> fields;
    std::string f;
    while (in >> f) fields.push_back(f);
    return fields;
}

std::string where(const char* file, int line) { return std::string(file) + ":" + std::to_string(line) + ": "; }

}  // namespace

bool Inventory::load(const std::string& framesPath, const std::string& sheetsPath, std::string& error) {
    std::string frames, sheets;
    if (!readFile(framesPath, frames)) {
        error = "cannot read " + framesPath;
        return false;
    }
    if (!readFile(sheetsPath, sheets)) {
        error = "cannot read " + sheetsPath;
        return false;
    }
    return parse(frames, sheets, error);
}

bool Inventory::parse(const std::string& framesText, const std::string& sheetsText, std::string& error) {
    m_sheets.clear();
    m_frames.clear();
    std::set<std::string> sheetSet;
    std::istringstream sheets(sheetsText);
    std::string line;
    // Blank and comment lines still advance n, so messages match the line number an editor shows.
    for (int n = 1; std::getline(sheets, line); ++n) {
        const auto f = fieldsOf(line);
        if (f.empty()) continue;
        if (f.size() != 1) {
            error = where("sheets.txt", n) + "expected one sheet folder, found " + std::to_string(f.size()) + " fields";
            return false;
        }
        if (!sheetSet.insert(f[0]).second) {
            error = where("sheets.txt", n) + "sheet folder '" + f[0] + "' is listed twice";
            return false;
        }
        m_sheets.push_back(f[0]);
    }
    // Frame names must be unique across all sheets, not just within their own.
    std::set<std::string> names, used;
    std::istringstream frames(framesText);
    for (int n = 1; std::getline(frames, line); ++n) {
        const auto f = fieldsOf(line);
        if (f.empty()) continue;
        if (f.size() != 2) {
            error = where("frames.txt", n) + "expected '<frame name> <sheet folder>'";
            return false;
        }
        if (!sheetSet.count(f[1])) {
            error = where("frames.txt", n) + "sheet folder '" + f[1] + "' is not in sheets.txt";
            return false;
        }
        if (!names.insert(f[0]).second) {
            error = where("frames.txt", n) + "frame '" + f[0] + "' is listed twice";
            return false;
        }
        used.insert(f[1]);
        m_frames.push_back({f[0], f[1], n});
    }
    // The reverse check: a sheet that no frame names is an error too. Walking m_sheets rather than
    // the set reports the first such sheet in file order.
    for (const auto& s : m_sheets) {
        if (!used.count(s)) {
            error = "sheets.txt: sheet folder '" + s + "' holds no frame in frames.txt";
            return false;
        }
    }
    return true;
}

// Names come back in frames.txt order; an unknown sheet gives an empty list.
std::vector<std::string> Inventory::framesOf(const std::string& sheet) const {
    std::vector<std::string> out;
    for (const auto& f : m_frames) {
        if (f.sheet == sheet) out.push_back(f.name);
    }
    return out;
}
