// The level end screen: the result recorded when it is made (the rules are play/Result's) and
// saved, then the medal and statistics, the credits counted in, the bonus banner and the four
// buttons that lead on.
#include "screens/EndMenu.h"

#include "services/Audio.h"
#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "play/Creatures.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/PickerMenu.h"
#include "screens/RateMenu.h"
#include "ui/MedalFrames.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cstdio>

// Making the screen settles the result: init() calls oldInit(), which changes the state and writes
// it to disk before render() creates the first node. From then on update() drives everything
// through m_phase, one step a frame: a short wait, the credits ticking up, the bonus banner if one
// was earned, the buttons, the rate prompt, then idle. The count-up is display only, since the
// credits are already in the state and m_creditsToAdd holds just the part not yet shown. A turn of
// the device runs render() again from the stored members and carries on from the phase reached. A
// solution view skips the recording and starts out idle, with m_info left null.
EndMenu* g_levelEndMenu = nullptr;

namespace {

constexpr const char* kFont = "Voruvu.riv";
constexpr const char* kBigButton = "menu-button-big";
constexpr float kTransition = 0.25f;
constexpr float kLabelFade = 1.05f;
constexpr float kFlyIn = 0.6f;
constexpr float kColumnRoom = 1.2f;
// The most of the height the button column may take, on its side and upright.
constexpr float kLandscapeColumnMost = 0.9f;
constexpr float kPortraitColumnMost = 0.55f;
constexpr float kMedalRoom = 0.45f;
// Kept clear between the line of figures and the medal or the screen edge, as a share of the width.
constexpr float kStatisticsMargin = 0.01f;
constexpr float kMedalGap = 0.05f;
constexpr const char* kQuestionNode = "solutionQuestion";
constexpr int kQuestionZ = 100;
// The most of the height a line of the message and of the figures may take in landscape.
constexpr float kMostTextShare = 0.07f;
constexpr float kMostStatShare = 0.05f;
// The completion line keeps this share of the width free at each side.
constexpr float kLineMargin = 0.02f;
const Color4B kFigureColour{44, 250, 240, 255};
// The padlock on a locked replay: this share of the button's height, this far off its end.
constexpr float kPadlockShare = 0.9f;
constexpr float kPadlockGap = 0.1f;

// The order of the values matters as well as their identity: finishCountUp() and
// rebuildForOrientation() compare phases with < and >, so everything before kButtons must stay
// below it and the banner steps must stay together. Two values come from the class constants, 7
// and 9, so the literals around them have to fit in between.
enum Phase : int {
    kStart = 0,
    kWaitCountUp = 1,
    kCountUp = 2,
    kBannerMake = 3,
    kBannerGrow = 4,
    kBannerShrink = 5,
    kBannerHold = 6,
    kButtons = EndMenu::kPhaseButtons,
    kRateCheck = 8,
    kIdle = EndMenu::kPhaseIdle,
    kRateWait = 10,
};

// The bound is kDifficultyCount and not the array's length, so the list must hold at least that
// many keys.
const char* difficultyKey(int d) {
    constexpr const char* keys[] = {"diff_novice", "diff_easy", "diff_medium", "diff_hard", "diff_diff"};
    return d >= 0 && d < kDifficultyCount ? keys[d] : "";
}

// Takes a copy of every figure the screen needs, so that the level can go away while the screen is
// still up.
LevelResult resultOf(const Level& level) {
    LevelResult r;
    r.solutionView = level.m_solutionView || level.m_type == LEVEL_SOLUTION;
    r.difficulty = level.m_difficulty;
    r.moves = level.m_moves;
    r.targetMoves = level.m_targetMoves;
    r.gameTime = static_cast<std::uint32_t>(level.m_gameTime);
    r.creditsEarned = level.m_creditsEarned;
    r.hintsUsed = level.m_hintsUsed;
    // A gem still on its way to the gem spot was paid for when it was tapped.
    r.gemCollected = level.m_gem.collected || level.m_gem.flying;
    r.creaturesFound = level.creaturesFoundMask();
    return r;
}

std::string medalMessage(int medal, bool perfect) {
    switch (medal) {
    case MEDAL_BRONZE: return g_text->findString("medal_bronze");
    case MEDAL_SILVER: return g_text->findString("medal_silver");
    case MEDAL_GOLD: return g_text->findString(perfect ? "medal_perfect" : "medal_gold");
    default: return "";
    }
}

// Gold doubles as the fallback, so a solution view, which has no medal, still gets a bar for its
// moves.
const char* barFrame(int medal) {
    switch (medal) {
    case MEDAL_BRONZE: return "progress_bronze";
    case MEDAL_SILVER: return "progress_silver";
    default: return "progress_gold";
    }
}

bool touchDown(const TLayer& layer) {
    return layer.m_presses[0] != 0;
}

// Cut to 32 bits, the clock wraps after about 49 days. Intervals are therefore taken as unsigned
// differences, which survive the wrap: with a stamp of 4294967196 and a time of 100 the difference
// is still 200 ms.
std::uint32_t now() {
    return static_cast<std::uint32_t>(g_system->getMillis());
}

}  // namespace

