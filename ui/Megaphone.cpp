// The message-box queue: entries, phases, the band and the slide.
#include "ui/Megaphone.h"

#include "services/Audio.h"
#include "services/Diagnostics.h"
#include "services/System.h"
#include "platform/actions/ColorActions.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/app/Director.h"
#include "platform/scene/TransitionScene.h"
#include "progress/State.h"
#include "ui/SaveNotice.h"
#include "ui/TLabel.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cstdint>
#include <string>

Megaphone* g_megaphone = nullptr;

namespace {

constexpr int kAchievementSound = 77;
constexpr int kInfoSound = 76;
constexpr int kSoundChannel = 4;
constexpr float kPadShare = 0.08f;
constexpr float kTextShare = 0.03f;
constexpr float kTextWidthShare = 0.85f;
// A message stops sliding in once its top is this many pads below the top edge.
constexpr float kRestDepth = 0.6f;
// Steps a message takes to slide its own height.
constexpr float kSlideSteps = 20.0f;
constexpr float kFade = 0.35f;
constexpr float kBandLeft = -0.05f;
constexpr float kBandWidth = 1.1f;
constexpr float kLabelZ = 201.0f;
constexpr float kBandZ = 200.0f;
constexpr float kCupZ = 202.0f;
constexpr float kCupGap = 0.1f;
// The sign while saving fails: small, at the top edge, over everything but the message boxes.
// Light red on a dark plate of its own, sized by the screen's shorter side, so that it reads
// over any backdrop, light or dark, and as well turned as upright.
constexpr float kSignShare = 0.03f;
constexpr float kSignPad = 0.004f;
constexpr float kSignZ = 199.0f;
constexpr float kPlateZ = 198.5f;
constexpr float kPlateWidthPad = 0.6f;   // of the text's height, both sides together
constexpr float kPlateHeightPad = 0.2f;
constexpr std::uint8_t kPlateOpacity = 235;
const Color4B kSignColour{255, 150, 130, 255};

// The message-table row of each information alert; -1 for a number without one.
constexpr int KAlertRows[] = {128, 129, 130, 131, 132, 137, 138, 139, 140, 141, 144,
                              145, 132, 146, 147, 148, 157, 158, 165, -1,  155};
constexpr int kAlertCount = static_cast<int>(sizeof(KAlertRows) / sizeof(KAlertRows[0]));

// A dark plate behind the sign's text and a little larger, going wherever the text goes.
void putOnPlate(TLabel* sign) {
    TSprite* plate = TSprite::create("black_square");
    if (!plate) return;
    const Size text = sign->getContentSize();
    const Size size = plate->getContentSize();
    plate->setPosition(0.5f * text.width, 0.5f * text.height);
    plate->setScale((text.width + kPlateWidthPad * text.height) / size.width,
                    text.height * (1.0f + kPlateHeightPad) / size.height);
    plate->setOpacity(kPlateOpacity);
    plate->setGlobalZOrder(kPlateZ);
    sign->addChild(plate);
}

void announceAchievement(int achievement) {
    if (!g_megaphone) return;
    g_megaphone->achievementAlert(g_text->findString("achievement" + std::to_string(achievement + 1)));
}

}  // namespace

Megaphone::Megaphone() : m_pad(kPadShare * g_system->renderHeight()) {
    State::s_announceAchievement = &announceAchievement;
}

Megaphone::~Megaphone() {
    if (State::s_announceAchievement == &announceAchievement) State::s_announceAchievement = nullptr;
}

void Megaphone::prepare() {
    m_reset = false;
    m_top = g_system->renderHeight();
    if (g_system->m_bannerShown) m_top -= g_system->bannerHeight();
}

void Megaphone::infoAlert(int alert, bool once) {
    if (alert < 0 || alert >= kAlertCount || KAlertRows[alert] < 0) {
        message(format("%d", alert), "Illegal information alert ");
        return;
    }
    prepare();
    const bool flagged = alert < kFlaggedAlerts;
    if (flagged && g_state->m_infoShown[alert]) return;
    const bool queued = addMegaphone(MEGAPHONE_INFO, giveASCII(KAlertRows[alert]));
    if (flagged && once && queued) g_state->m_infoShown[alert] = 1;
}

