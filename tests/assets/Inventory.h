// Reads the inventory files in assets/inventory: one entry per line, fields separated by
// blanks, '#' comments and blank lines skipped.
#pragma once

#include <string>
#include <vector>

class Inventory {
public:
    // Reads inventory file name (for example "sounds.txt"). An unreadable file gives no entries
    // and a false ok().
    explicit Inventory(const std::string& name);

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] const std::vector<std::vector<std::string>>& entries() const { return m_entries; }
    // The given field of every entry that has it.
    [[nodiscard]] std::vector<std::string> column(size_t field) const;

    // Folder of the built assets, from TACKLO_ASSET_DIR; empty when unset.
    [[nodiscard]] static std::string assetDir();

private:
    bool m_ok = false;
    std::vector<std::vector<std::string>> m_entries;
};
