// The level picker: the journey of puzzle icons for the current difficulty (bonus puzzles
// first), each a miniature of the puzzle's start drawn from its level definition, scrolled by
// the spring; the unlock and lockout rules decide which icons open a puzzle.
#include "screens/PickerMenu.h"

#include "services/System.h"
#include "engine/TackloEngine.h"
#include "platform/app/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "play/PlayScene.h"
#include "progress/State.h"
#include "screens/DiffMenu.h"
#include "screens/HelloWorld.h"
#include "ui/LevelButton.h"
#include "ui/MedalFrames.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/SaveNotice.h"
#include "ui/Spring.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/TSprite.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <cmath>

PickerMenu* g_pickerMenu = nullptr;

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kFont = "Voruvu.riv";
constexpr float kTransition = 0.25f;
constexpr float kRowStep = 1.4f;        // row pitch, in icon units
constexpr float kFirstRow = 1.2f;       // first row below the top edge, in icon units
constexpr float kJourneyTail = 0.9f;    // room after the last row, in icon units
constexpr float kNumberReach = 0.7f;    // from a row's centre to above its icons' numbers, in icon units
constexpr float kBandLines = 2.0f;      // the header's band, in header heights
// Rows that must fit whole above the bottom edge's fade (an icon high) and clear of the back
// button, whatever the screen's shape: sized by the width alone, a square or squarish window
// showed a single row. The lowest of them stands this high, in icon units.
constexpr float kRowsInView = 3.0f;
constexpr float kLowestRowLift = 1.25f;
constexpr std::uint8_t kLockedOpacity = 102;
constexpr float kLockedFactor = 0.4f;
constexpr float kHeaderWidthShare = 0.92f;
constexpr float kMaxFrameSeconds = 1.0f / 15.0f;
constexpr int kFirstPieceCode = 39;
constexpr int kLastPieceCode = 58;
constexpr int kMarkedColour = 99;
const Color4B kHeaderColour{255, 168, 0, 255};
const Color4B kNumberColour{243, 213, 63, 255};

// Piece frame prefixes for the cell codes 39..58.
constexpr const char* kPiecePrefix[] = {"B__", "M__", "H_U", "H_R", "U_U", "U_R", "U_D", "U_L", "L_U", "L_R",
                                        "L_D", "L_L", "C_U", "C_R", "C_D", "C_L", "I_U", "I_R", "I_D", "I_L"};
constexpr const char* kMarkedFrames[] = {"L_U-MAIN", "L_R-MAIN", "L_D-MAIN", "L_L-MAIN"};
// Colour 5 has no suffix of its own.
constexpr const char* kColourSuffix[] = {"-blue", "-green", "-orange", "-pink", "-purple", "", "-turquoise", "-yellow"};

// The previous frame's time, for the spring's step.
std::uint32_t s_lastFrameMillis = 0;

void clickSound() {
    g_system->playSFX(kClick, 0, 1.0f, false);
}

const char* difficultyKey(int d) {
    constexpr const char* keys[] = {"diff_novice", "diff_easy", "diff_medium", "diff_hard", "diff_diff"};
    return d >= 0 && d < kDifficultyCount ? keys[d] : "";
}

// The frame of one icon cell; empty for a cell that is not part of a piece.
std::string cellFrame(const LevelDef& def, int cell, bool bonus) {
    const int code = def.cells[cell];
    if (code < kFirstPieceCode || code > kLastPieceCode) return {};
    const std::string prefix = kPiecePrefix[code - kFirstPieceCode];
    if (def.tacklo[cell]) return prefix + "-tackloX";
    const int colour = def.colours[cell];
    if (colour == kMarkedColour) {
        if (code >= 47 && code <= 50) return std::string(kMarkedFrames[code - 47]) + (bonus ? "8" : "") + "X";
        return prefix + "X";
    }
    if (colour >= 0 && colour <= 7) return prefix + kColourSuffix[colour] + "X";
    return prefix + "X";
}

}  // namespace

Scene* PickerMenu::createScene() {
    Scene* scene = Scene::create();
    PickerMenu* layer = create();
    if (!layer) return scene;
    scene->addChild(layer);
    g_pickerMenu = layer;
    return scene;
}

PickerMenu* PickerMenu::create() {
    return createNode<PickerMenu>();
}

