// The rate prompt: asks the player to rate the game in the store, over the level end screen
// once enough puzzle play has passed. Rate now opens the store page and pays its credits once
// for good; never puts the prompt off for practically ever; later leaves the countdown that
// was just restarted. Every way out returns to the level end screen.
#pragma once

#include "ui/TLayer.h"

class Ref;
class Scene;

class RateMenu : public TLayer {
public:
    static constexpr int kRateReward = 100;
    // Milliseconds of puzzle play that "never" puts before the next prompt.
    static constexpr int kNeverCountdown = 600000000;

    [[nodiscard]] static Scene* createScene();
    [[nodiscard]] static RateMenu* create();

    ~RateMenu() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void render();

    void rateCallback(Ref* sender);
    void neverCallback(Ref* sender);
    void laterCallback(Ref* sender);
    void menuCloseCallback(Ref* sender);

private:
    void addAnswer(const char* caption, float y, void (RateMenu::*callback)(Ref*));
    void leave();

    bool m_leaving = false;
};
