// The question before a solution view.
#include "screens/SolutionQuestionLayer.h"

#include "platform/scene/Scene.h"

#include <utility>

Scene* SolutionQuestionLayer::createScene(std::function<void(Answer)> answered) {
    Scene* scene = Scene::create();
    SolutionQuestionLayer* layer = createNode<SolutionQuestionLayer>();
    if (!scene || !layer) return nullptr;
    layer->m_answered = std::move(answered);
    scene->addChild(layer);
    return scene;
}

bool SolutionQuestionLayer::init() {
    m_active = false;
    ConfirmationAnswers answers;
    answers.darkened = [this] { m_active = true; };
    answers.yes = [this] { answer(Answer::Yes); };
    answers.no = [this] { answer(Answer::No); };
    answers.noteKey = "solutionLockNote";
    answers.thirdKey = "solutionAlways";
    answers.third = [this] { answer(Answer::YesDontAsk); };
    m_parts = buildConfirmation(this, "solutionAsk", answers);
    return true;
}

void SolutionQuestionLayer::answer(Answer given) {
    if (!m_active) return;
    m_active = false;
    playConfirmationClick();
    // The solution slides in over the question at once; a no lets the question go first, so
    // that the end screen is not touched through it.
    if (given != Answer::No) {
        if (m_answered) m_answered(given);
        return;
    }
    closeConfirmation(m_parts, [answered = m_answered] {
        if (answered) answered(Answer::No);
    });
}

void SolutionQuestionLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK || key == KeyCode::KEY_N) answer(Answer::No);
    if (key == KeyCode::KEY_Y) answer(Answer::Yes);
}