Scene* EndMenu::createScene() {
    return createScene(g_level ? resultOf(*g_level) : LevelResult{true});
}

// If the layer can't be made the caller still gets a valid, empty scene, and g_levelEndMenu keeps
// its former value.
Scene* EndMenu::createScene(const LevelResult& result) {
    Scene* scene = Scene::create();
    EndMenu* layer = create(result);
    if (!layer) return scene;
    g_levelEndMenu = layer;
    scene->addChild(layer);
    return scene;
}

EndMenu* EndMenu::create(const LevelResult& result) {
    return createNode<EndMenu>(result);
}

EndMenu::EndMenu(const LevelResult& result) : m_result(result) {}

// The pointer is cleared only while it still names this screen: a newer end screen may have taken
// it over before this one is destroyed, and that one must stay reachable.
EndMenu::~EndMenu() {
    if (g_levelEndMenu == this) g_levelEndMenu = nullptr;
}

// oldInit() has to come before render(), which reads the medal, the record and the credits still
// to show that oldInit() works out.
bool EndMenu::init() {
    g_system->endBannerAds();
    g_megaphone->clean();
    m_landscape = g_system->isLandscape();
    oldInit();
    render(true);
    return true;
}

// --- Recording the result (play/Result.h) ----------------------------------------------------

void EndMenu::oldInit() {
    if (m_result.solutionView) {
        m_phase = kIdle;
        return;
    }
    const RecordedResult recorded = recordResult(*g_state, m_result);
    m_puzzle = recorded.puzzle;
    m_info = &g_state->giveCurrentlyPlayedLevelInfo();
    m_medal = recorded.medal;
    m_perfect = recorded.perfect;
    m_prevMedal = recorded.previousMedal;
    m_prevPerfect = recorded.previousPerfect;
    m_wasCompleted = recorded.wasCompleted;
    m_diffUnlocked = recorded.difficultyUnlocked;
    m_bonusEarned = recorded.bonusEarned;
    m_creditsToAdd = recorded.creditsAdded;
    const int sound = m_medal == MEDAL_GOLD ? 5 : m_medal == MEDAL_SILVER ? 6 : 7;
    g_audio->playSFX(sound, 0.05f, 3);
    m_phase = kStart;
    // One write with everything above in it, the credits found included: they are counted in
    // on screen afterwards, but a player who leaves or loses the app meanwhile keeps them.
    saveProgress();
}

void EndMenu::saveProgress() {
    noticeSaveResult(g_state->writeStateFile());
}

// --- Building the screen --------------------------------------------------------------------

void EndMenu::render(bool first) {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const bool landscape = g_system->isLandscape();
    // Sized by the long side, but held to the height on a wide, low screen, where the figures
    // would otherwise run into one another between the column's slots.
    const float textSize = landscape ? std::min(0.03f * w, kMostTextShare * h) : 0.025f * h;
    const float statSize = landscape ? std::min(0.02f * w, kMostStatShare * h) : 0.02f * h;
    const float columnX = landscape ? 0.65f * w : g_system->originX() + w / 2.0f;
    oneTileBackground(g_state->giveBackdropName());
    addButtonColumn(columnX, first);
    addMedal();
    addStatistics(columnX, textSize, statSize);
    addCompletionLine(columnX, textSize);
    updateCredits();
    m_landscape = landscape;
}

