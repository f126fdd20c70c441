// The pictures of medals on the menus, and the colour-blind aid on them: every medal picture, and
// every trophy that shows medals, has a variant whose medals carry the place they stand for (1
// gold, 2 silver, 3 bronze), which the screens show while the "Colour signs" option is on, so
// that medals differ in shape and not only in colour.
#pragma once

#include <string>

// The suffix of the marked variant of a frame.
constexpr const char* kMedalMarkSuffix = "-sign";

// `frame`, or its marked variant when the option is on and the loaded sheets hold one.
[[nodiscard]] std::string withMedalMarks(const std::string& frame);
// The picture of a medal (MEDAL_BRONZE .. MEDAL_GOLD; a perfect gold has its own) at `pixels`
// (64 or 256), marked while the option is on; "" for no medal.
[[nodiscard]] std::string medalFrame(int medal, bool perfect, int pixels);
