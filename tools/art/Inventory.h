// The inventory of sprite sheets and frames the game can ask for, read from the repository's
// assets/inventory/sheets.txt and frames.txt. The art tool draws exactly what it lists.
#pragma once

#include <string>
#include <vector>

struct FrameEntry {
    std::string name;
    std::string sheet;
    int line = 0;  // line in frames.txt, for messages
};

class Inventory {
public:
    // Reads both files; on failure `error` names the file, the line and what is wrong.
    [[nodiscard]] bool load(const std::string& framesPath, const std::string& sheetsPath, std::string& error);
    // The same from the files' contents.
    [[nodiscard]] bool parse(const std::string& framesText, const std::string& sheetsText, std::string& error);

    [[nodiscard]] const std::vector<std::string>& sheets() const { return m_sheets; }
    [[nodiscard]] const std::vector<FrameEntry>& frames() const { return m_frames; }
    [[nodiscard]] std::vector<std::string> framesOf(const std::string& sheet) const;

private:
    std::vector<std::string> m_sheets;
    std::vector<FrameEntry> m_frames;
};