void EndMenu::addButtonColumn(float columnX, bool first) {
    const bool gold = m_medal == MEDAL_GOLD;
    struct Slot {
        const char* key;
        const char* name;  // the node's name, the same in every language
        TButton** field;
        void (EndMenu::*callback)(Ref*);
    };
    const Slot slots[] = {{"replay", "", nullptr, nullptr},
                          {"replay", "", nullptr, nullptr},
                          {"replay", "", nullptr, nullptr},
                          {gold ? "replay" : "tryagain", gold ? "Replay" : "Try Again", &m_replayButton,
                           &EndMenu::replayCallback},
                          {"solution", "Solution", &m_solutionButton, &EndMenu::solutionCallback},
                          {"next", "Next", &m_nextButton, &EndMenu::nextCallback},
                          {"replay", "", nullptr, nullptr}};
    TButton* column[kSlots] = {};
    int index = 0;
    for (const Slot& slot : slots) {
        TButton* button = TButton::create(kBigButton, slot.key, true, 0.0f, false, false);
        if (!button) continue;
        button->setName(slot.field ? slot.name : "slot" + std::to_string(index));
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(columnX, 0.0f);
        if (slot.field) {
            button->setScale(fittedButtonScale(button->getContentSize().height));
            const auto callback = slot.callback;
            button->setCallback([this, callback](Ref* sender) { (this->*callback)(sender); });
            *slot.field = button;
        } else {
            button->setVisible(false);
            button->setEnabled(false);
        }
        m_menu->addChild(button, 0, getRefAndRegisterForCompute());
        column[index] = button;
        ++index;
    }
    if (g_system->isLandscape()) {
        computeRelatives(m_menu, true, columnShare(0.8f, kLandscapeColumnMost), 0.0f, true);
    } else {
        computeRelatives(m_menu, true, columnShare(0.45f, kPortraitColumnMost), 0.15f, true);
    }
    for (int i = 0; i < kSlots; ++i) m_slotY[i] = column[i] ? column[i]->getPositionY() : 0.0f;
    m_backButton = TButton::create("glass-button-puzzle64", "", false, 0.0f, false, false);
    if (m_backButton) {
        m_backButton->setName("back");
        m_backButton->setScale(buttonScale());
        const Size size = m_backButton->getContentSize();
        m_backButton->setAnchorPoint({0.0f, 1.0f});
        m_backButton->setPosition(g_system->originX() + 0.5f * size.width, g_system->renderHeight() - 0.5f * size.height);
        m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });
        m_menu->addChild(m_backButton);
    }
    for (TButton* button : {m_backButton, m_replayButton, m_solutionButton, m_nextButton}) {
        if (!button) continue;
        button->setVisible(!first);
        button->setEnabled(!first);
    }
    if (first) return;
    // A rebuild after the buttons came in shows them as they were.
    if (m_nextButton && !g_state->moreLevelsAvailable()) {
        m_nextButton->setEnabled(false);
        m_nextButton->setOpacity(128);
    }
    if (m_info && m_info->lockout != 0) addPadlockToReplayButton();
}

float EndMenu::fittedButtonScale(float buttonHeight) const {
    // On a squarish screen the width's scale makes the buttons too tall for the column's most
    // room; there they are made smaller, so that the three never overlap.
    const float most = g_system->isLandscape() ? kLandscapeColumnMost : kPortraitColumnMost;
    const float fit = most * g_system->renderHeight() / (kColumnRoom * static_cast<float>(kSlots) * buttonHeight);
    return buttonHeight > 0.0f ? std::min(buttonScale(), fit) : buttonScale();
}

// Returns the share of the screen's height for the column. Example in portrait: buttons 60 high on
// a screen of 1000 need 1.2 * 7 * 60 / 1000 = 0.504, which lies between 0.45 and 0.55 and is used;
// buttons 40 high need 0.336 and get the usual 0.45.
float EndMenu::columnShare(float usual, float most) const {
    // The buttons are sized by the screen's width: where that makes them tall for the height,
    // the seven slots get more room so that the three buttons never touch.
    if (!m_replayButton) return usual;
    const float shown = m_replayButton->getScaleY() * m_replayButton->getContentSize().height;
    const float needed = kColumnRoom * static_cast<float>(kSlots) * shown / g_system->renderHeight();
    return std::clamp(needed, usual, most);
}

