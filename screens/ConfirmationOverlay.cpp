// The shared build and close of the confirmations.
#include "screens/ConfirmationOverlay.h"

#include "services/Audio.h"
#include "services/System.h"
#include "platform/actions/ColorActions.h"
#include "platform/actions/CompositeActions.h"
#include "platform/actions/InstantActions.h"
#include "platform/scene/Menu.h"
#include "ui/ReadableText.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kBoxZ = 200;
constexpr int kFrontZ = 201;
constexpr float kFadeSeconds = 0.6f;
constexpr std::uint8_t kDarkOpacity = 200;
// The darkening overhangs the screen on every side, so no edge shows while the screen is being
// resized or a transition slides it.
constexpr float kBoxOverhang = 0.05f;
constexpr float kQuestionShare = 0.03f;
constexpr float kQuestionWidthShare = 0.95f;
constexpr float kButtonGap = 0.1f;
// A note stands between the question and the answers, a little smaller than the question, and
// the third answer goes under the two. The screen under a note is darkened further, since its
// own texts would show through the lines of the note.
// On its side the question is drawn small for the width, so the note is as large and narrower.
constexpr float kNoteToQuestion = 0.8f;
constexpr float kNoteWidthShare = 0.8f;
constexpr float kLandscapeNoteToQuestion = 1.0f;
constexpr float kLandscapeNoteWidthShare = 0.6f;
constexpr float kNoteGap = 0.5f;
constexpr float kThirdBelow = 1.25f;
// Screen points kept under the lowest answer.
constexpr float kBottomGap = 4.0f;
constexpr std::uint8_t kDarkerOpacity = 235;
constexpr int kFromRight = 1;
constexpr int kOutRight = 5;
constexpr int kClickSound = 15;
constexpr const char* kButtonFrame = "menu-button-small";
constexpr const char* kWideButtonFrame = "menu-button-500";
constexpr const char* kQuestionFont = "Voruvu.riv";

TSprite* addDarkening(TLayer* layer, std::uint8_t opacity, std::function<void()> darkened) {
    TSprite* box = TSprite::create("black_square");
    if (!box) {
        // Without the darkening nothing would ever make the answers count.
        darkened();
        return nullptr;
    }
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const Size size = box->getContentSize();
    box->setAnchorPoint({0.0f, 0.0f});
    if (size.width > 0.0f && size.height > 0.0f) {
        box->setScale((1.0f + 2 * kBoxOverhang) * w / size.width, (1.0f + 2 * kBoxOverhang) * h / size.height);
    }
    box->setPosition(g_system->originX() - kBoxOverhang * w, g_system->originY() - kBoxOverhang * h);
    box->setOpacity(0);
    box->setGlobalZOrder(kBoxZ);
    layer->addChild(box);
    box->runAction(Sequence::create(FadeTo::create(kFadeSeconds, opacity), CallFunc::create(std::move(darkened))));
    return box;
}

TButton* addAnswerButton(TLayer* layer, Menu* menu, const char* key, int side, std::function<void()> answer) {
    TButton* button = TButton::create(kButtonFrame, key, true, 0.0f, false, false);
    if (!button) return nullptr;
    const float h = g_system->renderHeight();
    button->setAnchorPoint({0.5f, 0.5f});
    button->setScale(buttonScale());
    button->setPosition(g_system->originX() + 0.5f * g_system->renderWidth(), 0.5f * h - button->getContentSize().height);
    layer->setRelativeToVerticalCentre(button, side, kButtonGap);
    button->setCallback([answer = std::move(answer)](Ref*) { answer(); });
    button->setZOrder(kFrontZ);
    menu->addChild(button);
    return button;
}

// Under yes and no, centred, wide enough for a longer answer.
TButton* addThirdButton(Menu* menu, const std::string& key, std::function<void()> answer, TButton* yes) {
    // The wide frame has no pressed picture of its own.
    TButton* button = TButton::create(kWideButtonFrame, key, false, 0.0f, false, false);
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setScale(buttonScale());
    const float answersY = yes ? yes->getPositionY() : 0.5f * g_system->renderHeight();
    const float below = kThirdBelow * buttonScale() * button->getContentSize().height;
    button->setPosition(g_system->originX() + 0.5f * g_system->renderWidth(), answersY - below);
    button->setCallback([answer = std::move(answer)](Ref*) { answer(); });
    button->setZOrder(kFrontZ);
    menu->addChild(button);
    return button;
}

