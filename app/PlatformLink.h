// What the app layer takes from the engine layer's core (the frame loop's clock, the view's
// visible area, the sprite-frame cache), gathered in one place so that System does not depend
// on how the core spells them.
#pragma once

#include <cstdint>
#include <string>

namespace PlatformLink {

// Microseconds on the platform clock: a steady clock in the window, the test's manual clock
// offscreen. Never the wall clock.
[[nodiscard]] std::int64_t clockMicros();

// The view's visible area in points.
[[nodiscard]] float visibleWidth();
[[nodiscard]] float visibleHeight();
[[nodiscard]] float visibleOriginX();
[[nodiscard]] float visibleOriginY();

// Adds the frames of a sheet file (resolved through the search paths) to the sprite-frame
// cache; false when the sheet cannot be loaded.
[[nodiscard]] bool addSpriteSheet(const std::string& plist);

}  // namespace PlatformLink