void EndMenu::addMedal() {
    const bool landscape = g_system->isLandscape();
    const float w = g_system->renderWidth();
    const float x0 = g_system->originX();
    const std::string frame = medalFrame(m_medal, m_perfect, 256);
    if (frame.empty()) return;
    m_medalSprite = TSprite::create(frame);
    if (!m_medalSprite) return;
    m_medalSprite->setName("medal");
    const Size size = m_medalSprite->getContentSize();
    const float h = g_system->renderHeight();
    const Vec2 at = landscape ? Vec2{x0 + 0.35f * w, h / 2.0f} : Vec2{x0 + w / 2.0f, 0.75f * h};
    // Sized by the width; on a squarer screen the medal is also kept clear of the message
    // below it (portrait) or of the edges (landscape).
    const float halfRoom = landscape ? kMedalRoom * h : at.y - m_slotY[0] - kMedalGap * h;
    const float scale = std::min((landscape ? 0.25f : 0.49f) * w / size.width, 2.0f * halfRoom / size.height);
    m_medalSprite->setScale(scale);
    m_medalSprite->setAnchorPoint({0.5f, 0.5f});
    m_medalSprite->setPosition(at);
    m_medalSprite->setGlobalZOrder(2);
    addChild(m_medalSprite);
    if (!m_spectrumStarted) {
        m_spectrumStarted = true;
        m_spectrum.setup(this, frame, 22, at.x, at.y);
    }
    if (m_wasCompleted && m_prevMedal >= MEDAL_BRONZE && m_prevMedal <= MEDAL_GOLD) {
        m_prevMedalSprite = TSprite::create(medalFrame(m_prevMedal, m_prevPerfect, 256));
        if (m_prevMedalSprite) {
            m_prevMedalSprite->setName("prevMedal");
            const Size small = m_prevMedalSprite->getContentSize();
            m_prevMedalSprite->setScale((landscape ? 0.15f : 0.2f) * w / small.width);
            m_prevMedalSprite->setAnchorPoint({0.5f, 0.0f});
            const float half = 0.5f * m_medalSprite->getScaleX() * size.width;
            m_prevMedalSprite->setPosition(at.x - half, at.y - 0.5f * m_medalSprite->getScaleY() * size.height);
            m_prevMedalSprite->setGlobalZOrder(1);
            m_prevMedalSprite->setOpacity(170);
            addChild(m_prevMedalSprite);
        }
    }
}

float EndMenu::statisticsRoom(float columnX) const {
    const float x0 = g_system->originX();
    const float w = g_system->renderWidth();
    const float right = x0 + w - columnX;
    float left = columnX - x0;
    // On its side the medal stands left of the column.
    if (g_system->isLandscape() && m_medalSprite) left = columnX - m_medalSprite->getBoundingBox().maxX();
    return 2.0f * std::max(0.0f, std::min(left, right) - kStatisticsMargin * w);
}

Node* EndMenu::statLine(const std::vector<std::pair<std::string, bool>>& parts, float size) {
    Node* line = Node::create();
    float x = 0.0f;
    float height = 0.0f;
    for (const auto& [text, figure] : parts) {
        Label* label = Label::createWithTTF(text, kFont, size);
        if (!label) continue;
        if (figure) label->setTextColor(kFigureColour);
        ReadableText::addRim(label);
        label->setAnchorPoint({0.0f, 0.0f});
        label->setPosition(x, 0.0f);
        line->addChild(label);
        x += label->getContentSize().width;
        height = std::max(height, label->getContentSize().height);
    }
    line->setContentSize({x, height});
    return line;
}

EndMenu::StatisticsSpan EndMenu::measureStatistics(float size, float columnX) const {
    const std::string credits = std::to_string(g_state->m_credits);
    const std::string hints = std::to_string(g_state->m_hints);
    const std::string bombs = std::to_string(g_state->numBombs());
    const std::string creditsWord = g_text->findString("ASCII_CREDITS") + " ";
    const std::string& hintsWord = g_text->findString("hints");
    const std::string& bombsWord = g_text->findString("bombs");
    const auto width = [size](const std::vector<std::pair<std::string, bool>>& parts) {
        return statLine(parts, size)->getContentSize().width;
    };
    StatisticsSpan span;
    const float whole = width({{creditsWord + credits + " " + hintsWord + hints + "   " + bombsWord + bombs, false}});
    span.hintsWidth = width({{" " + hintsWord + hints + "   " + bombsWord + bombs, false}});
    span.split = columnX + 0.5f * whole - span.hintsWidth;
    span.lineHeight = statLine({{g_text->findString("moves"), false}}, size)->getContentSize().height;
    // The right-aligned column left of the split, and the hints line right of it, each a gap away.
    const float leftWidth = std::max({width({{g_text->findString("moves"), false}, {std::to_string(m_result.moves), true}}),
                                      width({{g_text->findString("target"), false}, {std::to_string(m_result.targetMoves), true}}),
                                      width({{creditsWord, false}, {credits, true}})});
    const float rightWidth = width({{hintsWord, false}, {hints, true}, {"   " + bombsWord, false}, {bombs, true}});
    const float leftEdge = span.split - 0.4f * span.lineHeight - leftWidth;
    const float rightEdge = span.split + 0.4f * span.lineHeight + rightWidth;
    span.width = 2.0f * std::max(columnX - leftEdge, rightEdge - columnX);
    return span;
}

