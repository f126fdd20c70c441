// The keyboard's outline: two nested sets of four bars cut from one white texture.
#include "ui/FocusRing.h"

#include "platform/app/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"

#include <algorithm>

namespace {

constexpr int kTextureSide = 4;
constexpr Color3B kOuterColour{24, 16, 48};

}  // namespace

FocusRing* FocusRing::create() {
    return createNode<FocusRing>();
}

bool FocusRing::init() {
    Texture2D* white = Texture2D::createWhite(kTextureSide);
    if (!white) return false;
    setAnchorPoint({0, 0});
    for (int i = 0; i < 4; ++i) {
        m_outer[i] = Sprite::createWithTexture(white);
        m_inner[i] = Sprite::createWithTexture(white);
        if (!m_outer[i] || !m_inner[i]) return false;
        m_outer[i]->setColor(kOuterColour);
        m_inner[i]->setColor(kFocusColour);
        addChild(m_outer[i]);
        addChild(m_inner[i], 1);
    }
    setVisible(false);
    return true;
}

void FocusRing::track(std::function<bool(Rect&)> where) {
    m_where = std::move(where);
    scheduleUpdate();
    update(0.0f);
}

void FocusRing::update(float) {
    if (!m_where) return;
    Rect box;
    if (m_where(box)) {
        surround(box);
    } else {
        setVisible(false);
    }
}

void FocusRing::setDrawOrder(float z) {
    for (int i = 0; i < 4; ++i) {
        m_outer[i]->setGlobalZOrder(z);
        m_inner[i]->setGlobalZOrder(z + 0.5f);
    }
}

void FocusRing::setInnerColour(Color3B colour) {
    for (Sprite* bar : m_inner) bar->setColor(colour);
}

// A button against the screen's edge (the main menu's smiley) would have the ring's outer bar
// past the edge: the ring is pulled in to the screen, over the gap, so that all four bars show.
Rect FocusRing::keptOnScreen(const Rect& ring) const {
    const Node* parent = getParent();
    const Vec2 origin = Director::instance().getVisibleOrigin();
    const Size visible = Director::instance().getVisibleSize();
    const Vec2 low = parent ? parent->convertToNodeSpace(origin) : origin;
    const Vec2 high = parent ? parent->convertToNodeSpace({origin.x + visible.width, origin.y + visible.height})
                             : Vec2{origin.x + visible.width, origin.y + visible.height};
    const float x0 = std::max(ring.minX(), low.x);
    const float y0 = std::max(ring.minY(), low.y);
    const float x1 = std::min(ring.maxX(), high.x);
    const float y1 = std::min(ring.maxY(), high.y);
    if (x1 <= x0 || y1 <= y0) return ring;  // off the screen altogether: nothing to keep
    return {x0, y0, x1 - x0, y1 - y0};
}

void FocusRing::surround(const Rect& box) {
    m_box = box;
    // Thick enough to see on a phone-sized and a desktop-sized screen alike: by the button, and
    // never under a share of the screen, or it reads as a hairline on a tall phone's screen.
    const Size screen = Director::instance().getVisibleSize();
    const float line = std::max({3.0f, 0.05f * std::min(box.size.width, box.size.height),
                                 0.004f * std::min(screen.width, screen.height)});
    const float gap = 0.5f * line;
    const Rect ring = keptOnScreen({box.origin.x - gap - 2.0f * line, box.origin.y - gap - 2.0f * line,
                                    box.size.width + 2.0f * (gap + 2.0f * line),
                                    box.size.height + 2.0f * (gap + 2.0f * line)});
    const float x0 = ring.origin.x;
    const float y0 = ring.origin.y;
    const float w = ring.size.width;
    const float h = ring.size.height;
    const float t = 2.0f * line;
    for (int i = 0; i < 4; ++i) {
        Sprite* outer = m_outer[i];
        Sprite* inner = m_inner[i];
        const bool horizontal = i < 2;
        const float bx = horizontal ? x0 : (i == 2 ? x0 : x0 + w - t);
        const float by = horizontal ? (i == 0 ? y0 : y0 + h - t) : y0;
        const float bw = horizontal ? w : t;
        const float bh = horizontal ? t : h;
        for (Sprite* bar : {outer, inner}) {
            // The inner line is the middle half of the outer bar.
            const float inset = bar == inner ? line * 0.5f : 0.0f;
            bar->setAnchorPoint({0, 0});
            bar->setPosition(bx + inset, by + inset);
            bar->setScaleX((bw - 2.0f * inset) / static_cast<float>(kTextureSide));
            bar->setScaleY((bh - 2.0f * inset) / static_cast<float>(kTextureSide));
        }
    }
    setVisible(true);
}
