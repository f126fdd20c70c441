// Fuzz target: the sprite-sheet property-list parser on any text. A sheet it accepts has only
// finite numbers, non-empty frame rectangles inside the positive quarter and positive source
// sizes, since the drawing code divides by and scales with them.
#include "FuzzTarget.h"

#include "platform/scene/SpriteSheetParser.h"

#include <cmath>
#include <filesystem>
#include <string>

#ifndef TACKLO_ASSET_DIR
#error "TACKLO_ASSET_DIR names the built assets the seeds are taken from"
#endif

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SheetData sheet;
    std::string error;
    if (!SpriteSheetParser::parse(std::string(reinterpret_cast<const char*>(data), size), sheet, error)) {
        fuzz::check(!error.empty(), "a refused sheet says why");
        return 0;
    }
    fuzz::check(finite(sheet.textureSize.width) && finite(sheet.textureSize.height), "finite texture size");
    for (const SheetFrame& f : sheet.frames) {
        fuzz::check(finite(f.rect.origin.x) && finite(f.rect.origin.y) && finite(f.rect.size.width) &&
                        finite(f.rect.size.height),
                    "finite frame rectangle");
        fuzz::check(finite(f.offset.x) && finite(f.offset.y), "finite frame offset");
        fuzz::check(finite(f.sourceSize.width) && finite(f.sourceSize.height), "finite source size");
        fuzz::check(f.rect.size.width > 0 && f.rect.size.height > 0 && f.rect.origin.x >= 0 && f.rect.origin.y >= 0,
                    "a frame rectangle is non-empty and not negative");
        fuzz::check(f.sourceSize.width > 0 && f.sourceSize.height > 0, "a source size is positive");
    }
    return 0;
}

// The sheets the art tool built, the small ones whole.
bool makeFuzzSeeds(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    int written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(TACKLO_ASSET_DIR) + "/low", error)) {
        if (entry.path().extension() != ".plist" || entry.file_size() > 64 * 1024) continue;
        std::string text;
        if (!fuzz::readWholeFile(entry.path().string(), text)) return false;
        std::string name = fs::relative(entry.path(), std::string(TACKLO_ASSET_DIR)).string();
        for (char& c : name) c = c == '/' ? '-' : c;
        if (!fuzz::writeSeed(dir, name, text)) return false;
        ++written;
    }
    return written > 0;
}