PickerMenu::PickerMenu() : m_spring(std::make_unique<Spring>()) {}

PickerMenu::~PickerMenu() {
    if (m_menu) m_menu->removeAllChildren();
    forgetIcons();
    if (g_pickerMenu == this) g_pickerMenu = nullptr;
}

bool PickerMenu::init() {
    m_spring->setLayer(this);
    s_lastFrameMillis = static_cast<std::uint32_t>(g_system->getMillis());
    render();
    return true;
}

void PickerMenu::render() {
    m_landscape = g_system->isLandscape();
    oneTileBackground(g_state->giveBackdropName());
    addBack();
    addHeader();
    buildJourney();
    m_stateCounter = g_state->m_resumeCount;
}

void PickerMenu::addBack() {
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });
}

std::string PickerMenu::buildHeaderText() const {
    const int d = g_state->m_curDifficulty;
    const std::string key = difficultyKey(d);
    const std::string name = key.empty() ? std::string() : g_text->findString(key);
    return g_text->findStringWith("completed",
                                  {{"name", name}, {"n", std::to_string(g_state->giveTotalCompletedOfDifficulty(d))}});
}

void PickerMenu::addHeader() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float x0 = g_system->originX();
    m_header = TLabel::createWithTTF(buildHeaderText(), kFont, ReadableText::atLeastReadable(0.03f * h));
    if (!m_header) return;
    m_header->setName("header");
    const float labelHeight = m_header->getContentSize().height;
    // On a tall phone the size follows the height, and the text would run into the edges.
    m_header->setDimensions(kHeaderWidthShare * w, labelHeight);
    m_header->setOverflow(Label::Overflow::SHRINK);
    m_header->setAlignment(Label::HAlign::CENTER, Label::VAlign::CENTER);
    m_header->setAnchorPoint({0.5f, 1.0f});
    m_header->setPosition(x0 + w / 2.0f, h - 0.6f * labelHeight);
    m_header->setTextColor(kHeaderColour);
    m_header->setGlobalZOrder(1);
    if (TSprite* band = TSprite::create("black_square")) {
        band->setName("band");
        const Size size = band->getContentSize();
        band->setAnchorPoint({0.0f, 1.0f});
        band->setPosition(x0, h);
        band->setScale(1.1f * w / size.width, kBandLines * labelHeight / size.height);
        band->setOpacity(200);
        band->setGlobalZOrder(1);
        addChild(band);
    }
    addChild(m_header);
}

void PickerMenu::buildJourney() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    // No more bonus slots exist than the catalogue holds, whatever the file says.
    const int bonusIcons = std::clamp(g_state->bonusLevelsAvailable(), 0, kMaxBonusIcons);
    if (TSprite* tile = TSprite::create("L_U-MAINX")) m_tileWidth = tile->getContentSize().width;
    m_columns = m_landscape ? 4 : 2;
    const float byHeight = h / (kFirstRow + (kRowsInView - 1.0f) * kRowStep + kLowestRowLift);
    m_unit = std::min(w * (m_landscape ? 0.125f : 0.3f), byHeight);
    m_column = 0;
    // The first row's numbers stand clear under the header's band, also where the icons are
    // small for the height (a narrow screen); the journey grows by what that moves it down.
    const float band = m_header ? kBandLines * m_header->getContentSize().height : 0.0f;
    m_rowY = std::min(h - kFirstRow * m_unit, h - band - kNumberReach * m_unit);
    m_currentRow = 0;
    m_row = 0;
    float length = h - kFirstRow * m_unit - m_rowY;
    for (int i = 1; i <= bonusIcons; ++i) {
        doButton(true, i);
        // Bonus rows hold two, in landscape too.
        if (++m_column == 2) {
            startNewRow();
            length += kRowStep * m_unit;
        }
    }
    if (m_column != 0) {
        startNewRow();
        length += kRowStep * m_unit;
    }
    for (int i = 1; i <= kRegularIcons; ++i) {
        doButton(false, i);
        if (++m_column == m_columns) {
            startNewRow();
            length += kRowStep * m_unit;
        }
    }
    placeSpring(length);
}

void PickerMenu::startNewRow() {
    m_column = 0;
    m_rowY -= kRowStep * m_unit;
    m_row += 1;
}

