// The quit confirmation: yes abandons the puzzle and goes back to the picker, no (or the back
// key) closes the confirmation and play goes on.
#include "screens/levelQuitLayer.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "play/PlayScene.h"
#include "screens/ConfirmationOverlay.h"

levelQuitLayer* g_quitLayer = nullptr;

namespace {

TSprite* box = nullptr;
TButton* yes = nullptr;
TButton* no = nullptr;
TLabel* title = nullptr;

void closeQuitMenu() {
    playConfirmationClick();
    closeConfirmation({box, yes, no, title}, [] {
        if (g_playScene) g_playScene->killSubMenu();
    });
}

}  // namespace

Scene* levelQuitLayer::createScene() {
    Scene* scene = Scene::create();
    levelQuitLayer* layer = createNode<levelQuitLayer>();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    g_quitLayer = layer;
    return scene;
}

levelQuitLayer::~levelQuitLayer() {
    if (g_quitLayer == this) {
        g_quitLayer = nullptr;
        box = nullptr;
        yes = nullptr;
        no = nullptr;
        title = nullptr;
    }
}

bool levelQuitLayer::init() {
    m_active = false;
    ConfirmationAnswers answers;
    answers.darkened = [this] { m_active = true; };
    answers.yes = [this] { quitMenuYesCallback(); };
    answers.no = [this] { quitMenuNoCallback(); };
    const ConfirmationParts parts = buildConfirmation(this, "leavegame", answers);
    box = parts.box;
    yes = parts.yes;
    no = parts.no;
    title = parts.title;
    return true;
}

void levelQuitLayer::quitMenuYesCallback() {
    if (!m_active) return;
    m_active = false;
    playConfirmationClick();
    if (g_playScene) g_playScene->endGame();
}

void levelQuitLayer::quitMenuNoCallback() {
    if (!m_active) return;
    m_active = false;
    closeQuitMenu();
}

void levelQuitLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) quitMenuNoCallback();
}
