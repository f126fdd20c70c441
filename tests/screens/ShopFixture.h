// The common set-up of the shop, consent, rate and credits screen tests: the toolkit fixture's
// offscreen screen and globals, an activity whose answers each test sets (region, video ready,
// age asked) and which records what the game asked of it, a plain screen at the bottom of the
// stack to return to, taps on a node's centre, and the progress file read back from disk.
#pragma once

#include "../ui/UiFixture.h"

#include "platform/base/Types.h"
#include "progress/ProgressRecord.h"

#include <string>
#include <vector>

class Node;
class Scene;
class TLayer;

class ShopFixture : public UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new screen of that size with the activity and the bottom screen again.
    void restart(int width, int height, bool render = false);
    // Pushes the scene over the current one and runs two frames, so that it is shown and live.
    void open(Scene* scene);
    // A press and release on the centre of the node, then a frame.
    void tapNode(const Node* node);
    [[nodiscard]] static Vec2 centreOf(const Node* node);
    // Turns the device and runs a frame.
    void turn(int width, int height);
    // The progress file as it is on disk; false when it cannot be read or decoded.
    [[nodiscard]] bool readBack(ProgressRecord& record) const;
    // The texts of the message boxes queued on the running screen.
    [[nodiscard]] std::vector<std::string> messages() const;
    [[nodiscard]] std::size_t stackSize() const;
    // The button scale the splash sets for the screen's size (as start-up does on a resize).
    void setSplashButtonScale();

    // The activity's answers.
    bool m_eu = false;
    bool m_rewardReady = false;
    bool m_needsAge = false;
    // What the game asked of it.
    int m_videosShown = 0;
    std::vector<int> m_ageBands;
    int m_firstBootCalls = 0;
    std::vector<std::string> m_urls;
    bool m_bannerShown = false;

    TLayer* m_bottom = nullptr;

private:
    void installActivity();
    void showBottom();
};