void PickerMenu::placeSpring(float journeyLength) {
    const float h = g_system->renderHeight();
    const float extent = journeyLength + kJourneyTail * m_unit;
    m_spring->m_extent = extent;
    float p = -kRowStep * m_unit * static_cast<float>(m_currentRow);
    if (std::fabs(p) > std::fabs(h - extent)) p = h - extent;
    m_spring->m_position = p;
    updateJourney();
}

void PickerMenu::doButton(bool bonus, int number) {
    const int d = g_state->m_curDifficulty;
    int puzzle = 0;
    double rating = 0.0;
    if (!TBengine.Px_SetPuzzle(d + 1, number, kRegularIcons, kMaxBonusIcons, bonus ? 1 : 0, puzzle, rating)) return;
    if (puzzle <= 0 || puzzle > kLevelPuzzleCount) return;
    const bool glow = bonus == g_state->getPickerWasBonusLevel() && number == g_state->getPlayingLevel() + 1;
    RenderTexture* picture = makeIconPicture(puzzle);
    LevelButton* icon = LevelButton::create(picture);
    if (!icon) return;
    m_pictures.push_back({picture, puzzle, glow, bonus, false});
    if (glow) {
        m_glowButton = icon;
        m_currentRow = m_row;
    }
    const float x0 = g_system->originX();
    float x = 0.0f;
    if (m_landscape) {
        x = x0 + (g_system->renderWidth() / 5.0f) * static_cast<float>(m_column + 1);
    } else {
        x = x0 + g_system->renderWidth() / 2.0f + (m_column == 0 ? -0.6f : 0.6f) * m_unit;
    }
    icon->setPositionX(x);
    icon->setInitialY(m_rowY);
    icon->updateY(m_spring->m_position);
    icon->m_number = number - 1;
    icon->m_bonus = bonus;
    icon->setName((bonus ? "bonus" : "level") + std::to_string(number));
    icon->setCallback([this](Ref* sender) { playCallback(sender); });
    m_menu->addChild(icon);
    m_buttons.push_back(icon);
    addNumberLabel(icon, number);
    applyLock(icon, bonus, number, puzzle);
    addMedal(icon, puzzle);
}

void PickerMenu::addNumberLabel(LevelButton* icon, int number) {
    const float iconHeight = icon->getContentSize().height;
    const float s = 0.2f * iconHeight;
    Label* label = Label::createWithTTF(std::to_string(number), kFont, s);
    if (!label) return;
    label->setName("number");
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(-0.5f * s, iconHeight);
    label->setTextColor(kNumberColour);
    ReadableText::addRim(label);
    icon->addChild(label);
}

void PickerMenu::applyLock(LevelButton* icon, bool bonus, int number, int puzzle) {
    const LevelInfo& info = g_state->giveLevelInfo(puzzle);
    const int d = g_state->m_curDifficulty;
    const int unlocked = bonus ? g_state->bonusLevelsAvailable() : g_state->m_allowedLevels[d];
    if (info.lockout != 0) {
        icon->m_available = false;
        icon->setCallback([this](Ref* sender) { solutionLockedCallback(sender); });
        addPadlock(icon);
    } else if (unlocked >= number) {
        icon->m_available = true;
        if (!bonus) return;
        if (TSprite* badge = TSprite::create(frameInLanguage("bonus"))) {
            badge->setAnchorPoint({0.5f, 0.5f});
            badge->setPosition(0.0f, icon->getContentSize().height / 2.0f);
            badge->setScale(0.65f * m_unit / badge->getContentSize().width);
            badge->setRotation(335.0f);
            icon->addChild(badge);
        }
    } else {
        icon->m_available = false;
        icon->setCallback([this](Ref* sender) { lockedCallback(sender); });
        addPadlock(icon);
    }
}

void PickerMenu::addPadlock(LevelButton* icon) {
    TSprite* padlock = TSprite::create("padlock");
    if (!padlock) return;
    padlock->setName("padlock");
    padlock->setAnchorPoint({0.5f, 0.5f});
    padlock->setPosition(0.0f, icon->getContentSize().height / 2.0f);
    padlock->setScale(0.5f * m_unit / padlock->getContentSize().width);
    icon->addChild(padlock);
}

