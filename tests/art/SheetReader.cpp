// Sprite-sheet reader for the tests.
#include "SheetReader.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// "{a,b}" or "{{a,b},{c,d}}": the integers in order.
bool integers(const char* text, int* out, int count) {
    // TinyXML2 returns null text for an empty element, so callers can pass GetText() straight in.
    if (!text) return false;
    int n = 0;
    const char* p = text;
    while (*p && n < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-') {
            char* end = nullptr;
            out[n++] = static_cast<int>(std::strtol(p, &end, 10));
            p = end;
        } else {
            ++p;
        }
    }
    // Too few numbers is a failure, but reading stops at count, so further ones are ignored.
    // "{{2,2},{64,32}}" with count 4 gives 2, 2, 64, 32.
    return n == count;
}

// A property list dictionary is a flat run of key and value elements, so the value is the element
// right after the matching key. A null dict gives null, which lets lookups be chained and checked
// once at the end.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* key) {
    for (const auto* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::strcmp(k->GetText(), key) == 0) return k->NextSiblingElement();
    }
    return nullptr;
}

}  // namespace

// Pass a fresh Sheet: frames are added to its map and its image pointer is overwritten. On failure
// the fields read so far stay filled in, so use out only after true, and then hand it to
// releaseSheet.
bool readSheet(const std::string& folder, Sheet& out, std::string& error) {
    const std::string plist = folder + "/sheet.plist";
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(plist.c_str()) != tinyxml2::XML_SUCCESS) {
        error = plist + ": " + doc.ErrorStr();
        return false;
    }
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement("dict") : nullptr;
    const auto* frames = valueOf(top, "frames");
    const auto* meta = valueOf(top, "metadata");
    if (!frames || !meta || std::strcmp(frames->Name(), "dict") != 0) {
        error = plist + ": no frames or metadata dictionary";
        return false;
    }
    const auto* format = valueOf(meta, "format");
    const auto* texture = valueOf(meta, "textureFileName");
    int size[2];
    if (!format || !format->GetText() || !texture || !texture->GetText() || !integers(valueOf(meta, "size") ? valueOf(meta, "size")->GetText() : nullptr, size, 2)) {
        error = plist + ": incomplete metadata";
        return false;
    }
    out.format = std::atoi(format->GetText());
    out.texture = texture->GetText();
    out.width = size[0];
    out.height = size[1];
    for (const auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        // A missing inner dictionary gives null here, and the lookups below then return null and
        // end in the "incomplete" error.
        const auto* d = k->NextSiblingElement("dict");
        SheetFrame f;
        int r[4], s[2];
        const auto* rect = valueOf(d, "frame");
        const auto* rot = valueOf(d, "rotated");
        const auto* src = valueOf(d, "sourceSize");
        if (!k->GetText() || !rect || !rot || !src || !integers(rect->GetText(), r, 4) || !integers(src->GetText(), s, 2)) {
            error = plist + ": frame '" + (k->GetText() ? k->GetText() : "") + "' is incomplete";
            return false;
        }
        f.frame = {r[0], r[1], r[2], r[3]};
        // A boolean in a property list is the element itself, <true/> or <false/>, so its name is
        // read and not its text.
        f.rotated = std::strcmp(rot->Name(), "true") == 0;
        f.sourceWidth = s[0];
        f.sourceHeight = s[1];
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is noticed.
        if (!out.frames.emplace(k->GetText(), f).second) {
            error = plist + ": frame '" + k->GetText() + "' appears twice";
            return false;
        }
    }
    // The texture name is taken as relative to the sheet's own folder.
    const std::string png = folder + "/" + out.texture;
    out.image = cairo_image_surface_create_from_png(png.c_str());
    // Cairo reports a failed load through the status of a surface object and does not return null.
    // That object must be destroyed too, and after its status has been read for the message.
    if (cairo_surface_status(out.image) != CAIRO_STATUS_SUCCESS) {
        error = png + ": " + cairo_status_to_string(cairo_surface_status(out.image));
        cairo_surface_destroy(out.image);
        out.image = nullptr;
        return false;
    }
    return true;
}

void releaseSheet(Sheet& sheet) {
    if (sheet.image) cairo_surface_destroy(sheet.image);
    // Clearing the pointer makes a second call harmless.
    sheet.image = nullptr;
}

// The sheet must hold a loaded image, and x and y must lie inside it; neither is checked here.
Rgba pixelAt(const Sheet& sheet, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(sheet.image);
    const int stride = cairo_image_surface_get_stride(sheet.image);
    const cairo_format_t format = cairo_image_surface_get_format(sheet.image);
    std::uint32_t v;
    // Cairo keeps these pixels as 32-bit words in native byte order. Copying a whole word and
    // shifting therefore gives the right channels on any machine: 0x80402010 is alpha 128, red 64,
    // green 32, blue 16.
    std::memcpy(&v, data + y * stride + x * 4, 4);
    // Without an alpha channel the top byte is undefined, so the pixel counts as opaque.
    const int a = format == CAIRO_FORMAT_ARGB32 ? static_cast<int>(v >> 24) : 255;
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff), a};
}
