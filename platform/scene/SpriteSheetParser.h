// Reads a sprite sheet's property list: the XML plist of the common sprite-sheet layout (format 1
// or 2), with a "frames" dictionary of named frames (frame rectangle, offset, rotated flag, source
// colour rectangle and source size) and a "metadata" dictionary naming the texture file. The
// bytes come from a file, so everything is checked; a sheet is taken whole or not at all.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct SheetFrame {
    std::string name;
    Rect rect;          // in texture pixels, size as displayed
    bool rotated = false;
    Vec2 offset;        // of the trimmed centre from the source centre, y up
    Size sourceSize;    // the untrimmed size
};

struct SheetData {
    std::string textureFileName;  // relative to the plist's folder; empty when not given
    Size textureSize;             // from the metadata; 0 x 0 when not given
    std::vector<SheetFrame> frames;
};

class SpriteSheetParser {
public:
    // False with a reason in `error` when the text is not a usable sheet.
    [[nodiscard]] static bool parse(const std::string& xml, SheetData& out, std::string& error);
    // "{x,y}" and "{{x,y},{w,h}}" as the sheets write them.
    [[nodiscard]] static bool parsePoint(const std::string& text, Vec2& out);
    [[nodiscard]] static bool parseRect(const std::string& text, Rect& out);
};
