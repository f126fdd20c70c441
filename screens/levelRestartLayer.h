// The confirmation over a darkened play screen that asks whether to start the puzzle again.
// Answers count only once the darkening has finished and until the first answer.
#pragma once

#include "screens/ConfirmationOverlay.h"
#include "ui/TLayer.h"

class Scene;

class levelRestartLayer : public TLayer {
public:
    // A scene holding a new confirmation; sets g_restartLayer. Null when it cannot be built.
    [[nodiscard]] static Scene* createScene();

    void restartMenuYesCallback();
    void restartMenuNoCallback();

    ~levelRestartLayer() override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // Tab and the arrows move over the answers, and Enter (a gamepad's A) gives one.
    [[nodiscard]] Menu* keyMenu() const override { return m_parts.menu; }

    bool m_active = false;

private:
    ConfirmationParts m_parts;  // the darkening, answers and question, to send away on an answer
};

// The open restart confirmation, or null.
extern levelRestartLayer* g_restartLayer;
