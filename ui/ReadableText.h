// Text laid over pictures (backdrops, medals, boards) stays readable on every backdrop only with
// a dark rim around its letters: the one rim every screen gives such text, so that captions,
// figures and notes all read alike.
#pragma once

#include "platform/base/Types.h"

class Label;

namespace ReadableText {

// A deep navy that stands off from every backdrop and from the yellow, white and cyan texts.
constexpr Color4B kRim{12, 18, 64, 255};
// The rim's width as a share of the font size; never under two units, since a one-unit rim on
// small text leaves the backdrop showing between the letters' edges.
constexpr float kRimShare = 0.09f;
constexpr int kThinnestRim = 2;

// Gives the label the rim for its font size (call after the size is set).
void addRim(Label* label, Color4B colour = kRim);

// The smallest font size for any text, in screen points: on a low or narrow window, sizes
// taken as shares of a side would otherwise fall to a few unreadable points.
constexpr float kSmallestFont = 12.0f;
[[nodiscard]] constexpr float atLeastReadable(float size) {
    return size < kSmallestFont ? kSmallestFont : size;
}

// Draws a one-line label wider than `room` at the smaller font size that fits it (call before
// addRim, whose width follows the size); a narrow screen so keeps a line whole.
void fitWidth(Label* label, float room);

}  // namespace ReadableText
