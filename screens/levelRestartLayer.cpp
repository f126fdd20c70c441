// The restart confirmation: yes starts the puzzle again once the confirmation has gone, no (or
// the back key) closes it and play goes on.
#include "screens/levelRestartLayer.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "play/Level.h"
#include "play/PlayScene.h"
#include "screens/ConfirmationOverlay.h"

levelRestartLayer* g_restartLayer = nullptr;

namespace {

TSprite* r_box = nullptr;
TButton* r_yes = nullptr;
TButton* r_no = nullptr;
TLabel* r_title = nullptr;

void closeRestartMenu(std::function<void()> faded) {
    playConfirmationClick();
    closeConfirmation({r_box, r_yes, r_no, r_title}, std::move(faded));
}

}  // namespace

Scene* levelRestartLayer::createScene() {
    Scene* scene = Scene::create();
    levelRestartLayer* layer = createNode<levelRestartLayer>();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    g_restartLayer = layer;
    return scene;
}

levelRestartLayer::~levelRestartLayer() {
    if (g_restartLayer == this) {
        g_restartLayer = nullptr;
        r_box = nullptr;
        r_yes = nullptr;
        r_no = nullptr;
        r_title = nullptr;
    }
}

bool levelRestartLayer::init() {
    m_active = false;
    ConfirmationAnswers answers;
    answers.darkened = [this] { m_active = true; };
    answers.yes = [this] { restartMenuYesCallback(); };
    answers.no = [this] { restartMenuNoCallback(); };
    const ConfirmationParts parts = buildConfirmation(this, "restartgame", answers);
    r_box = parts.box;
    r_yes = parts.yes;
    r_no = parts.no;
    r_title = parts.title;
    return true;
}

void levelRestartLayer::restartMenuYesCallback() {
    if (!m_active) return;
    m_active = false;
    closeRestartMenu([] {
        if (g_playScene) g_playScene->killSubMenu();
        if (g_level) g_level->startReset();
    });
}

void levelRestartLayer::restartMenuNoCallback() {
    if (!m_active) return;
    m_active = false;
    closeRestartMenu([] {
        if (g_playScene) g_playScene->killSubMenu();
    });
}

void levelRestartLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) restartMenuNoCallback();
}
