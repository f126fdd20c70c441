// Handlers of the activity's calls into the game.
#include "platform/activity/ActivityHooks.h"

namespace {

std::function<void()> s_creditBoost;

}  // namespace

void ActivityHooks::setCreditBoostHandler(std::function<void()> handler) {
    s_creditBoost = std::move(handler);
}

bool ActivityHooks::creditBoost() {
    if (!s_creditBoost) {
        return false;
    }
    // A copy, so that a handler may replace itself while it runs.
    const std::function<void()> handler = s_creditBoost;
    handler();
    return true;
}
