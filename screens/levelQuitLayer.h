// The confirmation over a darkened play screen that asks whether to leave the puzzle. Answers
// count only once the darkening has finished and until the first answer.
#pragma once

#include "screens/ConfirmationOverlay.h"
#include "ui/TLayer.h"

class Scene;

class levelQuitLayer : public TLayer {
public:
    // A scene holding a new confirmation; sets g_quitLayer. Null when it cannot be built.
    [[nodiscard]] static Scene* createScene();

    void quitMenuYesCallback();
    void quitMenuNoCallback();

    ~levelQuitLayer() override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // Tab and the arrows move over the answers, and Enter (a gamepad's A) gives one.
    [[nodiscard]] Menu* keyMenu() const override { return m_parts.menu; }

    bool m_active = false;

private:
    ConfirmationParts m_parts;  // the darkening, answers and question, to send away on an answer
};

// The open quit confirmation, or null.
extern levelQuitLayer* g_quitLayer;
