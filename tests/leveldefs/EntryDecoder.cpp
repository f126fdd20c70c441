// Decoder for level-definitions entries: width, height, 35 cell codes, 35 tacklo flags, two
// padding bytes and 35 colours, little-endian, cell (row r, column c) at index 5r + c.
#include "EntryDecoder.h"

#include <iomanip>

namespace {

// Turns one fixed-size record into a struct by byte offset and prints it for test messages. The
// 32-bit fields are put together from single bytes with unsigned shifts, so neither the host's
// byte order nor alignment matters, and a high top byte is not shifted into a sign bit.
std::int32_t readLittle32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

DecodedEntry decodeEntry(const std::vector<std::uint8_t>& file, int index) {
    // The file must hold at least (index + 1) * 220 bytes. The offsets follow from the sizes: 8 +
    // 35 = 43, 43 + 35 = 78, 78 + 2 = 80, and 80 + 4 * 35 = 220.
    const std::uint8_t* p = file.data() + static_cast<std::size_t>(index) * kEntrySize;
    DecodedEntry entry;
    entry.width = readLittle32(p);
    entry.height = readLittle32(p + 4);
    for (int i = 0; i < 35; ++i) {
        entry.cells[i] = p[8 + i];
        entry.tacklo[i] = p[43 + i];
        entry.colours[i] = readLittle32(p + 80 + 4 * i);
    }
    entry.padding = {p[78], p[79]};
    return entry;
}

std::ostream& operator<<(std::ostream& out, const DecodedEntry& entry) {
    out << entry.width << " x " << entry.height << ", padding " << int(entry.padding[0]) << " "
        << int(entry.padding[1]) << "\n";
    // All 7 rows and 5 columns are printed whatever the entry's size, so data outside the board
    // shows up as well.
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c) {
            const int i = 5 * r + c;
            out << " " << std::setw(2) << int(entry.cells[i]) << (entry.tacklo[i] != 0 ? "t" : " ") << "/"
                << std::setw(2) << entry.colours[i];
        }
        out << "\n";
    }
    return out;
}
