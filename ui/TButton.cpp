// Menu buttons with captions.
#include "ui/TButton.h"

#include "ui/Animations.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <cmath>

namespace {

constexpr const char* kPressedSuffix = "-hi";
// Captions longer than this many characters get the smaller font.
constexpr std::size_t kLongCaption = 19;
constexpr float kLongCaptionSize = 0.3f;
constexpr float kCaptionSize = 0.5f;
constexpr float kCaptionBoxWidth = 0.8f;
constexpr float kOutlineShare = 0.15f;
constexpr std::uint8_t kAvailable = 255;
constexpr std::uint8_t kUnavailable = 90;
const Color4B kCaptionColour{255, 168, 0, 255};
const Color4B kCaptionOutline{0, 0, 100, 150};

// Characters, not bytes, so that an accented caption is measured as it reads.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

TButton* TButton::create(const std::string& frame, const std::string& label, bool pressedFrame, float labelOffset,
                         bool literal, bool arial) {
    TSprite* normal = TSprite::create(frame);
    TSprite* selected = TSprite::create(pressedFrame ? frame + kPressedSuffix : frame);
    if (!normal || !selected) return nullptr;
    TButton* button = createNode<TButton>();
    if (!button) return nullptr;
    button->setNormalImage(normal);
    button->setSelectedImage(selected);
    button->setAnchorPoint({0.5f, 0.5f});
    if (!label.empty()) {
        const std::string text = literal ? label : g_text->findString(label);
        button->setName(text);
        button->addCaption(text, labelOffset, arial);
    }
    return button;
}

void TButton::addCaption(const std::string& text, float labelOffset, bool arial) {
    const Size size = getNormalImage()->getContentSize();
    const float f = size.height * (characterCount(text) > kLongCaption ? kLongCaptionSize : kCaptionSize);
    TLabel* caption = TLabel::createWithTTF(text, arial ? "arial.ttf" : "Voruvu.riv", f);
    if (!caption) return;
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setAlignment(Label::HAlign::CENTER, Label::VAlign::CENTER);
    // One line, drawn smaller when it is too long for the button (Russian captions often are):
    // two lines of a caption run over the button's edges.
    caption->enableWrap(false);
    caption->setOverflow(Label::Overflow::SHRINK);
    caption->setDimensions(kCaptionBoxWidth * size.width, size.height);
    caption->setName(kCaptionName);
    caption->setPosition(0.5f * size.width + labelOffset * size.width + 2.0f, 0.5f * size.height - 1.0f);
    caption->setTextColor(kCaptionColour);
    caption->enableOutline(kCaptionOutline, static_cast<int>(std::trunc(f * kOutlineShare)));
    addChild(caption);
}

void TButton::setTAvail(bool available) {
    m_available = available;
    setOpacity(available ? kAvailable : kUnavailable);
}

void TButton::changeNormalSprite(const std::string& frame) {
    if (TSprite* normal = TSprite::create(frame)) setNormalImage(normal);
}

void TButton::setZOrder(int z) {
    if (Node* normal = getNormalImage()) normal->setGlobalZOrder(static_cast<float>(z));
    if (Node* selected = getSelectedImage()) selected->setGlobalZOrder(static_cast<float>(z));
    if (Node* caption = getChildByName(kCaptionName)) caption->setGlobalZOrder(static_cast<float>(z + 1));
}

void TButton::fadeOut(float t) {
    Animations::fadeOut(this, t);
}

void TButton::fadeInFromZero(float t) {
    Animations::fadeInFromZero(this, t);
}

void TButton::fadeTo(std::uint8_t opacity, float t) {
    Animations::fadeTo(this, opacity, t);
}

void TButton::bounceIn(int dir, float delay) {
    Animations::bounceIn(this, dir, delay);
}

void TButton::bounceOut(int dir, float delay) {
    Animations::bounceOut(this, dir, delay);
}

void TButton::flyIn(int dir, float t, float delay) {
    Animations::flyIn(this, dir, t, delay);
}

void TButton::flyOut(int dir, float t, float delay) {
    Animations::flyOut(this, dir, t, delay);
}
