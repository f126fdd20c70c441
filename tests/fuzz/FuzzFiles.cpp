// Seed files and whole-file reads for the fuzz targets; see FuzzTarget.h.
#include "FuzzTarget.h"

#include <fstream>
#include <iterator>

namespace fuzz {

// Seeds are written and files read in binary mode, so bytes pass through unchanged. A failed open
// leaves the stream in a failed state that the write keeps, so one test at the end covers both.
bool writeSeed(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeSeed(const std::string& dir, const std::string& name, const std::string& text) {
    return writeSeed(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end is not an error, so an empty file reads as true with out empty.
    return !in.bad();
}

}  // namespace fuzz
