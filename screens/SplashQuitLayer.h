// The question the splash asks before the game ends while a puzzle is still in play, as the play
// screen asks before a puzzle is left: yes ends the game (the puzzle waits for the next start),
// no or the back key goes back to the splash. Answers count only once the darkening has finished
// and until the first answer.
#pragma once

#include "screens/ConfirmationOverlay.h"
#include "ui/TLayer.h"

class Scene;

class SplashQuitLayer : public TLayer {
public:
    // A scene holding a new question; null when it cannot be built.
    [[nodiscard]] static Scene* createScene();

    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // Tab and the arrows move over the answers, and Enter (a gamepad's A) gives one.
    [[nodiscard]] Menu* keyMenu() const override { return m_parts.menu; }
    void yesCallback();
    void noCallback();

    bool m_active = false;

private:
    ConfirmationParts m_parts;  // the darkening, answers and question, to send away on an answer
};
