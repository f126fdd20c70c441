// Turns drawn frames into one sprite sheet: packs them, copies them into the texture with their
// edge pixels repeated into the padding (so that filtering never pulls in a neighbour), and
// writes "sheet.png" and "sheet.plist" in the sprite-sheet property-list layout.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct DrawnFrame {
    std::string name;
    cairo_surface_t* surface = nullptr;  // owned by the caller
};

constexpr int kSheetPadding = 2;
constexpr int kMaxSheetSide = 4096;

// Writes <folder>/sheet.png and <folder>/sheet.plist; the folder is created. On failure returns
// false with a message.
[[nodiscard]] bool writeSheet(const std::string& folder, const std::vector<DrawnFrame>& frames, std::string& error);

// The property list for frames placed at the given rectangles of a texture of that size.
struct PlacedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};
[[nodiscard]] std::string plistText(const std::vector<PlacedFrame>& frames, int textureWidth, int textureHeight);