bool Megaphone::achievementAlert(const std::string& text) {
    prepare();
    return addMegaphone(MEGAPHONE_ACHIEVEMENT, text);
}

bool Megaphone::rawAlert(const std::string& text) {
    prepare();
    return addMegaphone(MEGAPHONE_INFO, text);
}

bool Megaphone::addMegaphone(MEGAPHONE_TYPE type, const std::string& text) {
    // An empty text has no height to slide by: it would stand in the queue for good.
    if (text.empty()) return false;
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].text == text) return false;
    }
    if (m_count >= kQueueSize) return false;
    if (!m_targetLayer) {
        message(text.c_str(), "No screen for the message ");
        return false;
    }
    TLabel* label = makeLabel(type, text);
    if (!label) return false;
    m_entries[m_count] = {type, text, 0, label};
    m_targetLayer->addChild(label);
    m_count += 1;
    return true;
}

TLabel* Megaphone::makeLabel(MEGAPHONE_TYPE type, const std::string& text) const {
    const float w = g_system->renderWidth();
    TLabel* label = TLabel::createWithTTF(text, "Voruvu.riv", kTextShare * g_system->renderHeight());
    if (!label) return nullptr;
    label->setDimensions(kTextWidthShare * w, 0.0f);
    label->setHorizontalAlignment(Label::HAlign::CENTER);
    label->setAnchorPoint({0.5f, 1.0f});
    // Just above the visible area, ready to slide down.
    label->setPosition(w / 2.0f, m_top + label->getContentSize().height);
    label->setGlobalZOrder(kLabelZ);
    label->setName("megaphonelabel");
    label->setOpacity(0);
    if (type == MEGAPHONE_ACHIEVEMENT) {
        label->setColor(Color3B::YELLOW);
        label->setCascadeOpacityEnabled(true);
        if (TSprite* cup = TSprite::create("cup")) {
            cup->setAnchorPoint({0.5f, 1.0f});
            cup->setPosition(label->getContentSize().width / 2.0f, -kCupGap * cup->getContentSize().height);
            cup->setGlobalZOrder(kCupZ);
            label->addChild(cup);
        }
    }
    return label;
}

void Megaphone::setDelay(int frames) {
    m_entries[m_current].delay = frames;
}

void Megaphone::removeQueuedLabels() {
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].label) m_entries[i].label->removeFromParent();
        m_entries[i].label = nullptr;
    }
    if (m_box) m_box->removeFromParent();
    m_box = nullptr;
}

void Megaphone::dropQueue() {
    m_count = 0;
    m_current = 0;
    m_boxPhase = kIdle;
}

void Megaphone::clean() {
    removeFailSign();
    removeQueuedLabels();
    dropQueue();
    m_reset = true;
}

void Megaphone::forgetLayer(const TLayer* layer) {
    if (layer != m_targetLayer) return;
    for (Entry& entry : m_entries) entry.label = nullptr;
    m_box = nullptr;
    m_failSign = nullptr;
    dropQueue();
    m_targetLayer = nullptr;
}

void Megaphone::serviceAndRender(TLayer* layer) {
    if (m_reset) {
        m_targetLayer = layer;
        serviceSaveNotice();
        return;
    }
    if (m_targetLayer && m_targetLayer != layer) {
        // The player is on another screen: the queue is not shown there, and what was on its
        // way on the old screen must not be left standing there when it shows again.
        clean();
        m_targetLayer = layer;
        return;
    }
    m_targetLayer = layer;
    serviceSaveNotice();
    switch (m_boxPhase) {
    case kIdle: startFirst(); break;
    case kSlidingIn: slideIn(); break;
    case kShowing: show(); break;
    case kSlidingOut: slideOut(); break;
    default: break;
    }
}

void Megaphone::startFirst() {
    if (m_current >= m_count) return;
    Entry& entry = m_entries[m_current];
    if (entry.delay != 0) {
        entry.delay -= 1;
        return;
    }
    startEntry();
    slideIn();
}

// The failed-save box is queued only on a screen at rest: a screen sliding in is about to cover
// the one that saved, and the box would leave with it.
void Megaphone::serviceSaveNotice() {
    serviceBackgroundSaves();
    if (m_savesFailing) {
        showFailSign();
    } else {
        removeFailSign();
    }
    if (m_pendingSaveText.empty() || dynamic_cast<TransitionScene*>(Director::instance().getRunningScene())) return;
    (void)rawAlert(m_pendingSaveText);
}

