// The question the level end screen asks before it shows a puzzle's solution, since seeing one
// locks the puzzle's replay until five other puzzles are finished: yes shows it, "yes, don't
// ask" shows it and keeps the answer in the progress file, no (or the back key) goes back to the
// end screen. Answers count only once the darkening has finished and until the first answer.
#pragma once

#include "screens/ConfirmationOverlay.h"
#include "ui/TLayer.h"

#include <functional>

class Scene;

class SolutionQuestionLayer : public TLayer {
public:
    enum class Answer { No, Yes, YesDontAsk };

    // A scene holding a new question that tells `answered` the player's answer (No after the
    // question has gone again); null when it cannot be built.
    [[nodiscard]] static Scene* createScene(std::function<void(Answer)> answered);

    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;
    // Tab and the arrows move over the answers, and Enter (a gamepad's A) gives one.
    [[nodiscard]] Menu* keyMenu() const override { return m_parts.menu; }
    void answer(Answer answer);

    bool m_active = false;
    ConfirmationParts m_parts;

private:
    std::function<void(Answer)> m_answered;
};
