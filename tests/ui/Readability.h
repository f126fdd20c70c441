// Reads every label a player sees on the last drawn frame the way a reviewer would judge it: the
// contrast (WCAG 2 relative luminance) between the text's fill and the pixels right around its
// glyphs, and the glyph height in device pixels. It reads whatever texts the screen shows, so
// the same check serves every language the game is set to.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

class Headless;
class Label;
class Node;

namespace readability {

// Text of this height in device pixels and more is large: it needs less contrast.
constexpr float kLargeText = 24.0f;
constexpr float kLargeContrast = 3.0f;
constexpr float kNormalContrast = 4.5f;
// The smallest glyph height that reads on a phone held at arm's length.
constexpr float kSmallestGlyph = 12.0f;

struct Reading {
    std::string text;
    float contrast = 0.0f;    // the fill against the pixels around the glyphs
    float glyphPixels = 0.0f; // the font's size on the frame, in device pixels
    Color4B fill;             // the text colour, blended over `around` as far as it is faded
    Color4B around;           // the median colour right around the glyphs
    Rect frameBox;            // the text's box on the frame, device pixels, y down
    // Part of a control shown as not available (disabled, dimmed as not available now, or
    // locked with a padlock): such text is faded on purpose and needs no contrast, as WCAG 2
    // exempts inactive components.
    bool inactive = false;

    [[nodiscard]] float requiredContrast() const {
        return glyphPixels >= kLargeText ? kLargeContrast : kNormalContrast;
    }
    [[nodiscard]] bool readable(float smallestGlyph) const {
        return glyphPixels >= smallestGlyph && (inactive || contrast >= requiredContrast());
    }
};

// WCAG 2 relative luminance of an opaque colour, and the contrast ratio of two (1 to 21).
[[nodiscard]] float luminance(Color4B c);
[[nodiscard]] float contrastRatio(Color4B a, Color4B b);

// Every label under `root` that is visible, not faded out and at least partly on the frame,
// read off the frame last drawn by `headless`. Labels wholly hidden by something opaque drawn
// over them read as having no fill of their own colour and are left out.
[[nodiscard]] std::vector<Reading> readLabels(const Headless& headless, const Node* root);
// The same for one label; false when it shows nothing on the frame.
[[nodiscard]] bool readLabel(const Headless& headless, const Label& label, Reading& out);

// One line per reading that fails, naming the label: empty when all read well.
[[nodiscard]] std::string failures(const std::vector<Reading>& readings, float smallestGlyph);
// A table row for the report: screen, size, contrast, required, glyph height, text.
[[nodiscard]] std::string row(const std::string& where, const Reading& reading);

}  // namespace readability
