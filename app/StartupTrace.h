// Start-up moments for the start-up bench: when TACKLO_STARTUP_TRACE names a file, the game
// writes there, in nanoseconds of the monotonic clock (the bench's clock too), when its first
// frame was presented, when the splash's button became usable, when the ready press was taken
// and when the main menu's first frame was presented. Without the variable nothing happens.
#pragma once

namespace StartupTrace {

// Before the first scene exists, so that the watcher runs first in every frame.
void startIfAsked();

}  // namespace StartupTrace
