// The trophy screen: the title, the grid of 23 trophies (six columns of four rows in
// landscape, four of six in portrait, the short last row centred) with their captions, and the
// way back to the main menu.
#include "screens/TrophyMenu.h"

#include "services/System.h"
#include "platform/scene/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "progress/State.h"
#include "screens/MainMenuReturn.h"
#include "ui/MedalFrames.h"
#include "ui/ReadableText.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFont = "Voruvu.riv";
constexpr float kTitleShare = 0.025f;
constexpr float kTitleWidth = 0.9f;
constexpr float kTitleDrop = 0.05f;
// Screen points kept between the title and the top edge.
constexpr float kTitleEdgeGap = 2.0f;
constexpr int kTitleOutline = 3;
constexpr float kTitleFade = 0.35f;
constexpr float kWonFade = 0.6f;
// A trophy is at most this share of the longer side, of its column step and of its row step,
// so that trophies and captions never run into each other.
constexpr float kTrophyShare = 0.15f;
constexpr float kTrophyColumnShare = 0.8f;
constexpr float kTrophyRowShare = 0.55f;
constexpr float kCaptionShare = 0.09f;
constexpr float kCaptionWidth = 0.9f;
// Left clear between a caption's box and the trophy below it, as a share of the row step.
constexpr float kCaptionGap = 0.04f;
// Kept clear above the back button and below the title, as a share of the height.
constexpr float kBandGap = 0.015f;
const Color4B kBlack{0, 0, 0, 255};

struct Grid {
    int columns;
    int rows;
    float columnStep;  // m
    float rowStep;     // between trophy rows, within the band between title and back button
    float top;         // the band's top edge
    float trophySize;  // shown width of a trophy
};

}  // namespace

Scene* TrophyMenu::createScene() {
    Scene* scene = Scene::create();
    if (TrophyMenu* layer = create()) scene->addChild(layer);
    return scene;
}

TrophyMenu* TrophyMenu::create() {
    return createNode<TrophyMenu>();
}

TrophyMenu::~TrophyMenu() = default;

bool TrophyMenu::init() {
    if (!TLayer::init()) return false;
    render();
    return true;
}

// --- build ------------------------------------------------------------------------------------

void TrophyMenu::render() {
    oneTileBackground(g_state->giveBackdropName());
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });
    addTitle();
    addGrid();
}

void TrophyMenu::addTitle() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const float longer = g_system->isLandscape() ? w : h;
    m_title = TLabel::createWithTTF(g_text->findString("trophies"), kFont, kTitleShare * longer);
    if (!m_title) return;
    m_title->setName("title");
    m_title->setAlignment(Label::HAlign::CENTER);
    m_title->setDimensions(kTitleWidth * w, 0.0f);
    m_title->enableOutline(kBlack, kTitleOutline);
    m_title->setAnchorPoint({0.5f, 0.5f});
    // On a low screen the drop is less than half the title: it then hangs from the top edge.
    const float half = 0.5f * m_title->getContentSize().height;
    m_title->setPosition(w / 2.0f, std::min(h - kTitleDrop * h, h - half - kTitleEdgeGap));
    addChild(m_title);
    m_title->fadeInFromZero(kTitleFade);
}

void TrophyMenu::addGrid() {
    const float w = g_system->renderWidth();
    const float h = g_system->renderHeight();
    const bool landscape = g_system->isLandscape();
    Grid grid{};
    grid.columns = landscape ? 6 : 4;
    grid.rows = landscape ? 4 : 6;
    grid.columnStep = w / static_cast<float>(grid.columns + 1);
    // The rows share the band between the title and the back button, so that neither the
    // first row nor the captions of the last one run into them.
    grid.top = m_title ? m_title->getPositionY() - 0.5f * m_title->getContentSize().height - kBandGap * h
                       : h - kTitleDrop * h - kBandGap * h;
    float bottom = kBandGap * h;
    if (m_backButton) {
        bottom += m_backButton->getPositionY() + 0.5f * m_backButton->getScaleY() * m_backButton->getContentSize().height;
    }
    grid.rowStep = (grid.top - bottom) / static_cast<float>(grid.rows);
    grid.trophySize = std::min({kTrophyShare * (landscape ? w : h), kTrophyColumnShare * grid.columnStep,
                                kTrophyRowShare * grid.rowStep});

    const int fullRows = grid.rows - 1;
    float firstWidth = 0.0f;
    for (int k = 0; k < ACH_COUNT; ++k) {
        const int row = k / grid.columns;  // from 0
        const bool lastRow = row >= fullRows;
        const int column = lastRow ? k - fullRows * grid.columns : k % grid.columns;
        // The short last row sits half a step to the right, centred under the full ones.
        const float x = grid.columnStep * (static_cast<float>(column + 1) + (lastRow ? 0.5f : 0.0f));
        const float y = grid.top - static_cast<float>(row) * grid.rowStep - 0.5f * grid.trophySize;
        const std::string frame = withMedalMarks(frameInLanguage(AchievementNames::s_trophyNames[k]));
        TButton* trophy = TButton::create(frame, "", false, 0.0f, false, false);
        m_trophies[k] = trophy;
        if (!trophy) continue;
        // Every trophy by the first one's width, so that the set reads as one size.
        if (firstWidth <= 0.0f) firstWidth = trophy->getContentSize().width;
        trophy->setScale(grid.trophySize / firstWidth);
        trophy->setAnchorPoint({0.5f, 0.5f});
        trophy->setPosition(x, y);
        trophy->setName(AchievementNames::s_trophyNames[k]);
        m_menu->addChild(trophy);
        if (g_state->m_achievements[k]) {
            trophy->fadeInFromZero(kWonFade);
        } else {
            trophy->setOpacity(kFaintOpacity);
        }
        addCaption(k, grid.columnStep, (1.0f - kCaptionGap) * grid.rowStep - grid.trophySize);
    }
}

void TrophyMenu::addCaption(int trophy, float columnStep, float room) {
    const TButton* icon = m_trophies[trophy];
    const std::string key = "achievement" + std::to_string(trophy + 1);
    Label* caption = TLabel::createWithTTF(g_text->findString(key), kFont, kCaptionShare * columnStep);
    m_captions[trophy] = caption;
    if (!caption) return;
    caption->setName(key);
    caption->setAlignment(Label::HAlign::CENTER, Label::VAlign::TOP);
    // A long caption in a short row is made smaller rather than running into the row below.
    caption->setDimensions(kCaptionWidth * columnStep, std::max(1.0f, room));
    caption->setOverflow(Label::Overflow::SHRINK);
    ReadableText::addRim(caption);
    caption->setAnchorPoint({0.5f, 1.0f});
    const float shownHeight = icon->getScaleY() * icon->getContentSize().height;
    caption->setPosition(icon->getPositionX(), icon->getPositionY() - 0.5f * shownHeight);
    addChild(caption);
}

// --- per frame and leaving ----------------------------------------------------------------------

void TrophyMenu::update(float) {
    updateMousePointer();
    rebuildIfTurned([this] { rebuildForOrientation(); });
}

void TrophyMenu::rebuildForOrientation() {
    std::fill(std::begin(m_trophies), std::end(m_trophies), nullptr);
    std::fill(std::begin(m_captions), std::end(m_captions), nullptr);
    m_title = nullptr;
    render();
}

void TrophyMenu::menuCloseCallback(Ref*) {
    returnToMainMenu(*this, m_leaving);
}

void TrophyMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) menuCloseCallback(nullptr);
}
