// The play screen's buttons: placement, hit box, fades and drawing.
#include "ui/Button.h"

#include "services/Audio.h"
#include "services/System.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"

#include <cmath>

namespace {

constexpr float kSizeShare = 0.1f;
constexpr float kZ = 100.0f;
constexpr float kOffScreen = 100000.0f;
constexpr float kCaptionShare = 0.5f;
constexpr int kCaptionOutline = 2;
// The caption sits beside the button in landscape and below it in portrait.
constexpr float kCaptionDistance = 0.8f;
// The count's disc, as a share of the button's width, and where its centre sits from the
// button's centre, as shares of the button's size: on the corner, overhanging it a little.
constexpr float kBadgeShare = 0.46f;
constexpr float kBadgeTextShare = 0.3f;
constexpr float kBadgeOffset = 0.36f;
constexpr float kBadgeZ = kZ + 0.5f;
constexpr int kClickSound = 15;
constexpr int kClickChannel = 4;

}  // namespace

Button::Button(const std::string& graphic, const std::string&, Node* parent) : m_graphic(graphic), m_parent(parent) {
    m_sprite = TSprite::create(graphic);
    if (!m_sprite) return;
    const Size size = m_sprite->getContentSize();
    const float scale = g_system->isLandscape() ? kSizeShare * g_system->renderHeight() / size.height
                                                : kSizeShare * g_system->renderWidth() / size.width;
    m_sprite->setScale(scale);
    m_sprite->setAnchorPoint({0.5f, 0.5f});
    m_sprite->setGlobalZOrder(kZ);
    m_sprite->setPositionY(kOffScreen);
    parent->addChild(m_sprite);
    m_drawW = m_hitW = scale * size.width;
    m_drawH = m_hitH = scale * size.height;
}

void Button::setXY(float x, float y) {
    m_posX = x;
    m_posY = y;
}

void Button::setWH(float w, float h) {
    m_hitW = w;
    m_hitH = h;
}

void Button::setRenderWH(float w, float h) {
    m_drawW = w;
    m_drawH = h;
}

void Button::setEnabled(bool on) {
    if (!on) m_alpha = kDisabledAlpha;
    m_enabled = on;
}

void Button::setText(const std::string& text) {
    if (m_caption) {
        m_caption->setString(text);
        return;
    }
    m_caption = TLabel::createWithTTF(text, "Voruvu.riv", kCaptionShare * m_hitW);
    if (!m_caption) return;
    m_caption->setGlobalZOrder(kZ);
    m_caption->setAnchorPoint({0.5f, 0.5f});
    m_caption->setTextColor({255, 255, 255, 255});
    m_caption->enableOutline({0, 0, 0, 255}, kCaptionOutline);
    m_caption->setPositionY(kOffScreen);
    m_parent->addChild(m_caption);
}

void Button::setBadge(const std::string& text) {
    if (m_badgeText) {
        m_badgeText->setString(text);
        return;
    }
    m_badge = TSprite::create("count-badge");
    if (m_badge) {
        const Size size = m_badge->getContentSize();
        if (size.width > 0.0f) m_badge->setScale(kBadgeShare * m_drawW / size.width);
        m_badge->setAnchorPoint({0.5f, 0.5f});
        m_badge->setGlobalZOrder(kBadgeZ);
        m_badge->setPositionY(kOffScreen);
        m_parent->addChild(m_badge);
    }
    m_badgeText = TLabel::createWithTTF(text, "Voruvu.riv", kBadgeTextShare * m_drawW);
    if (!m_badgeText) return;
    m_badgeText->setGlobalZOrder(kBadgeZ);
    m_badgeText->setAnchorPoint({0.5f, 0.5f});
    m_badgeText->setTextColor({255, 255, 255, 255});
    m_badgeText->enableOutline({60, 0, 10, 255}, kCaptionOutline);
    m_badgeText->setPositionY(kOffScreen);
    m_parent->addChild(m_badgeText);
}

void Button::render(float dy, float dx) {
    const float x = m_posX + dx;
    const float y = m_posY + dy;
    if (x + m_hitW < 0.0f || x > g_system->renderWidth() || y > g_system->renderHeight() || y + m_hitH < 0.0f) {
        m_onScreen = false;
        return;
    }
    m_onScreen = true;
    if (!m_drawn) return;
    if (m_sprite) {
        m_sprite->setPosition(x, y);
        m_sprite->setOpacity(static_cast<std::uint8_t>(std::trunc(m_alpha * 255.0f)));
    }
    const float badgeX = x + kBadgeOffset * m_drawW;
    const float badgeY = y + kBadgeOffset * m_drawH;
    const auto opacity = static_cast<std::uint8_t>(std::trunc(m_alpha * 255.0f));
    if (m_badge) {
        m_badge->setPosition(badgeX, badgeY);
        m_badge->setOpacity(opacity);
    }
    if (m_badgeText) {
        m_badgeText->setPosition(badgeX, badgeY);
        m_badgeText->setOpacity(opacity);
    }
    if (m_caption) {
        if (g_system->isLandscape()) {
            m_caption->setPosition(x + kCaptionDistance * m_hitW, y);
        } else {
            m_caption->setPosition(x, y - kCaptionDistance * m_hitH);
        }
    }
}

void Button::service() {
    if (m_enabled) {
        m_alpha += kAlphaStep;
        if (m_alpha > 1.0f) m_alpha = 1.0f;
    } else if (m_alpha > kDisabledAlpha) {
        m_alpha -= kAlphaStep;
    }
}

bool Button::touching(float x, float y) const {
    if (!m_enabled || !m_callback) return false;
    if (m_hitAnywhere) return true;
    const float hw = std::trunc(m_hitW / 2.0f);
    const float hh = std::trunc(m_hitH / 2.0f);
    return m_posX - hw < x && x < m_posX + hw && m_posY - hh < y && y < m_posY - hh + m_hitH;
}

void Button::unTouching() {
    m_pressed = false;
    m_pressFrames = 0;
}

void Button::fire() {
    if (!m_silent) g_audio->playSFX(kClickSound, 1.0f, kClickChannel);
    if (m_callback) m_callback(m_userValue, this);
}

void Button::kill() {
    if (m_sprite) m_sprite->removeFromParent();
    if (m_caption) m_caption->removeFromParent();
    if (m_badge) m_badge->removeFromParent();
    if (m_badgeText) m_badgeText->removeFromParent();
    m_sprite = nullptr;
    m_caption = nullptr;
    m_badge = nullptr;
    m_badgeText = nullptr;
    m_alive = false;
}
