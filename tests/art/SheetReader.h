// Reads a built sprite sheet the way the game's loader must: the property list with TinyXML2
// and the texture with Cairo's PNG reader. Kept apart from the art tool's own writer, so the
// tests check the files and not the tool's idea of them.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

struct SheetRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct SheetFrame {
    SheetRect frame;
    bool rotated = false;
    int sourceWidth = 0, sourceHeight = 0;
};

struct Sheet {
    int format = 0;
    std::string texture;
    int width = 0, height = 0;          // metadata size
    std::map<std::string, SheetFrame> frames;
    cairo_surface_t* image = nullptr;   // the decoded texture, owned
};

// Reads <folder>/sheet.plist and the texture it names; false with a reason on any fault.
[[nodiscard]] bool readSheet(const std::string& folder, Sheet& out, std::string& error);
void releaseSheet(Sheet& sheet);

// Pixel (x, y) of the texture as stored: premultiplied RGBA bytes.
struct Rgba {
    int r, g, b, a;
};
[[nodiscard]] Rgba pixelAt(const Sheet& sheet, int x, int y);