void EndMenu::addStatistics(float columnX, float textSize, float statSize) {
    if (m_medal != 0) {
        m_message = TLabel::createWithTTF(medalMessage(m_medal, m_perfect), kFont, textSize);
        if (m_message) {
            m_message->setName("message");
            ReadableText::addRim(m_message);
            m_message->setDimensions(0.7f * g_system->renderWidth(), 0.0f);
            m_message->setAlignment(Label::HAlign::CENTER);
            m_message->setAnchorPoint({0.5f, 0.5f});
            m_message->setPosition(columnX, m_slotY[0]);
            addChild(m_message);
            fadeInFromZero(m_message, kLabelFade);
        }
    }
    // The figures are centred as one line would be: the hints part starts at the split point.
    const StatisticsSpan first = measureStatistics(statSize, columnX);
    // The words of a longer language, or a narrow screen, get the figures drawn smaller rather
    // than run into the medal or off the edges.
    if (const float room = statisticsRoom(columnX); first.width > room && first.width > 0.0f) {
        statSize *= room / first.width;
    }
    const StatisticsSpan span = measureStatistics(statSize, columnX);
    const std::string& hintsWord = g_text->findString("hints");
    const std::string& bombsWord = g_text->findString("bombs");
    const std::string hints = std::to_string(g_state->m_hints);
    const std::string bombs = std::to_string(g_state->numBombs());
    const float w2 = span.hintsWidth;
    const float split = span.split;
    const float y1 = m_slotY[0];
    const float g = (m_slotY[2] - y1) / 3.0f;
    m_movesLabel = statLine({{g_text->findString("moves"), false}, {std::to_string(m_result.moves), true}}, statSize);
    const float lineHeight = span.lineHeight;
    const float right = split - 0.4f * lineHeight;
    const float left = split + 0.4f * lineHeight;
    auto place = [this](Node* node, const char* name, Vec2 anchor, Vec2 at) {
        node->setName(name);
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        addChild(node);
        fadeInFromZero(node, kLabelFade);
    };
    place(m_movesLabel, "moves", {1.0f, 0.5f}, {right, y1 + g});
    m_targetLabel = statLine({{g_text->findString("target"), false}, {std::to_string(m_result.targetMoves), true}},
                             statSize);
    place(m_targetLabel, "target", {1.0f, 0.5f}, {right, y1 + 2.0f * g});
    m_hintsLabel = statLine({{hintsWord, false}, {hints, true}, {"   " + bombsWord, false}, {bombs, true}}, statSize);
    place(m_hintsLabel, "hints", {0.0f, 0.5f}, {left, y1 + 3.0f * g});
    // The bars: the player's moves, and the target as long relative to them.
    TSprite* yours = TSprite::create(barFrame(m_medal));
    TSprite* best = TSprite::create("progress_gold");
    if (!yours || !best) return;
    const float barLength = 0.9f * w2;
    const float barHeight = 0.8f * lineHeight;
    yours->setName("yourBar");
    yours->setAnchorPoint({0.0f, 0.5f});
    yours->setPosition(left, y1 + g + 0.1f * lineHeight);
    yours->setScale(barLength / yours->getContentSize().width, barHeight / yours->getContentSize().height);
    addChild(yours);
    const float share = m_result.moves > 0 ? static_cast<float>(m_result.targetMoves) / static_cast<float>(m_result.moves)
                                           : 1.0f;
    best->setName("targetBar");
    best->setAnchorPoint({0.0f, 0.5f});
    best->setPosition(left, y1 + 2.0f * g);
    best->setScale(barLength * share / best->getContentSize().width, barHeight / best->getContentSize().height);
    addChild(best);
    m_creditsAnchor = {right, y1 + 3.0f * g};
    m_statSize = statSize;
}

