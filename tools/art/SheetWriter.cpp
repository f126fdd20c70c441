// Sprite-sheet composition and the property-list writer.
#include "SheetWriter.h"

#include "SheetPacker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Packs drawn frames into one texture and writes the image, then the property list that says where
// each frame lies. writeSheet measures the surfaces, has them packed, copies each one with
// blitExtruded and passes the placements to plistText. Frames, sizes and places are matched by
// index, so all three must stay in input order. The first failure stops the work and leaves its
// message in error.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Gives the nested-brace text form, for example "{{2,2},{128,64}}" for a 128 x 64 frame at (2, 2).
std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}

// Copies a frame into the texture and repeats its outermost pixels once into the padding.
void blitExtruded(cairo_surface_t* sheet, cairo_surface_t* frame, int px, int py) {
    const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    const int sw = cairo_image_surface_get_width(sheet), sh = cairo_image_surface_get_height(sheet);
    const int fs = cairo_image_surface_get_stride(frame), ss = cairo_image_surface_get_stride(sheet);
    const unsigned char* src = cairo_image_surface_get_data(frame);
    unsigned char* dst = cairo_image_surface_get_data(sheet);
    // Runs one pixel past each side. For a frame 3 high, y goes from -1 to 3 and reads rows 0, 0,
    // 1, 2, 2. The frame must be at least 1 x 1 for the clamp to be valid. With a padding of 2,
    // neighbours each fill their own half of the gap.
    for (int y = -1; y <= fh; ++y) {
        const int sy = std::clamp(y, 0, fh - 1), ty = py + y;
        if (ty < 0 || ty >= sh) continue;
        for (int x = -1; x <= fw; ++x) {
            const int sx = std::clamp(x, 0, fw - 1), tx = px + x;
            if (tx < 0 || tx >= sw) continue;
            // Assumes 4 bytes per pixel in both surfaces; rows are found by stride, which need not
            // equal width times 4.
            std::memcpy(dst + ty * ss + tx * 4, src + sy * fs + sx * 4, 4);
        }
    }
}

}  // namespace

std::string plistText(const std::vector<PlacedFrame>& frames, int textureWidth, int textureHeight) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        s += "    <key>" + xmlEscaped(f.name) + "</key>\n    <dict>\n";
        s += "      <key>frame</key><string>" + rect(f.x, f.y, f.width, f.height) + "</string>\n";
        // No offset, no rotation and a colour rectangle equal to the full size: frames are stored
        // untrimmed and upright.
        s += "      <key>offset</key><string>{0,0}</string>\n";
        s += "      <key>rotated</key><false/>\n";
        s += "      <key>sourceColorRect</key><string>" + rect(0, 0, f.width, f.height) + "</string>\n";
        s += "      <key>sourceSize</key><string>" + size + "</string>\n";
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    s += "    <key>format</key><integer>2</integer>\n";
    // Must stay the same as the image name used in writeSheet.
    s += "    <key>textureFileName</key><string>sheet.png</string>\n";
    s += "    <key>size</key><string>{" + std::to_string(textureWidth) + "," + std::to_string(textureHeight) + "}</string>\n";
    s += "  </dict>\n</dict>\n</plist>\n";
    return s;
}

bool writeSheet(const std::string& folder, const std::vector<DrawnFrame>& frames, std::string& error) {
    std::vector<PackSize> sizes;
    for (const auto& f : frames) {
        sizes.push_back({cairo_image_surface_get_width(f.surface), cairo_image_surface_get_height(f.surface)});
    }
    PackResult pack;
    // Runs before the sheet is created, so this early return has nothing to release.
    if (!packShelves(sizes, kSheetPadding, kMaxSheetSide, pack)) {
        error = folder + ": frames do not fit in " + std::to_string(kMaxSheetSide) + " x " + std::to_string(kMaxSheetSide);
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pack.width, pack.height);
    cairo_surface_flush(sheet);
    std::vector<PlacedFrame> placed;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Pending drawing must reach the pixels before they are read directly.
        cairo_surface_flush(frames[i].surface);
        blitExtruded(sheet, frames[i].surface, pack.places[i].x, pack.places[i].y);
        placed.push_back({frames[i].name, pack.places[i].x, pack.places[i].y, sizes[i].width, sizes[i].height});
    }
    // Tells cairo that the pixels were changed behind its back, before it reads them for the PNG.
    cairo_surface_mark_dirty(sheet);
    std::error_code ec;
    // The error code form does not throw; if the folder cannot be made, the PNG write below fails
    // and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::string png = folder + "/sheet.png";
    const cairo_status_t status = cairo_surface_write_to_png(sheet, png.c_str());
    // Destroyed before the status is tested, so both outcomes release it.
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = png + ": " + cairo_status_to_string(status);
        return false;
    }
    const std::string plist = folder + "/sheet.plist";
    std::ofstream out(plist, std::ios::binary | std::ios::trunc);
    out << plistText(placed, pack.width, pack.height);
    // Closing flushes the buffer, so the test below also catches errors that appear only then. The
    // PNG is already on disk at this point and stays there.
    out.close();
    if (!out) {
        error = plist + ": write failed";
        return false;
    }
    return true;
}