void Megaphone::showFailSign() {
    if (m_failSign || !m_targetLayer || !g_text) return;
    const float h = g_system->renderHeight();
    const float side = std::min(h, g_system->renderWidth());
    TLabel* sign = TLabel::createWithTTF(g_text->findString("saveFailingSign"), "Voruvu.riv", kSignShare * side);
    if (!sign) return;
    sign->setTextColor(kSignColour);
    sign->setAnchorPoint({0.5f, 1.0f});
    const float top = g_system->m_bannerShown ? h - g_system->bannerHeight() : h;
    // The plate, not the text, meets the top edge.
    const float plateMargin = 0.5f * kPlateHeightPad * sign->getContentSize().height;
    sign->setPosition(g_system->originX() + 0.5f * g_system->renderWidth(), top - kSignPad * h - plateMargin);
    putOnPlate(sign);
    sign->setGlobalZOrder(kSignZ);
    sign->setName("savefailingsign");
    m_targetLayer->addChild(sign);
    m_failSign = sign;
}

void Megaphone::removeFailSign() {
    if (m_failSign) m_failSign->removeFromParent();
    m_failSign = nullptr;
}

void Megaphone::startEntry() {
    if (m_entries[m_current].text == m_pendingSaveText) {
        m_saveFailureShown = true;
        m_pendingSaveText.clear();
    }
    g_audio->playSFX(m_entries[m_current].type == MEGAPHONE_ACHIEVEMENT ? kAchievementSound : kInfoSound, 1.0f,
                     kSoundChannel);
    m_boxPhase = kSlidingIn;
    currentLabel()->fadeInFromZero(kFade);
    makeBox();
}

void Megaphone::slideIn() {
    TLabel* label = currentLabel();
    label->setPositionY(label->getPositionY() - m_slideStep);
    if (label->getPositionY() <= m_top - kRestDepth * m_pad) m_boxPhase = kShowing;
    m_showUntil = g_system->getMillis() + kShowMillis;
}

void Megaphone::show() {
    TLabel* label = currentLabel();
    if (g_system->getMillis() > m_showUntil) {
        m_boxPhase = kSlidingOut;
        label->fadeOut(kFade);
    }
    if (m_targetLayer->m_presses[0] != 0 && static_cast<float>(m_targetLayer->m_touchY) > label->getPositionY()) {
        m_boxPhase = kSlidingOut;
    }
}

void Megaphone::slideOut() {
    TLabel* label = currentLabel();
    label->setPositionY(label->getPositionY() + m_slideStep);
    if (label->getPositionY() - label->getContentSize().height <= m_top) return;
    label->removeFromParent();
    m_entries[m_current].label = nullptr;
    if (m_current + 1 >= m_count) {
        dropQueue();
        unmakeBox();
        return;
    }
    m_current += 1;
    startEntry();
}

void Megaphone::makeBox() {
    const bool replacing = m_box != nullptr;
    if (m_box) m_box->removeFromParent();
    m_box = nullptr;
    const float labelHeight = currentLabel()->getContentSize().height;
    m_slideStep = labelHeight / kSlideSteps;
    TSprite* box = TSprite::create("black_square");
    if (!box) return;
    const float w = g_system->renderWidth();
    const Size size = box->getContentSize();
    box->setAnchorPoint({0.0f, 1.0f});
    box->setPosition(kBandLeft * w, m_top);
    box->setScale(kBandWidth * w / size.width, (m_pad + labelHeight) / size.height);
    box->setGlobalZOrder(kBandZ);
    box->setName("megaphonebox");
    if (replacing) {
        box->setOpacity(0);
        box->runAction(FadeTo::create(kFade, kBandOpacity));
    } else {
        box->setOpacity(kBandOpacity);
    }
    m_targetLayer->addChild(box);
    m_box = box;
}

void Megaphone::unmakeBox() {
    if (!m_box) return;
    TSprite* box = m_box;
    box->runAction(Sequence::create(FadeTo::create(kFade, 0), CallFunc::create([this, box] {
                                        if (m_box == box) cleanBox();
                                    })));
}

void Megaphone::cleanBox() {
    if (m_box) m_box->removeFromParent();
    m_box = nullptr;
}