// Wrapped to the screen's width, its last line just above the answers; the question goes above
// its first line.
TLabel* addNote(TLayer* layer, const std::string& key, TLabel* question, const TButton* yes) {
    const float h = g_system->renderHeight();
    const float questionSize = question->getFontSize();
    const bool landscape = g_system->isLandscape();
    TLabel* note = TLabel::createWithTTF(g_text->findString(key), kQuestionFont,
                                         (landscape ? kLandscapeNoteToQuestion : kNoteToQuestion) * questionSize);
    if (!note) return nullptr;
    note->setDimensions((landscape ? kLandscapeNoteWidthShare : kNoteWidthShare) * g_system->renderWidth(), 0.0f);
    note->setAlignment(Label::HAlign::CENTER, Label::VAlign::CENTER);
    note->setAnchorPoint({0.5f, 0.0f});
    const float gap = kNoteGap * questionSize;
    const float answersTop = yes ? yes->getPositionY() + 0.5f * yes->getScaleY() * yes->getContentSize().height : 0.5f * h;
    const float x = g_system->originX() + 0.5f * g_system->renderWidth();
    note->setPosition(x, answersTop + gap);
    note->setGlobalZOrder(kFrontZ);
    layer->addChild(note);
    question->setAnchorPoint({0.5f, 0.0f});
    question->setPosition(x, answersTop + 2.0f * gap + note->getContentSize().height);
    return note;
}

TLabel* addQuestion(TLayer* layer, const std::string& key) {
    const float h = g_system->renderHeight();
    TLabel* title =
        TLabel::createWithTTF(g_text->findString(key), kQuestionFont, ReadableText::atLeastReadable(kQuestionShare * h));
    if (!title) return nullptr;
    // On one line across the screen at most: a longer question (Russian) is drawn smaller.
    const float lineHeight = title->getContentSize().height;
    title->setDimensions(kQuestionWidthShare * g_system->renderWidth(), lineHeight);
    title->setOverflow(Label::Overflow::SHRINK);
    title->setAlignment(Label::HAlign::CENTER, Label::VAlign::CENTER);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(g_system->originX() + 0.5f * g_system->renderWidth(), 0.5f * h + lineHeight);
    title->setGlobalZOrder(kFrontZ);
    layer->addChild(title);
    return title;
}

// On a low screen the answers, hung under the middle, would reach past the bottom edge: the
// whole question then moves up until the lowest answer stands on the screen.
void liftOntoScreen(const ConfirmationParts& parts) {
    float lowest = g_system->originY() + kBottomGap;
    for (const TButton* button : {parts.yes, parts.no, parts.third}) {
        if (!button) continue;
        lowest = std::min(lowest, button->getPositionY() - 0.5f * button->getScaleY() * button->getContentSize().height);
    }
    const float lift = g_system->originY() + kBottomGap - lowest;
    if (lift <= 0.0f) return;
    for (Node* node : std::initializer_list<Node*>{parts.yes, parts.no, parts.third, parts.title, parts.note}) {
        if (node) node->setPositionY(node->getPositionY() + lift);
    }
}

}  // namespace

ConfirmationParts buildConfirmation(TLayer* layer, const std::string& questionKey, const ConfirmationAnswers& answers) {
    ConfirmationParts parts;
    parts.box = addDarkening(layer, answers.noteKey.empty() ? kDarkOpacity : kDarkerOpacity, answers.darkened);
    Menu* menu = Menu::create();
    menu->setPosition(0.0f, 0.0f);
    layer->addChild(menu);
    parts.menu = menu;
    parts.yes = addAnswerButton(layer, menu, "yes", LEFT_OF_CENTRE, answers.yes);
    parts.no = addAnswerButton(layer, menu, "no", RIGHT_OF_CENTRE, answers.no);
    parts.title = addQuestion(layer, questionKey);
    if (!answers.noteKey.empty() && parts.title) parts.note = addNote(layer, answers.noteKey, parts.title, parts.yes);
    if (!answers.thirdKey.empty()) parts.third = addThirdButton(menu, answers.thirdKey, answers.third, parts.yes);
    liftOntoScreen(parts);
    for (TButton* button : {parts.yes, parts.no, parts.third}) {
        if (button) button->bounceIn(kFromRight, 0.0f);
    }
    for (TLabel* text : {parts.title, parts.note}) {
        if (text) text->bounceIn(kFromRight, 0.0f);
    }
    return parts;
}

void closeConfirmation(const ConfirmationParts& parts, std::function<void()> faded) {
    if (parts.box) {
        parts.box->stopAllActions();
        parts.box->runAction(Sequence::create(FadeTo::create(kFadeSeconds, 0), CallFunc::create(std::move(faded))));
    } else {
        faded();
    }
    for (TButton* button : {parts.yes, parts.no, parts.third}) {
        if (button) button->bounceOut(kOutRight, 0.0f);
    }
    for (TLabel* text : {parts.title, parts.note}) {
        if (text) text->bounceOut(kOutRight, 0.0f);
    }
}

void playConfirmationClick() {
    g_audio->playSFX(kClickSound);
}
