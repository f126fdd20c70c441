// Label readability read off the drawn frame: the glyphs are found by mapping each frame pixel
// back into the label's own rasterised text, so the fill and the pixels around it are what the
// player sees, whatever is drawn under, over or through the label.
#include "Readability.h"

#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Texture2D.h"
#include "ui/TButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace readability {

namespace {

float channel(std::uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// How much of a texel is the text's fill rather than its outline or nothing: the label blends
// its fill over an opaque outline, so a texel's colour lies between the two.
float fillShare(Color4B texel, Color4B fill, Color4B outline, bool outlined) {
    const float alpha = static_cast<float>(texel.a) / 255.0f;
    if (!outlined) return alpha;
    const float dr = static_cast<float>(fill.r) - outline.r;
    const float dg = static_cast<float>(fill.g) - outline.g;
    const float db = static_cast<float>(fill.b) - outline.b;
    const float span = dr * dr + dg * dg + db * db;
    if (span < 1.0f) return alpha;  // an outline of the fill's own colour is more fill
    const float t = ((texel.r - outline.r) * dr + (texel.g - outline.g) * dg + (texel.b - outline.b) * db) / span;
    return alpha * std::clamp(t, 0.0f, 1.0f);
}

float length(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The colour of median luminance among the pixels (which it reorders).
Color4B medianColour(std::vector<Color4B>& pixels) {
    const auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), middle, pixels.end(),
                     [](Color4B a, Color4B b) { return luminance(a) < luminance(b); });
    return *middle;
}

int channelGap(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// What the label's fill would be with nothing over it: its text colour tinted by the node's.
Color4B expectedFill(const Label& label) {
    const Color4B text = label.getTextColor();
    const Color3B tint = label.getDisplayedColor();
    return {static_cast<std::uint8_t>(text.r * tint.r / 255), static_cast<std::uint8_t>(text.g * tint.g / 255),
            static_cast<std::uint8_t>(text.b * tint.b / 255)};
}

bool holdsPadlock(const Node* node) {
    for (const Node* child : node->getChildren()) {
        if (child->getName().rfind("padlock", 0) == 0) return true;
    }
    return false;
}

// A button that still takes a press but is shown as not available now (a purchase the credits
// do not pay for) counts as inactive too: its caption is faded on purpose, and what it lacks is
// said by readable text beside it.
bool isInactive(const Node* node) {
    for (; node; node = node->getParent()) {
        const auto* item = dynamic_cast<const MenuItem*>(node);
        const auto* button = dynamic_cast<const TButton*>(node);
        if ((item && !item->isEnabled()) || (button && !button->isTAvail()) || holdsPadlock(node)) return true;
    }
    return false;
}

Color4B over(Color4B top, Color4B bottom, int alpha) {
    auto mix = [alpha](int a, int b) { return static_cast<std::uint8_t>((a * alpha + b * (255 - alpha)) / 255); };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

void collectLabels(const Node* node, std::vector<const Label*>& out) {
    if (!node->isVisible()) return;
    if (const auto* label = dynamic_cast<const Label*>(node)) out.push_back(label);
    for (const Node* child : node->getChildren()) collectLabels(child, out);
}

}  // namespace

float luminance(Color4B c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float contrastRatio(Color4B a, Color4B b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

bool readLabel(const Headless& headless, const Label& label, Reading& out) {
    const Texture2D* texture = label.getTexture();
    const GLView* view = headless.view();
    if (!texture || !view || !label.isVisibleInTree() || label.getDisplayedOpacity() == 0) return false;
    std::vector<Color4B> texels;
    if (!texture->readPixels(texels) || texels.empty()) return false;
    const int texW = texture->getPixelsWide();
    const int texH = texture->getPixelsHigh();

    const AffineTransform world = label.getNodeToWorldTransform();
    const AffineTransform toNode = world.inverted();
    const Rect block = label.getTextBlock();
    const float scale = length(view->designToFrame(world.apply({0, 1})), view->designToFrame(world.apply({0, 0})));
    // What the letters are read against: their own rim where they have one, else the picture
    // within two pixels of their edge.
    const int ring = std::max(2, static_cast<int>(std::lround(label.getOutlineWidth() * scale)));

    // The block's box on the frame, with room for the ring, clipped to the frame.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2 corner : {Vec2{block.minX(), block.minY()}, Vec2{block.maxX(), block.minY()},
                              Vec2{block.minX(), block.maxY()}, Vec2{block.maxX(), block.maxY()}}) {
        const Vec2 f = view->designToFrame(world.apply(corner));
        x0 = std::min(x0, f.x), y0 = std::min(y0, f.y), x1 = std::max(x1, f.x), y1 = std::max(y1, f.y);
    }
    const Size frame = view->getFrameSize();
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - ring);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - ring);
    const int right = std::min(static_cast<int>(frame.width), static_cast<int>(std::ceil(x1)) + ring);
    const int bottom = std::min(static_cast<int>(frame.height), static_cast<int>(std::ceil(y1)) + ring);
    if (right <= left || bottom <= top) return false;
    const int w = right - left;
    const int h = bottom - top;