void EndMenu::addCompletionLine(float columnX, float textSize) {
    const int d = m_result.difficulty;
    const std::string key = difficultyKey(d);
    const std::string text = g_text->findStringWith(
        "completed", {{"name", key.empty() ? std::string() : g_text->findString(key)},
                      {"n", std::to_string(g_state->giveTotalCompletedOfDifficulty(d))}});
    Label* line = Label::createWithTTF(text, kFont, textSize);
    if (!line) return;
    // A narrow screen draws the line smaller rather than cut it at both edges.
    const float w = g_system->renderWidth();
    const float room = 2.0f * std::min(columnX - g_system->originX(), g_system->originX() + w - columnX) -
                       2.0f * kLineMargin * w;
    ReadableText::fitWidth(line, room);
    ReadableText::addRim(line);
    line->setName("completed");
    line->setAnchorPoint({0.5f, 1.0f});
    // Under the last slot, but never below the screen's bottom edge.
    const float lowest = g_system->originY() + line->getContentSize().height + kLineMargin * g_system->renderHeight();
    line->setPosition(columnX, std::max(m_slotY[kSlots - 1], lowest));
    addChild(line);
    fadeInFromZero(line, kLabelFade);
}

void EndMenu::updateCredits() {
    if (m_creditsLabel) removeChild(m_creditsLabel);
    // The credits found are already in the state; the count-up shows them arriving.
    const int shown = g_state->m_credits - m_creditsToAdd;
    m_creditsLabel = statLine({{g_text->findString("ASCII_CREDITS") + " ", false}, {std::to_string(shown), true}},
                              m_statSize);
    m_creditsLabel->setName("credits");
    m_creditsLabel->setAnchorPoint({1.0f, 0.5f});
    m_creditsLabel->setPosition(m_creditsAnchor);
    addChild(m_creditsLabel);
}

void EndMenu::addPadlockToReplayButton() {
    if (!m_replayButton) return;
    m_replayButton->setOpacity(128);
    m_replayButton->setEnabled(false);
    if (m_padlock) return;
    m_padlock = TSprite::create("padlock");
    if (!m_padlock) return;
    m_padlock->setName("padlock");
    // Beside the button's left end, as the difficulty menu shows its locks: on the corner it hung
    // over the figures above the button.
    const Size size = m_replayButton->getContentSize();
    const Size lock = m_padlock->getContentSize();
    if (lock.height <= 0.0f) return;
    const float scale = kPadlockShare * size.height / lock.height;
    m_padlock->setScale(scale);
    m_padlock->setAnchorPoint({1.0f, 0.5f});
    m_padlock->setPosition(-kPadlockGap * size.height, 0.5f * size.height);
    m_replayButton->addChild(m_padlock);
}

// Undoes the disabling that checkRateTime() did before the prompt; until this is called the
// buttons stay dead.
void EndMenu::returnFromRate() {
    m_menu->setEnabled(true);
}

// --- Leaving ----------------------------------------------------------------------------------

void EndMenu::replayCallback(Ref*) {
    // The pointer is fetched first because the pop takes this screen off the stack; after it, the
    // code here uses no member of the screen.
    PlayScene* play = g_playScene;
    Director::instance().popScene();
    if (play) play->startNextLevel(LEVEL_NORMAL);
}

void EndMenu::solutionCallback(Ref*) {
    if (m_askingSolution || m_leaving) return;
    if (g_state->m_skipSolutionQuestion) {
        showSolution();
        return;
    }
    askBeforeSolution();
}

void EndMenu::askBeforeSolution() {
    Scene* question = SolutionQuestionLayer::createScene(
        [this](SolutionQuestionLayer::Answer answer) { answerSolutionQuestion(answer); });
    if (!question) {
        std::printf("level end screen: the question before the solution could not be made\n");
        return;
    }
    Node* holder = Node::create();
    holder->setName(kQuestionNode);
    addChild(holder, kQuestionZ);
    holder->addChild(question);
    m_askingSolution = true;
    m_menu->setEnabled(false);
}

void EndMenu::answerSolutionQuestion(SolutionQuestionLayer::Answer answer) {
    removeChildByName(kQuestionNode, true);
    m_askingSolution = false;
    resetTouches();
    m_menu->setEnabled(true);
    if (answer == SolutionQuestionLayer::Answer::No) return;
    // Kept with the lockout, which the solution view writes to the progress file at once.
    if (answer == SolutionQuestionLayer::Answer::YesDontAsk) g_state->m_skipSolutionQuestion = 1;
    showSolution();
}

void EndMenu::showSolution() {
    addPadlockToReplayButton();
    PlayScene::startSolution();
}

void EndMenu::nextCallback(Ref*) {
    PlayScene* play = g_playScene;
    Director::instance().popScene();
    // The level index must move on before startNextLevel(), or the same puzzle would be started
    // again.
    g_state->incPlayingLevel();
    if (play) play->startNextLevel(LEVEL_NORMAL);
}

void EndMenu::menuCloseCallback(Ref*) {
    leaveToPicker();
}

