// The tutorial screen: the instruction and the step counter over a live tutorial board, the
// steps from one puzzle to the next with their tips, and the ways out, each of which takes the
// board's Level down with the screen.
#include "screens/TutorialMenu.h"

#include "services/Audio.h"
#include "services/System.h"
#include "platform/app/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Scene.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "screens/HelloWorld.h"
#include "ui/Megaphone.h"
#include "ui/ReadableText.h"
#include "ui/SaveNotice.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr const char* kClick = "ping2_50.mp3";
constexpr const char* kFont = "Voruvu.riv";
constexpr float kTextShare = 0.03f;
constexpr float kTextWidth = 0.9f;
// Left clear above the instruction: a share of the height, so that it never hugs the top edge.
constexpr float kTextTopShare = 0.02f;
constexpr float kTextTopGap = 10.0f;
constexpr int kSolvedSound = 7;
constexpr float kSolvedVolume = 0.1f;
constexpr int kSolvedChannel = 4;
// Between the back button and the counter beside it, as a share of the button's width.
constexpr float kCounterGap = 0.15f;
// Screen points kept between the counter and the top of the back button under it.
constexpr float kCounterLift = 4.0f;
const Color4B kTextColour{243, 213, 63, 255};

float textTop() {
    return g_system->renderHeight() - std::max(kTextTopGap, kTextTopShare * g_system->renderHeight());
}

float textSize() {
    return kTextShare * g_system->renderHeight();
}

TLabel* makeText(const std::string& text) {
    TLabel* label = TLabel::createWithTTF(text, kFont, textSize());
    if (!label) return nullptr;
    label->setAlignment(Label::HAlign::CENTER);
    label->setTextColor(kTextColour);
    ReadableText::addRim(label);
    return label;
}

std::uint32_t now() {
    return static_cast<std::uint32_t>(g_system->getMillis());
}

}  // namespace

Scene* TutorialMenu::createScene() {
    Scene* scene = Scene::create();
    if (TutorialMenu* layer = create()) scene->addChild(layer);
    return scene;
}

TutorialMenu* TutorialMenu::create() {
    return createNode<TutorialMenu>();
}

TutorialMenu::~TutorialMenu() {
    // The board node is still a child here; a Level left behind would later be deleted by
    // someone else, working on the freed node.
    deleteLevel();
}

bool TutorialMenu::init() {
    m_puzzle = 0;
    m_showingTip = false;
    m_step = 1;
    m_textIndex = 0;
    m_tipTime = now();
    if (!TLayer::init()) return false;
    render();
    return true;
}

// --- build ------------------------------------------------------------------------------------

void TutorialMenu::render() {
    oneTileBackground(g_state->giveBackdropName());
    addBackButton();
    if (m_backButton) m_backButton->setCallback([this](Ref* sender) { menuCloseCallback(sender); });
    addInstruction();
    addStepCounter();
    startPuzzle();
    fitInstruction();
    placeStepCounter();
    // Turned during a tip: the next puzzle waits hidden, and the tip stays in the middle; so do
    // the closing words.
    if (m_showingTip || m_puzzle >= kPuzzleCount) {
        if (m_boardNode) m_boardNode->setVisible(false);
        showInstruction(g_system->renderHeight() / 2.0f);
    }
}

void TutorialMenu::addInstruction() {
    m_text = makeText("");
    if (!m_text) return;
    m_text->setName("instruction");
    m_text->setDimensions(kTextWidth * g_system->renderWidth(), 0.0f);
    addChild(m_text);
    showInstruction(textTop());
}

void TutorialMenu::addStepCounter() {
    m_stepLabel = makeText("");
    if (!m_stepLabel) return;
    m_stepLabel->setName("step");
    m_stepLabel->setAnchorPoint({0.5f, 0.5f});
    addChild(m_stepLabel);
    refreshStepLabel();
}

// Above the back button, by its height; but where the board comes down that far (a wide
// screen gives the board nearly all the height) beside the back button instead, clear of it.
void TutorialMenu::placeStepCounter() {
    if (!m_stepLabel) return;
    float x = g_system->originX() + g_system->renderWidth() / 2.0f;
    float y = 0.0f;
    if (m_backButton) {
        const float backWidth = m_backButton->getScaleX() * m_backButton->getContentSize().width;
        const float backHeight = m_backButton->getScaleY() * m_backButton->getContentSize().height;
        const Size label = m_stepLabel->getContentSize();
        // Where the text is tall for the button (a narrow screen has small buttons), it still
        // clears the button's top.
        y = m_backButton->getPositionY() + std::max(backHeight, 0.5f * backHeight + 0.5f * label.height + kCounterLift);
        if (g_level && g_level->m_layer == this) {
            const float boardBottom = g_level->m_boardTop - static_cast<float>(g_level->m_rows) * g_level->m_cellSize;
            if (y + 0.5f * label.height > boardBottom) {
                y = m_backButton->getPositionY();
                x = m_backButton->getPositionX() + 0.5f * backWidth + 0.5f * label.width + kCounterGap * backWidth;
            }
        }
    }
    m_stepLabel->setPosition(x, y);
}

// The instruction of m_textIndex, hanging from the top of the screen, or centred on y = H/2
// while a tip fills the screen.
void TutorialMenu::showInstruction(float y) {
    if (!m_text) return;
    m_text->setString(g_text->findString("tutorial" + std::to_string(m_textIndex)));
    const bool centred = y < textTop();
    m_text->setAnchorPoint({0.5f, centred ? 0.5f : 1.0f});
    m_text->setPosition(g_system->originX() + g_system->renderWidth() / 2.0f, y);
    fitInstruction();
}

