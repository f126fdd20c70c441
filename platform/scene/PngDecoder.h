// A fast decoder for the common kind of PNG (8-bit RGBA, not interlaced), which inflates with
// libdeflate, several times faster than the zlib inside the image library. It takes only files it
// can check whole (signature, every chunk's CRC, the stream's checksum, the exact image size);
// anything else is left to the image library, so that pictures and errors stay exactly its own.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace PngDecoder {

// The picture as an RGBA surface laid out as the image library gives it; null when the bytes are
// not a PNG this decoder takes (then the image library is to decode them). Safe on any thread.
[[nodiscard]] SDL_Surface* decodeRgba8(const std::vector<std::uint8_t>& bytes);

}  // namespace PngDecoder