void EndMenu::leaveToPicker() {
    // A second press in the same frame would pop the picker and the difficulty menu as well.
    if (m_leaving) return;
    m_leaving = true;
    if (m_menu) m_menu->setEnabled(false);
    finishCountUp();
    g_audio->playMusic(0, true, 0.05f);
    g_state->m_inLevel = 0;
    if (g_pickerMenu) g_pickerMenu->refresh();
    Director::instance().popScene();
    PlayScene::popSceneWithTransition(kTransition);
}

// Drops what is left of the count-up. No credits are lost, because the state has held them all
// since oldInit(). Past the count-up there is nothing to settle and no save is made.
void EndMenu::finishCountUp() {
    if (m_phase > kCountUp) return;
    m_creditsToAdd = 0;
    saveProgress();
}

void EndMenu::onKeyReleased(KeyCode key, Event*) {
    // With the question open the back key is its "no".
    if (key == KeyCode::KEY_BACK && !m_askingSolution) leaveToPicker();
}

// --- Each frame -------------------------------------------------------------------------------

void EndMenu::rebuildForOrientation() {
    m_prevMedalSprite = nullptr;
    m_medalSprite = nullptr;
    m_bonusSprite = nullptr;
    m_message = nullptr;
    m_movesLabel = m_targetLabel = m_creditsLabel = m_hintsLabel = nullptr;
    m_nextButton = m_replayButton = m_solutionButton = nullptr;
    m_padlock = nullptr;
    render(m_phase < kButtons);
    m_spectrum.reset();
    if (m_phase >= kBannerMake && m_phase <= kBannerHold) m_phase = kButtons;
    // The new menu comes enabled; while the rate prompt is on its way, or the screen is on its
    // way out, its buttons must stay shut as the old ones were.
    if (m_phase == kRateWait || m_leaving) m_menu->setEnabled(false);
    // The wipe took an open question with it: it is asked again at the new size.
    if (m_askingSolution) {
        m_askingSolution = false;
        askBeforeSolution();
    }
}

void EndMenu::update(float) {
    updateMousePointer();
    rebuildIfTurned([this] { rebuildForOrientation(); });
    g_megaphone->serviceAndRender(this);
    if (m_medalSprite) m_medalSprite->setRotation(m_medalSprite->getRotation() + 0.1f);
    m_spectrum.ServiceAndRender();
    // The latch starts set, so a finger still down from the last move of the puzzle doesn't cut
    // the first wait short; it has to be lifted once before a touch counts as new.
    if (!touchDown(*this)) m_touchLatch = false;
    servicePhase();
}

void EndMenu::servicePhase() {
    switch (m_phase) {
    case kStart:
        m_stamp = now();
        m_phase = kWaitCountUp;
        break;
    case kWaitCountUp: startCountUp(); break;
    case kCountUp: countUpStep(); break;
    case kBannerMake: showBonusBanner(); break;
    case kBannerGrow: growBanner(); break;
    case kBannerShrink: shrinkBanner(); break;
    case kBannerHold: holdBanner(); break;
    case kButtons: showButtons(); break;
    case kRateCheck: checkRateTime(); break;
    case kIdle: idle(); break;
    case kRateWait: waitForRate(); break;
    default: break;
    }
}

// Waits half a second, or until a new touch, before the credits start. Without credits the
// count-up is skipped and the bonus check follows at once.
void EndMenu::startCountUp() {
    const bool newTouch = touchDown(*this) && !m_touchLatch;
    if (now() - m_stamp <= 500 && !newTouch) return;
    m_touchLatch = true;
    if (m_result.creditsEarned < 1) {
        bonusCheck();
        return;
    }
    m_creditsToAdd = m_result.creditsEarned;
    // Set ahead of the clock for a longer pause before the first credit: started at 1000, the
    // stamp is 1200 and the first credit comes after 1400, the later ones a little over 200 ms
    // apart.
    m_stamp = now() + 200;
    m_phase = kCountUp;
    if (m_chimes++ <= 1) g_audio->playSFX(4, 0.1f, 4);
}

void EndMenu::countUpStep() {
    // The stamp may lie ahead of the clock; until it is passed only a touch speeds things up.
    const std::int32_t since = static_cast<std::int32_t>(now() - m_stamp);
    // A held finger passes this test every frame, so one credit is counted per frame instead of
    // one every 200 ms.
    if (since <= 200 && !touchDown(*this)) return;
    m_stamp = now();
    // Tested before the subtraction, so the full figure stands for one more interval before the
    // screen moves on.
    if (m_creditsToAdd == 0) {
        saveProgress();
        bonusCheck();
        return;
    }
    m_creditsToAdd -= 1;
    updateCredits();
    g_audio->playSFX(78, 0.9f, 4);
}

