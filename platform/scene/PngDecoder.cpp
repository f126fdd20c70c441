// The fast PNG decoder; see PngDecoder.h.
#include "platform/scene/PngDecoder.h"

#include <SDL.h>
#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::size_t kChunkFrame = 12;  // length, type and CRC around a chunk's data
constexpr std::uint32_t kMaxChunk = 0x7fffffffu;
// Larger pictures are left to the image library, which has its own limits.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::size_t kBytesPerPixel = 4;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

bool isType(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

struct ImageData {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> compressed;  // the IDAT chunks' data, joined
};

// 8-bit RGBA, standard compression and filtering, no interlacing.
bool takeHeader(const std::uint8_t* data, std::uint32_t length, ImageData& image) {
    if (length != 13) {
        return false;
    }
    image.width = bigEndian32(data);
    image.height = bigEndian32(data + 4);
    const bool sized = image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide;
    return sized && data[8] == 8 && data[9] == 6 && data[10] == 0 && data[11] == 0 && data[12] == 0;
}

// Walks the chunks, checking every CRC; false for anything this decoder does not take whole.
bool readChunks(const std::vector<std::uint8_t>& bytes, ImageData& image) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        return false;
    }
    std::size_t pos = sizeof kSignature;
    bool header = false;
    bool dataSeen = false;
    bool dataEnded = false;
    while (true) {
        if (bytes.size() - pos < kChunkFrame) {
            return false;
        }
        const std::uint32_t length = bigEndian32(&bytes[pos]);
        if (length > kMaxChunk || bytes.size() - pos - kChunkFrame < length) {
            return false;
        }
        const std::uint8_t* type = &bytes[pos + 4];
        const std::uint8_t* data = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length)) {
            return false;
        }
        pos += kChunkFrame + length;
        if (!header) {
            if (!isType(type, "IHDR") || !takeHeader(data, length, image)) {
                return false;
            }
            header = true;
        } else if (isType(type, "IEND")) {
            return dataSeen;
        } else if (isType(type, "IDAT")) {
            if (dataEnded) {
                return false;
            }
            image.compressed.insert(image.compressed.end(), data, data + length);
            dataSeen = true;
        } else {
            dataEnded = dataSeen;
            // Ancillary chunks (lower-case first letter) leave an RGBA picture's pixels as they
            // are; any other chunk is the image library's to judge.
            if ((type[0] & 0x20) == 0) {
                return false;
            }
        }
    }
}

std::uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter into `row`; `prior` is the row above (null for the first, which
// counts as zeros).
bool unfilterRow(std::uint8_t filter, const std::uint8_t* in, const std::uint8_t* prior, std::uint8_t* row,
                 std::size_t stride) {
    constexpr std::size_t bpp = kBytesPerPixel;
    switch (filter) {
    case 0:
        std::memcpy(row, in, stride);
        return true;
    case 1:
        for (std::size_t i = 0; i < stride; ++i) {
            row[i] = static_cast<std::uint8_t>(in[i] + (i >= bpp ? row[i - bpp] : 0));
        }
        return true;
    case 2:
        for (std::size_t i = 0; i < stride; ++i) {
            row[i] = static_cast<std::uint8_t>(in[i] + (prior ? prior[i] : 0));
        }
        return true;
    case 3:
        for (std::size_t i = 0; i < stride; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = prior ? prior[i] : 0;
            row[i] = static_cast<std::uint8_t>(in[i] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < stride; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = prior ? prior[i] : 0;
            const int upLeft = prior && i >= bpp ? prior[i - bpp] : 0;
            row[i] = static_cast<std::uint8_t>(in[i] + paeth(left, up, upLeft));
        }
        return true;
    default:
        return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

SDL_Surface* PngDecoder::decodeRgba8(const std::vector<std::uint8_t>& bytes) {
    ImageData image;
    if (!readChunks(bytes, image)) {
        return nullptr;
    }
    const std::size_t stride = image.width * kBytesPerPixel;
    const std::size_t rawSize = (stride + 1) * image.height;
    // Exactly the picture's bytes: a stream that is short, long or fails its checksum is left
    // to the image library.
    std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater || libdeflate_zlib_decompress(inflater.get(), image.compressed.data(), image.compressed.size(),
                                                raw.get(), rawSize, nullptr) != LIBDEFLATE_SUCCESS) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        return nullptr;
    }
    const std::uint8_t* prior = nullptr;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* in = raw.get() + y * (stride + 1);
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        if (!unfilterRow(in[0], in + 1, prior, row, stride)) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        prior = row;
    }
    return surface;
}
