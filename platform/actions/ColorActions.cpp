// Opacity and colour actions.
#include "platform/actions/ColorActions.h"

#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest value and clamps, because an overshooting t can leave the byte range: from
// 200 to 255 at t = 1.2 gives 266, which is stored as 255 instead of wrapping to 10.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than in create(), so the fade begins from whatever opacity the node has
    // by then.
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    // stop() clears the target, so an update after that changes nothing.
    if (m_target) {
        m_target->setOpacity(lerpByte(m_start, m_end, t));
    }
}

// Fixes only the end value; a node at opacity 100 fades from 100 to 255, not from 0.
FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* action = new TintTo(duration, Color3B(r, g, b));
    action->autorelease();
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (m_target) {
        m_target->setColor({lerpByte(m_start.r, m_end.r, t), lerpByte(m_start.g, m_end.g, t),
                            lerpByte(m_start.b, m_end.b, t)});
    }
}
