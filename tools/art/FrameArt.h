// What the art tool knows about one frame: its size in the "high" art folder and the painter
// that draws it. Painters draw in high-resolution pixel units; the rasteriser scales the
// context for the "low" folder, so both folders come from the same vector drawing.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

struct FrameArt {
    int width = 0;   // high-resolution pixels, always even so that "low" is exactly half
    int height = 0;
    std::function<void(cairo_t*)> paint;
};

// Each family of pictures answers for the frame names it knows; false when the name is not its.
bool findPieceArt(const std::string& name, FrameArt& out);
bool findTackloArt(const std::string& name, FrameArt& out);
bool findBoardArt(const std::string& name, FrameArt& out);
bool findCreatureArt(const std::string& name, FrameArt& out);
bool findUiArt(const std::string& name, FrameArt& out);
// Medals, and trophies that show medals, also answer for their name with kMedalMarkSuffix: the
// colour-blind aid's variant, whose medals carry the place they stand for (1, 2 or 3).
constexpr const char* kMedalMarkSuffix = "-sign";
bool findAwardArt(const std::string& name, FrameArt& out);
bool findSceneArt(const std::string& name, FrameArt& out);

// Looks the name up in every family; false when no painter knows it.
[[nodiscard]] bool findArt(const std::string& name, FrameArt& out);
