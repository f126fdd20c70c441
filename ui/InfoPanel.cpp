// The explanation panel: a shade over the whole screen, a panel centred on it, and the three
// texts stacked from the panel's top; the paragraph is made smaller rather than leave the panel.
#include "ui/InfoPanel.h"

#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "services/System.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Voruvu.riv";
constexpr const char* kParagraphName = "paragraph";
// Above the screen's buttons, captions and message boxes, below the keys' help.
constexpr float kShadeZ = 900.0f;
constexpr float kPanelZ = 901.0f;
constexpr float kTextZ = 902.0f;
constexpr int kWhiteSide = 4;
constexpr Color3B kShade{0, 0, 0};
constexpr std::uint8_t kShadeOpacity = 150;
constexpr std::uint8_t kPanelOpacity = 245;
constexpr Color4B kTitleColour{255, 236, 64, 255};
constexpr Color4B kTextColour{255, 255, 255, 255};
constexpr Color4B kHintColour{200, 200, 220, 255};
// The paragraph's size by the shorter side, held to what reads on a small window and what
// still looks like text on a large one.
constexpr float kTextShare = 0.042f;
constexpr float kSmallestText = 14.0f;
constexpr float kLargestText = 40.0f;
// The panel: at most this share of the width, and not much wider than the shorter side, so
// that lines stay short enough to read on a wide screen; at most this share of the height.
constexpr float kWidthShare = 0.9f;
constexpr float kWidthBySide = 1.3f;
constexpr float kHeightShare = 0.8f;

Sprite* addRect(Node* parent, Texture2D* white, Color3B colour, std::uint8_t opacity, float z, const Rect& box) {
    Sprite* rect = Sprite::createWithTexture(white);
    rect->setAnchorPoint({0.0f, 0.0f});
    rect->setPosition(box.origin);
    rect->setScale(box.size.width / kWhiteSide, box.size.height / kWhiteSide);
    rect->setColor(colour);
    rect->setOpacity(opacity);
    rect->setGlobalZOrder(z);
    parent->addChild(rect);
    return rect;
}

}  // namespace

namespace InfoPanel {

Node* open(Node* parent, const std::string& title, const std::string& text, const std::string& closeHint) {
    Texture2D* white = Texture2D::createWhite(kWhiteSide);
    if (!parent || !white) return nullptr;
    const float x0 = g_system->originX();
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float size = std::clamp(kTextShare * std::min(w, h), kSmallestText, kLargestText);
    const float panelW = std::min(kWidthShare * w, kWidthBySide * std::min(w, h));
    const float textW = panelW - 2.0f * size;
    Label* heading = centredLine(title, 1.3f * size, textW, kTitleColour, kTextZ);
    Label* paragraph = centredLine(text, size, textW, kTextColour, kTextZ);
    Label* hint = centredLine(closeHint, 0.8f * size, textW, kHintColour, kTextZ);
    if (!heading || !paragraph || !hint) return nullptr;
    paragraph->setName(kParagraphName);
    // What is left of the panel's height for the paragraph; a longer one is drawn smaller.
    const float fixed = heading->getContentSize().height + hint->getContentSize().height + 4.0f * size;
    const float room = std::max(size, kHeightShare * h - fixed);
    if (paragraph->getContentSize().height > room) {
        paragraph->setDimensions(textW, room);
        paragraph->setOverflow(Label::Overflow::SHRINK);
    }
    const float panelH = fixed + std::min(room, paragraph->getContentSize().height);
    const Rect panel{x0 + 0.5f * (w - panelW), 0.5f * (h - panelH), panelW, panelH};

    Node* node = Node::create();
    node->setName(kName);
    addRect(node, white, kShade, kShadeOpacity, kShadeZ, {x0, 0.0f, w, h});
    addRect(node, white, kPanelColour, kPanelOpacity, kPanelZ, panel);
    float y = panel.maxY() - size;
    for (Label* label : {heading, paragraph, hint}) {
        label->setPosition(panel.midX(), y);
        node->addChild(label);
        y -= label->getContentSize().height + size;
    }
    parent->addChild(node);
    return node;
}

Label* centredLine(const std::string& text, float size, float width, Color4B colour, float z) {
    Label* label = Label::createWithTTF(text, kFont, size);
    if (!label) return nullptr;
    label->setDimensions(width, 0.0f);
    label->setAlignment(Label::HAlign::CENTER);
    label->setTextColor(colour);
    label->setAnchorPoint({0.5f, 1.0f});
    label->setGlobalZOrder(z);
    return label;
}

const Label* paragraph(const Node* panel) {
    return panel ? dynamic_cast<const Label*>(panel->getChildByName(kParagraphName)) : nullptr;
}

}  // namespace InfoPanel