void PickerMenu::addMedal(LevelButton* icon, int puzzle) {
    const LevelInfo& info = g_state->giveLevelInfo(puzzle);
    if (!info.completed) return;
    const std::string frame = medalFrame(info.medal, info.perfect != 0, 64);
    if (frame.empty()) return;
    TSprite* medal = TSprite::create(frame);
    if (!medal) return;
    const Size size = icon->getContentSize();
    medal->setAnchorPoint({0.5f, 0.5f});
    medal->setPosition(size.width / 2.0f, size.height);
    medal->setScale(0.5f * m_unit / medal->getContentSize().width);
    icon->addChild(medal);
}

// The icon's size, from the board's size in cells: one cell is a unit over the board's height.
RenderTexture* PickerMenu::makeIconPicture(int puzzle) const {
    const LevelDef& def = g_state->giveLevelDef(puzzle);
    // A definition out of range (a damaged asset) still gets a plain icon.
    const int w = std::clamp(def.width, 1, kLevelDefStride);
    const int h = std::clamp(def.height, 1, 7);
    const float c = m_unit / static_cast<float>(h);
    return RenderTexture::create(static_cast<int>(c * static_cast<float>(w)), static_cast<int>(c * static_cast<float>(h)));
}

void PickerMenu::renderLevelIcon(RenderTexture* picture, int puzzle, bool glow, bool bonus) {
    const LevelDef& def = g_state->giveLevelDef(puzzle);
    const int w = std::clamp(def.width, 1, kLevelDefStride);
    const int h = std::clamp(def.height, 1, 7);
    const float c = m_unit / static_cast<float>(h);
    picture->beginWithClear(0, 0, 0, 0);
    if (TSprite* back = TSprite::create(glow ? "new-level-button-glow" : "new-level-button")) {
        const Size size = back->getContentSize();
        back->setAnchorPoint({0.0f, 0.0f});
        back->setScale(c * static_cast<float>(w) / size.width, c * static_cast<float>(h) / size.height);
        back->visit();
    }
    const float cellScale = (c + 2.0f) / m_tileWidth;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const std::string frame = cellFrame(def, row * kLevelDefStride + column, bonus);
            if (frame.empty()) continue;
            TSprite* cell = TSprite::create(frame);
            if (!cell) continue;
            cell->setAnchorPoint({0.0f, 0.0f});
            cell->setPosition(c * static_cast<float>(column), c * static_cast<float>(h - 1 - row));
            cell->setScale(cellScale);
            cell->visit();
        }
    }
    picture->end();
}

void PickerMenu::drawIconsNearTheScreen() {
    const float top = g_system->renderHeight();
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        IconPicture& picture = m_pictures[i];
        if (picture.drawn) continue;
        // A row's height of look-ahead either way, so that a scroll never shows an undrawn icon.
        const float reach = kRowStep * m_unit;
        const float y = m_buttons[i]->getPositionY();
        if (y < -reach || y > top + reach) continue;
        renderLevelIcon(picture.texture.get(), picture.puzzle, picture.glow, picture.bonus);
        picture.drawn = true;
    }
}

void PickerMenu::forgetIcons() {
    m_buttons.clear();
    m_pictures.clear();
    m_glowButton = nullptr;
}

void PickerMenu::updateJourney() {
    const float p = m_spring->m_position;
    for (LevelButton* icon : m_buttons) {
        const float y = icon->m_initialY - p;
        icon->setPositionY(y);
        const float shown = icon->getScaleY() * icon->getContentSize().height;
        const int full = icon->m_available ? 255 : kLockedOpacity;
        if (y < shown) {
            const float f = std::min(100.0f, 2.0f * (1.1f * shown - y));
            const int opacity = static_cast<int>(static_cast<float>(full) * (100.0f - f) / 100.0f);
            icon->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
            icon->m_opacityFactor = static_cast<float>(opacity) / 255.0f;
            icon->setEnabled(opacity > 0);
        } else {
            icon->setOpacity(static_cast<std::uint8_t>(full));
            icon->m_opacityFactor = icon->m_available ? 1.0f : kLockedFactor;
            icon->setEnabled(true);
        }
    }
    drawIconsNearTheScreen();
}