// An instruction hanging from the top keeps above the board: a longer one (Russian runs a
// third longer than English) is drawn smaller in the room there rather than over the pieces.
void TutorialMenu::fitInstruction() {
    if (!m_text) return;
    const bool hanging = m_text->getAnchorPoint().y > 0.5f;
    float room = 0.0f;
    if (hanging && g_level && g_level->m_layer == this) {
        room = std::max(1.0f, m_text->getPositionY() - g_level->m_boardTop);
    }
    m_text->setDimensions(kTextWidth * g_system->renderWidth(), room);
    m_text->setOverflow(room > 0.0f ? Label::Overflow::SHRINK : Label::Overflow::NONE);
}

void TutorialMenu::refreshStepLabel() {
    if (m_stepLabel) m_stepLabel->setString(std::to_string(m_step) + "/" + std::to_string(kPuzzleCount));
}

// The current tutorial puzzle on a new board node, unless all of them are done.
void TutorialMenu::startPuzzle() {
    deleteLevel();
    if (m_puzzle >= kPuzzleCount) return;
    m_boardNode = Node::create();
    m_boardNode->setName("tutorialBoard");
    addChild(m_boardNode);
    g_level = new (std::nothrow) Level(this, m_boardNode, 0, m_puzzle, false, LEVEL_TUTORIAL);
}

// Deletes the board's Level while its node still exists, then the emptied node.
void TutorialMenu::deleteLevel() {
    if (g_level && g_level->m_layer == this) {
        delete g_level;
        g_level = nullptr;
    }
    if (m_boardNode) {
        removeChild(m_boardNode);
        m_boardNode = nullptr;
    }
}

// --- per frame ----------------------------------------------------------------------------------

void TutorialMenu::update(float) {
    updateMousePointer();
    if (m_leaving) return;
    if (takeShapeChange()) rebuildForOrientation();
    if (!touchDown()) m_fingerUpSinceTip = true;
    g_megaphone->serviceAndRender(this);
    const int shownStep = m_step;
    if (m_showingTip) {
        serviceTip();
    } else if (m_puzzle < kPuzzleCount) {
        playPuzzle();
    }
    if (m_puzzle >= kPuzzleCount && !m_showingTip) {
        serviceLastTip();
        if (m_leaving) return;
    }
    if (g_level && g_level->m_layer == this) g_level->renderLevel();
    if (m_step != shownStep) refreshStepLabel();
}

void TutorialMenu::rebuildForOrientation() {
    g_system->m_screenChanged = false;
    // Before the wipe: the Level's destructor removes its sprites from the board node.
    deleteLevel();
    wipe();
    addMenu();
    m_text = nullptr;
    m_stepLabel = nullptr;
    render();
    m_landscape = g_system->isLandscape();
}

// A tip ends after its time or on a touch made while it shows: a finger still down from the
// step before must not sweep it away unread.
bool TutorialMenu::tipDismissed() const {
    return now() - m_tipTime > kTipMillis || (touchDown() && m_fingerUpSinceTip);
}

void TutorialMenu::serviceTip() {
    if (!tipDismissed()) return;
    m_showingTip = false;
    if (m_boardNode) m_boardNode->setVisible(true);
    // After the last puzzle there is no further one to count.
    if (m_step < kPuzzleCount) ++m_step;
    ++m_textIndex;
    // The closing words have no board under them: they stay in the middle, clear of the trophy's
    // message box at the top.
    const bool closing = m_puzzle >= kPuzzleCount;
    showInstruction(closing ? g_system->renderHeight() / 2.0f : textTop());
    // The closing words get their own time and their own touch.
    m_tipTime = now();
    m_fingerUpSinceTip = !touchDown();
}

void TutorialMenu::playPuzzle() {
    if (!g_level || g_level->m_layer != this) return;
    if (g_level->playLevel() == 1) puzzleSolved();
}

void TutorialMenu::puzzleSolved() {
    g_audio->playSFX(kSolvedSound, kSolvedVolume, kSolvedChannel);
    deleteLevel();
    ++m_puzzle;
    if (m_puzzle >= kPuzzleCount) {
        g_state->RegisterAchievement(ACH_TUTORIAL, 100);
        // The trophy must outlive this run even if the app is closed on the last tip.
        noticeSaveResult(g_state->writeStateFile());
    } else {
        startPuzzle();
        placeStepCounter();
    }
    if (m_puzzle >= kFirstTipAfter) {
        m_showingTip = true;
        m_fingerUpSinceTip = !touchDown();
        if (m_boardNode) m_boardNode->setVisible(false);
    } else {
        ++m_step;
    }
    m_tipTime = now();
    ++m_textIndex;
    showInstruction(m_showingTip ? g_system->renderHeight() / 2.0f : textTop());
}

void TutorialMenu::serviceLastTip() {
    if (tipDismissed()) leave();
}

// --- leaving ------------------------------------------------------------------------------------

void TutorialMenu::menuCloseCallback(Ref*) {
    leave();
}

void TutorialMenu::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) leave();
}

void TutorialMenu::leave() {
    if (m_leaving) return;
    // A second press in the same frame would pop the main menu as well.
    m_leaving = true;
    m_menu->setEnabled(false);
    deleteLevel();
    g_system->playSFX(kClick, 0, 1.0f, false);
    if (g_startMenu) {
        g_startMenu->returnReset();
        // The tutorial's puzzles replaced the demo in the one puzzle engine.
        g_startMenu->resetDemoLevel();
    }
    Director::instance().popScene();
}
