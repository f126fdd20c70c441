// The inventory folder is compiled in (TACKLO_INVENTORY_DIR); the asset folder comes from the
// environment, as the headless test runner sets it.
#include "Inventory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

Inventory::Inventory(const std::string& name)
{
    std::ifstream in(std::string(TACKLO_INVENTORY_DIR) + "/" + name);
    m_ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> entry;
        std::string field;
        while (fields >> field)
            entry.push_back(field);
        if (!entry.empty())
            m_entries.push_back(entry);
    }
}

std::vector<std::string> Inventory::column(size_t field) const
{
    std::vector<std::string> out;
    for (const auto& entry : m_entries) {
        if (field < entry.size())
            out.push_back(entry[field]);
    }
    return out;
}

std::string Inventory::assetDir()
{
    const char* dir = std::getenv("TACKLO_ASSET_DIR");
    return dir ? dir : "";
}
