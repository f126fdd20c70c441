// Calls from the activity into the game. The game registers a handler; the activity (the JNI
// entry point on a device, the desktop activity here) fires it on the main thread.
#pragma once

#include <functional>

class ActivityHooks {
public:
    // The credit grant after a watched rewarded video. An empty handler removes it.
    static void setCreditBoostHandler(std::function<void()> handler);
    // Fires the grant; without a handler it is dropped. Returns whether a handler ran.
    static bool creditBoost();
};
