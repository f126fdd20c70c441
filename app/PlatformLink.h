// What the app layer takes from the engine layer's core (frame-loop clock, the view's visible
// area, the sprite-frame cache), gathered in one place so that System does not depend on how
// the core spells them.
#pragma once

#include <cstdint>
#include <string>

namespace PlatformLink {

// Microseconds on the frame loop's clock; tests set it, so it is never the wall clock here.
[[nodiscard]] std::int64_t clockMicros();
// For tests and the offscreen runner: the clock reads this value until set again.
void setClockMicros(std::int64_t micros);

// The view's visible area in points.
[[nodiscard]] float visibleWidth();
[[nodiscard]] float visibleHeight();
[[nodiscard]] float visibleOriginX();
[[nodiscard]] float visibleOriginY();
// For tests and the offscreen runner: the visible area until the view says otherwise.
void setVisibleArea(float width, float height, float originX = 0.0f, float originY = 0.0f);

// Adds the frames of a sheet file (a path resolved through the search paths) to the
// sprite-frame cache; false when the sheet cannot be loaded.
[[nodiscard]] bool addSpriteSheet(const std::string& plist);

}  // namespace PlatformLink
