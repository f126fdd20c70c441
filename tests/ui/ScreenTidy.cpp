// The tidiness check: boxes in world coordinates, compared pairwise.
#include "ScreenTidy.h"

#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace tidy {

namespace {

enum class Kind { kText, kButton, kPicture, kArt };

struct Box {
    const Node* node;
    Rect rect;
    Kind kind;
    std::string name;
    bool onButton = false;  // a text that is part of a button
};

bool startsWith(const std::string& name, const char* prefix) {
    return name.rfind(prefix, 0) == 0;
}

bool isPicture(const Node* node) {
    return std::any_of(std::begin(kPictures), std::end(kPictures),
                       [node](const char* p) { return startsWith(node->getName(), p); });
}

bool isOnButton(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (dynamic_cast<const MenuItem*>(n)) return true;
    }
    return false;
}

// Which pairs must keep apart: a text from everything, a picture from buttons and pictures.
// Buttons are laid out by their screens' own tests, and buttons (their captions with them) may
// stand on a screen's art.
bool mustKeepApart(const Box& a, const Box& b) {
    if (a.kind == Kind::kArt || b.kind == Kind::kArt) {
        const Box& other = a.kind == Kind::kArt ? b : a;
        return other.kind == Kind::kText && !other.onButton;
    }
    if (a.kind == Kind::kText || b.kind == Kind::kText) return true;
    return a.kind == Kind::kPicture || b.kind == Kind::kPicture;
}

// A rectangle of the node's own coordinates as an upright box in world coordinates.
Rect worldBox(const Node* node, const Rect& local) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2 corner : {Vec2{local.minX(), local.minY()}, Vec2{local.maxX(), local.minY()},
                              Vec2{local.minX(), local.maxY()}, Vec2{local.maxX(), local.maxY()}}) {
        const Vec2 w = node->convertToWorldSpace(corner);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool isAncestor(const Node* ancestor, const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

std::string describe(const Node* node) {
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        std::string text = label->getString();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return "text \"" + text + "\"";
    }
    const char* kind = dynamic_cast<const MenuItem*>(node) ? "button " : "picture ";
    return kind + (node->getName().empty() ? std::string("(unnamed)") : node->getName());
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.minX())) + "," + std::to_string(static_cast<int>(r.minY())) + " " +
           std::to_string(static_cast<int>(r.size.width)) + "x" + std::to_string(static_cast<int>(r.size.height)) + ")";
}

// Faded-out nodes and messages waiting above the screen are not seen.
void collect(const Node* node, std::vector<Box>& out) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        // The glyphs' box: the block less its rim, so that neighbouring words may touch rims.
        const Rect block = label->getTextBlock();
        const float rim = static_cast<float>(label->getOutlineWidth());
        if (!label->getString().empty() && block.size.width > 2 * rim) {
            const Rect glyphs{block.minX() + rim, block.minY() + rim, block.size.width - 2 * rim,
                              block.size.height - 2 * rim};
            out.push_back({node, worldBox(node, glyphs), Kind::kText, describe(node), isOnButton(node)});
        }
    } else if (dynamic_cast<const MenuItem*>(node)) {
        const Size size = node->getContentSize();
        out.push_back({node, worldBox(node, {0, 0, size.width, size.height}), Kind::kButton, describe(node)});
    } else if (dynamic_cast<const Sprite*>(node) && (isPicture(node) || startsWith(node->getName(), kArt))) {
        const Size size = node->getContentSize();
        const Kind kind = isPicture(node) ? Kind::kPicture : Kind::kArt;
        out.push_back({node, worldBox(node, {0, 0, size.width, size.height}), kind, describe(node)});
    }
    for (const Node* child : node->getChildren()) collect(child, out);
}

}  // namespace

