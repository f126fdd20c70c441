// The particle burst.
#include "ui/ParticleBurst.h"

#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr float kZ = 3.0f;
constexpr float kScale = 0.5f;
constexpr int kAlphaSteps = 6;  // fades by 1..6 per frame: gone within 43 to 255 frames
constexpr int kSpeeds = 6;
constexpr int kMinSpeed = 6;    // 6..11 points per frame

}  // namespace

void _spectrum::setup(Node* layer, const std::string& frame, int count, float x, float y) {
    m_layer = layer;
    const int n = std::clamp(count, 0, kParticles);
    for (int i = 0; i < n; ++i) {
        Particle& p = m_particles[i];
        p.x = x;
        p.y = y;
        p.active = true;
        p.angle = static_cast<float>(std::rand() % 360);
        p.alpha = 255;
        p.alphaStep = std::rand() % kAlphaSteps + 1;
        p.speed = std::rand() % kSpeeds + kMinSpeed;
        p.sprite = TSprite::create(frame);
        if (!p.sprite) continue;
        p.sprite->setAnchorPoint({0.5f, 0.5f});
        p.sprite->setPosition(x, y);
        p.sprite->setGlobalZOrder(kZ);
        p.sprite->setScale(kScale * buttonScale());
        layer->addChild(p.sprite);
    }
}

void _spectrum::ServiceAndRender() {
    for (Particle& p : m_particles) {
        if (!p.active) continue;
        p.alpha -= p.alphaStep;
        const float radians = p.angle * std::numbers::pi_v<float> / 180.0f;
        p.x += std::sin(radians) * static_cast<float>(p.speed);
        p.y += std::cos(radians) * static_cast<float>(p.speed);
        if (p.sprite) {
            p.sprite->setPosition(p.x, p.y);
            p.sprite->setOpacity(static_cast<std::uint8_t>(std::max(p.alpha, 0)));
            p.sprite->setRotation(p.sprite->getRotation() + static_cast<float>(p.speed));
        }
        if (p.alpha <= 0) {
            p.active = false;
            if (p.sprite) p.sprite->removeFromParent();
            p.sprite = nullptr;
        }
    }
}

void _spectrum::reset() {
    for (Particle& p : m_particles) p.active = false;
}
