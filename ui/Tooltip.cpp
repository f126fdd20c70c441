// The tooltip's box: a dark panel with one line of light text, beside the button on the side
// with more room, moved in from the screen's edges.
#include "ui/Tooltip.h"

#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "services/System.h"
#include "ui/InfoPanel.h"
#include "ui/KeyFocus.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Voruvu.riv";
constexpr const char* kName = "tooltip";
// Above the focus ring and everything else a screen draws.
constexpr float kBoxZ = 1100.0f;
constexpr int kWhiteSide = 4;
constexpr std::uint8_t kPanelOpacity = 240;
constexpr Color4B kText{255, 255, 255, 255};
// The text by the screen's shorter side, never smaller than reads on a small window.
constexpr float kTextShare = 0.032f;
constexpr float kSmallestText = 14.0f;
constexpr float kLargestText = 34.0f;
// The panel's margin around the text and the gap to the button, in text heights.
constexpr float kPadding = 0.35f;
constexpr float kGap = 0.3f;

}  // namespace

void Tooltip::show(const MenuItem* item, const std::string& text, Node* parent) {
    if (!item || text.empty() || !parent) {
        hide();
        return;
    }
    if (item == m_item && isShown() && m_label && m_label->getString() == text) return;
    build(text, parent);
    m_item = item;
    placeBeside(item, parent);
}

void Tooltip::hide() {
    if (m_box && m_box->getParent()) m_box->removeFromParent();
    m_box.reset();
    m_label = nullptr;
    m_item = nullptr;
}

void Tooltip::forget() {
    m_box.reset();
    m_label = nullptr;
    m_item = nullptr;
}

bool Tooltip::isShown() const {
    return m_box && m_box->getParent();
}

const Label* Tooltip::label() const {
    return isShown() ? m_label : nullptr;
}

void Tooltip::build(const std::string& text, Node* parent) {
    hide();
    Texture2D* white = Texture2D::createWhite(kWhiteSide);
    const float side = std::min(g_system->renderWidth(), g_system->renderHeight());
    Label* label = Label::createWithTTF(text, kFont, std::clamp(kTextShare * side, kSmallestText, kLargestText));
    if (!white || !label) return;
    Node* box = Node::create();
    box->setName(kName);
    Sprite* panel = Sprite::createWithTexture(white);
    panel->setName("panel");
    panel->setAnchorPoint({0.0f, 0.0f});
    panel->setColor(InfoPanel::kPanelColour);
    panel->setOpacity(kPanelOpacity);
    panel->setGlobalZOrder(kBoxZ);
    box->addChild(panel);
    label->setTextColor(kText);
    label->setAnchorPoint({0.0f, 0.0f});
    label->setGlobalZOrder(kBoxZ + 1.0f);
    box->addChild(label);
    // The panel fits the text with a margin all round.
    const Size size = label->getContentSize();
    const float pad = kPadding * size.height;
    label->setPosition(pad, pad);
    panel->setScale((size.width + 2.0f * pad) / kWhiteSide, (size.height + 2.0f * pad) / kWhiteSide);
    box->setContentSize({size.width + 2.0f * pad, size.height + 2.0f * pad});
    parent->addChild(box);
    m_box = box;
    m_label = label;
}

// Left of a button in the right half of the screen and right of one in the left half, at its
// height, and moved in where that would leave the screen.
void Tooltip::placeBeside(const MenuItem* item, Node* parent) {
    if (!m_box || !m_label) return;
    const Rect button = KeyFocus::boxIn(item, parent);
    const Size box = m_box->getContentSize();
    const float gap = kGap * m_label->getContentSize().height;
    const float x0 = g_system->originX();
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const bool rightHalf = button.midX() > x0 + 0.5f * w;
    float x = rightHalf ? button.minX() - gap - box.width : button.maxX() + gap;
    float y = button.midY() - 0.5f * box.height;
    x = std::clamp(x, x0, std::max(x0, x0 + w - box.width));
    y = std::clamp(y, 0.0f, std::max(0.0f, h - box.height));
    m_box->setPosition(x, y);
}