void EndMenu::bonusCheck() {
    m_phase = m_bonusEarned ? kBannerMake : kButtons;
}

void EndMenu::showBonusBanner() {
    m_stamp = now();
    m_bonusSprite = TSprite::create(frameInLanguage(g_system->isLandscape() ? "bonus-earned" : "bonus-earned-2lines"));
    m_phase = kBannerGrow;
    if (!m_bonusSprite) {
        m_phase = kButtons;
        return;
    }
    m_bonusSprite->setName("bonusBanner");
    m_bonusSprite->setScale(0.0f);
    m_bonusSprite->setAnchorPoint({0.5f, 0.5f});
    m_bonusSprite->setPosition(g_system->renderWidth() / 2.0f, 0.75f * g_system->renderHeight());
    m_bonusSprite->setGlobalZOrder(3);
    addChild(m_bonusSprite);
    m_bonusScale = 0.66f * g_system->renderWidth() / m_bonusSprite->getContentSize().width;
}

void EndMenu::growBanner() {
    if (!m_bonusSprite) {
        m_phase = kButtons;
        return;
    }
    m_bonusSprite->setScale(m_bonusSprite->getScaleX() + 0.2f);
    if (m_bonusSprite->getScaleX() >= 1.2f * m_bonusScale) m_phase = kBannerShrink;
}

void EndMenu::shrinkBanner() {
    if (!m_bonusSprite) {
        m_phase = kButtons;
        return;
    }
    m_bonusSprite->setScale(m_bonusSprite->getScaleX() - 0.2f);
    if (m_bonusSprite->getScaleX() <= m_bonusScale) m_phase = kBannerHold;
}

// Any touch ends the hold, including a finger still down from speeding up the credits.
void EndMenu::holdBanner() {
    if (now() - m_stamp <= 2000 && !touchDown(*this)) return;
    if (m_bonusSprite) m_bonusSprite->fadeOut(0.35f);
    m_phase = kButtons;
}

// Runs for a single frame, as it moves the phase on itself. The next button stays visible but
// dimmed when no further level is open, and the replay button is locked while the puzzle is.
void EndMenu::showButtons() {
    const bool lockedOut = m_info && m_info->lockout != 0;
    if (m_backButton) {
        m_backButton->setVisible(true);
        m_backButton->setEnabled(true);
        m_backButton->flyIn(2, kFlyIn, 0.0f);
    }
    if (m_replayButton) {
        m_replayButton->setVisible(true);
        m_replayButton->setEnabled(!lockedOut);
        m_replayButton->flyIn(1, kFlyIn, 0.0f);
    }
    if (m_solutionButton) {
        m_solutionButton->setVisible(true);
        m_solutionButton->setEnabled(true);
        m_solutionButton->flyIn(0, kFlyIn, 0.0f);
    }
    if (m_nextButton) {
        const bool more = g_state->moreLevelsAvailable();
        m_nextButton->setVisible(true);
        m_nextButton->setEnabled(more);
        if (!more) m_nextButton->setOpacity(128);
        m_nextButton->flyIn(1, kFlyIn, 0.0f);
    }
    if (lockedOut) addPadlockToReplayButton();
    m_phase = kRateCheck;
}

void EndMenu::checkRateTime() {
    if (g_state->checkIfRateTime(static_cast<int>(m_result.gameTime))) {
        // The menu is disabled now, two seconds before the prompt appears, so that no button can
        // leave the screen in between.
        m_menu->setEnabled(false);
        m_stamp = now() + 2000;
        m_phase = kRateWait;
        return;
    }
    m_phase = kIdle;
}

// The normal resting phase, entered every frame; clearing the flag keeps the unlock message to a
// single showing.
void EndMenu::idle() {
    if (!m_diffUnlocked) return;
    g_megaphone->rawAlert(g_text->findString("diffunlock"));
    m_diffUnlocked = false;
}

void EndMenu::waitForRate() {
    // The stamp was set two seconds ahead, so the signed difference stays at or below zero until
    // the wait is over.
    if (static_cast<std::int32_t>(now() - m_stamp) <= 0) return;
    // Set before the prompt is pushed, so this screen is idle when it comes back and doesn't push
    // a second one.
    m_phase = kIdle;
    Director::instance().pushScene(TransitionSlideInR::create(kTransition, RateMenu::createScene()));
}