std::vector<std::string> faults(const Node* root, const Rect& screen) {
    std::vector<Box> boxes;
    if (root) collect(root, boxes);
    std::vector<std::string> out;
    constexpr float kSlack = 1.0f;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Rect& r = boxes[i].rect;
        if (r.minX() < screen.minX() - kSlack || r.minY() < screen.minY() - kSlack ||
            r.maxX() > screen.maxX() + kSlack || r.maxY() > screen.maxY() + kSlack) {
            out.push_back(boxes[i].name + " " + describe(r) + " is cut off");
        }
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (!mustKeepApart(boxes[i], boxes[j])) continue;
            if (isAncestor(boxes[i].node, boxes[j].node) || isAncestor(boxes[j].node, boxes[i].node)) continue;
            if (overlaps(r, boxes[j].rect)) {
                out.push_back(boxes[i].name + " " + describe(r) + " runs into " + boxes[j].name + " " +
                              describe(boxes[j].rect));
            }
        }
    }
    return out;
}

namespace {

// The frame's texels, row by row, turned back upright when the sheet stores it turned.
struct FramePixels {
    const std::uint32_t* texels = nullptr;
    int stride = 0;
    Rect rect;
    bool rotated = false;

    [[nodiscard]] int width() const { return static_cast<int>(rotated ? rect.size.height : rect.size.width); }
    [[nodiscard]] int height() const { return static_cast<int>(rotated ? rect.size.width : rect.size.height); }
    // The texel at (x, y) of the upright picture; a turned frame is stored turned clockwise.
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        const int tx = rotated ? static_cast<int>(rect.size.width) - 1 - y : x;
        const int ty = rotated ? x : y;
        return texels[(static_cast<int>(rect.origin.y) + ty) * stride + static_cast<int>(rect.origin.x) + tx];
    }
};

bool alike(std::uint32_t a, std::uint32_t b) {
    constexpr int kGap = 6;
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > kGap) return false;
    }
    return true;
}

// Whether every row (across) or every column (along y) is one colour over its middle half, as
// a panel, a bar with rounded ends or a one-texel slice is: stretching it that way changes
// nothing a player sees but the ends.
bool plainAlong(const FramePixels& f, bool across) {
    const int length = across ? f.width() : f.height();
    const int lines = across ? f.height() : f.width();
    for (int line = 0; line < lines; ++line) {
        const auto texel = [&](int i) { return across ? f.at(i, line) : f.at(line, i); };
        const std::uint32_t first = texel(length / 4);
        for (int i = length / 4; i < length - length / 4; ++i) {
            if (!alike(texel(i), first)) return false;
        }
    }
    return true;
}

bool framePixels(const Sprite& sprite, FramePixels& out) {
    const SpriteFrame* frame = sprite.getSpriteFrame();
    const Texture2D* texture = frame ? frame->getTexture() : nullptr;
    if (!texture || !texture->softwarePixels()) return false;
    out = {texture->softwarePixels(), texture->getPixelsWide(), frame->getRect(), frame->isRotated()};
    const Rect& r = out.rect;
    return out.width() > 0 && out.height() > 0 && r.minX() >= 0 && r.minY() >= 0 &&
           r.maxX() <= static_cast<float>(texture->getPixelsWide()) &&
           r.maxY() <= static_cast<float>(texture->getPixelsHigh());
}

void collectSquashed(const Node* node, std::vector<std::string>& out) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    if (const auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->getSpriteFrame()) {
        const AffineTransform t = node->getNodeToWorldTransform();
        const float across = std::hypot(t.a, t.b);
        const float along = std::hypot(t.c, t.d);
        FramePixels pixels;
        if (across > 0.0f && along > 0.0f && std::abs(across / along - 1.0f) > kAspectTolerance &&
            !(framePixels(*sprite, pixels) && plainAlong(pixels, across > along))) {
            char scales[64];
            std::snprintf(scales, sizeof scales, " drawn %.3f wide by %.3f high", across, along);
            out.push_back(describe(node) + scales);
        }
    }
    for (const Node* child : node->getChildren()) collectSquashed(child, out);
}

}  // namespace

std::vector<std::string> squashed(const Node* root) {
    std::vector<std::string> out;
    if (root) collectSquashed(root, out);
    return out;
}

}  // namespace tidy
