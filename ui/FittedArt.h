// A full-screen picture shown at its own proportions on a screen of any shape: scaled to fit
// an area and centred in it, with the rest of the screen filled by the picture's own edges drawn
// outwards (its edge rows and columns stretched away from it, its corner texels in the corners),
// so that the picture seems to go on instead of standing in a frame of another colour.
#pragma once

#include "platform/base/Types.h"

#include <string>

class Node;
class TSprite;

namespace FittedArt {

// The picture of `frame` fitted into `area`, added to `parent` with the fill around it out to
// `screen`; null (nothing added) when no such frame is loaded. The fill is left out where the
// sheet stores the picture turned or its pixels cannot be sliced.
TSprite* add(Node* parent, const std::string& frame, const Rect& area, const Rect& screen);

// The scale that fits a picture of `size` into `area` at its own proportions.
[[nodiscard]] float fitScale(const Size& size, const Rect& area);

}  // namespace FittedArt