    const bool outlined = label.getOutlineWidth() > 0;
    std::vector<float> share(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    float strongest = 0.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 p = toNode.apply(view->frameToDesign({left + x + 0.5f, top + y + 0.5f}));
            const float u = (p.x - block.minX()) / block.size.width;
            const float v = (block.maxY() - p.y) / block.size.height;
            if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
            const int tx = std::min(texW - 1, static_cast<int>(u * texW));
            const int ty = std::min(texH - 1, static_cast<int>(v * texH));
            const float s = fillShare(texels[static_cast<std::size_t>(ty) * texW + tx], label.getTextColor(),
                                      label.getOutlineColor(), outlined);
            share[static_cast<std::size_t>(y) * w + x] = s;
            strongest = std::max(strongest, s);
        }
    }
    if (strongest <= 0.1f) return false;

    // The glyphs' solid middle gives the fill as drawn; the pixels no glyph touches within the
    // ring around their edge give what it is read against.
    const float solid = std::min(0.75f, 0.9f * strongest);
    std::vector<Color4B> fill;
    std::vector<char> near(share.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float here = share[static_cast<std::size_t>(y) * w + x];
            if (here >= solid) fill.push_back(headless.framePixel(left + x, top + y));
            if (here < 0.5f * strongest) continue;
            for (int dy = -ring; dy <= ring; ++dy) {
                for (int dx = -ring; dx <= ring; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || dx * dx + dy * dy > ring * ring) continue;
                    near[static_cast<std::size_t>(ny) * w + nx] = 1;
                }
            }
        }
    }
    std::vector<Color4B> around;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (near[i] && share[i] < 0.05f) around.push_back(headless.framePixel(left + x, top + y));
        }
    }
    if (fill.empty() || around.empty()) return false;

    out.text = label.getString();
    out.around = medianColour(around);
    // The fill's own colour, as WCAG takes it: thin strokes blend with their rim on the frame,
    // which says nothing about the colours chosen. Faded text is blended over what it is read on.
    out.fill = over(expectedFill(label), out.around, label.getDisplayedOpacity() * label.getTextColor().a / 255);
    out.contrast = contrastRatio(out.fill, out.around);
    const Color4B drawn = medianColour(fill);
    out.glyphPixels = label.getRenderedFontSize() * scale;
    out.frameBox = Rect(x0, y0, x1 - x0, y1 - y0);
    out.inactive = isInactive(&label);
    // Something opaque over the whole label: the player sees that, not the label.
    const bool covered = channelGap(drawn, expectedFill(label)) > 80 && contrastRatio(drawn, out.around) < 1.5f;
    return !covered;
}

std::vector<Reading> readLabels(const Headless& headless, const Node* root) {
    std::vector<const Label*> labels;
    if (root) collectLabels(root, labels);
    std::vector<Reading> readings;
    for (const Label* label : labels) {
        Reading reading;
        if (readLabel(headless, *label, reading)) readings.push_back(reading);
    }
    return readings;
}

std::string row(const std::string& where, const Reading& reading) {
    std::string text = reading.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 40) {
        // Cut at a character's first byte, so that the table stays UTF-8 in every language.
        std::size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    char figures[128];
    std::snprintf(figures, sizeof figures, "%5.2f:1 (needs %s)  %5.1f px  at (%.0f,%.0f)  #%02x%02x%02x on #%02x%02x%02x",
                  reading.contrast,
                  reading.inactive ? "none, inactive" : (reading.requiredContrast() > kLargeContrast ? "4.5" : "3.0"),
                  reading.glyphPixels, reading.frameBox.minX(), reading.frameBox.minY(), reading.fill.r,
                  reading.fill.g, reading.fill.b, reading.around.r, reading.around.g, reading.around.b);
    return where + "  " + figures + "  \"" + text + "\"";
}

std::string failures(const std::vector<Reading>& readings, float smallestGlyph) {
    std::ostringstream out;
    for (const Reading& reading : readings) {
        if (!reading.readable(smallestGlyph)) out << row("", reading) << '\n';
    }
    return out.str();
}

}  // namespace readability
