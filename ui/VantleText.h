// The game's words: a key-to-line dictionary filled from XML text files shipped as assets, and
// the compiled table of fixed English messages read by number. One dictionary, g_text.
#pragma once

#include <map>
#include <string>
#include <vector>

class VantleText {
public:
    static constexpr int kEnglish = 0;
    static constexpr int kRussian = 5;

    VantleText() = default;

    // Loads the text set "<language>_<set>.xml" once; later calls for the same set answer true
    // at once, even when the first could not read the file. False when the file cannot be read.
    // A malformed file adds nothing.
    [[nodiscard]] bool loadTextFile(const std::string& set);
    // The line of a key, or "Missing line: " and the key. Either text stays in place for the
    // life of the dictionary, so a reference or pointer to it may be kept.
    [[nodiscard]] const std::string& findString(const std::string& key) const;
    [[nodiscard]] bool exists(const std::string& key) const;

    // Adds the lines of one text file's contents (loadTextFile reads through here); a malformed
    // text adds nothing and is logged under the name `file`.
    void addLines(const std::string& xml, const std::string& file);

    int m_language = kEnglish;

private:
    std::map<std::string, std::string> m_lines;
    // One text per missing key; map entries never move.
    mutable std::map<std::string, std::string> m_missing;
    std::vector<std::string> m_loadedSets;
};

extern VantleText* g_text;

// A row of the compiled message table in the current language; an empty text for a row the
// table does not have.
[[nodiscard]] const char* giveASCII(int n);