void PickerMenu::refresh() {
    m_menu->removeAllChildren();
    m_backButton = nullptr;
    m_spring->m_position = 0.0f;
    forgetIcons();
    buildJourney();
    if (m_header) m_header->setString(buildHeaderText());
    addBack();
}

bool PickerMenu::ignoreIconTap() const {
    // A tap that ends a drag or a coast must not start a puzzle.
    return m_spring->springBusy();
}

void PickerMenu::playCallback(Ref* sender) {
    if (ignoreIconTap()) return;
    const LevelButton* icon = static_cast<LevelButton*>(sender);
    clickSound();
    g_megaphone->clean();
    g_state->setPlayingLevel(icon->m_number, icon->m_bonus);
    noticeSaveResult(g_state->writeStateFile());
    if (g_startMenu) g_startMenu->resetDemoLevel();
    PlayScene::startGame(LEVEL_NORMAL);
}

void PickerMenu::lockedCallback(Ref*) {
    if (ignoreIconTap()) return;
    clickSound();
    g_megaphone->infoAlert(11, false);
}

void PickerMenu::solutionLockedCallback(Ref*) {
    if (ignoreIconTap()) return;
    clickSound();
    g_megaphone->infoAlert(20, false);
}

void PickerMenu::menuCloseCallback(Ref*) {
    // A second press in the same frame would pop the difficulty menu as well.
    if (m_leaving) return;
    m_leaving = true;
    if (m_menu) m_menu->setEnabled(false);
    clickSound();
    if (g_diffMenu) g_diffMenu->computeLocked();
    Director::instance().popSceneWithTransition<TransitionSlideInL>(kTransition);
}

void PickerMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) menuCloseCallback(nullptr);
}

void PickerMenu::scrollBy(float points) {
    if (m_spring->springBusy()) return;
    const float lowest = std::min(0.0f, g_system->renderHeight() - m_spring->m_extent);
    m_spring->m_position = std::clamp(m_spring->m_position + points, lowest, 0.0f);
    updateJourney();
}

void PickerMenu::onScroll(float notches) {
    // A notch is a third of a row, as a desktop list scrolls a few lines per notch.
    scrollBy(notches * kRowStep * m_unit / 3.0f);
}

void PickerMenu::keepInView(MenuItem* item) {
    const auto* icon = dynamic_cast<LevelButton*>(item);
    if (!icon) return;
    const float h = g_system->renderHeight();
    const float shown = icon->getScaleY() * icon->getContentSize().height;
    const float y = icon->getPositionY();
    // Clear of the fade at the bottom by more than a row, and of the header at the top.
    const float lowest = 2.5f * shown;
    const float highest = h - 1.5f * shown;
    if (y < lowest) scrollBy(y - lowest);
    else if (y > highest) scrollBy(y - highest);
}

void PickerMenu::rebuildForOrientation() {
    g_system->m_screenChanged = false;
    wipe();
    forgetIcons();
    m_header = nullptr;
    addMenu();
    render();
}

void PickerMenu::update(float) {
    updateMousePointer();
    const bool relabel = takeLanguageChange();
    if (takeShapeChange() || relabel) rebuildForOrientation();
    if (g_state->m_resumeCount != m_stateCounter) {
        m_stateCounter = g_state->m_resumeCount;
        refresh();
    }
    const std::uint32_t now = static_cast<std::uint32_t>(g_system->getMillis());
    const float dt = std::min(static_cast<float>(now - s_lastFrameMillis) / 1000.0f, kMaxFrameSeconds);
    s_lastFrameMillis = now;
    m_spring->serviceSpring(dt);
    if (m_spring->springBusy()) updateJourney();
    g_megaphone->serviceAndRender(this);
    pulseGlow();
}

void PickerMenu::pulseGlow() {
    m_glow += m_glowStep;
    float g = m_glow;
    if (g > 0.8f) {
        g = 0.8f;
        m_glow = g;
        m_glowStep = -0.01f;
    } else if (g < 0.6f) {
        g = 0.6f;
        m_glow = g;
        m_glowStep = 0.01f;
    }
    // The picture pulses and the number on it stays solid, so that it reads at every step.
    Node* picture = g_pickerMenu && m_glowButton ? m_glowButton->getNormalImage() : nullptr;
    if (picture) picture->setOpacity(static_cast<std::uint8_t>(g * 255.0f));
}
