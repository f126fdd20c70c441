// Contact sheets: every frame of a group of sprite sheets as a thumbnail with its name, on a
// checkerboard that shows transparency; and a board preview that lays whole pieces out of the
// board tiles, so that seams between the cells of one piece show at a glance.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

struct Thumbnail {
    std::string name;
    int width = 0, height = 0;           // the frame's size in the "high" folder
    cairo_surface_t* image = nullptr;    // scaled-down copy, owned by the thumbnail list
};

// Writes a PNG showing all thumbnails under a title. False with a message on failure.
[[nodiscard]] bool writeContactSheet(const std::string& path, const std::string& title,
                                     const std::vector<Thumbnail>& thumbs, std::string& error);
// A scaled-down copy of a drawn frame for the contact sheet.
[[nodiscard]] cairo_surface_t* makeThumbnail(cairo_surface_t* frame, int maxSide);
// Draws a sample board out of the board tiles; false with a message on failure.
[[nodiscard]] bool writeBoardPreview(const std::string& path, std::string& error);
