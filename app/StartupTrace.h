// Start-up moments for the start-up bench: when TACKLO_STARTUP_TRACE names a file, the game
// writes there, in nanoseconds of the monotonic clock (the bench's clock too), when its first
// frame was presented, when the splash's button became usable, when the ready press was taken
// and when the main menu's first frame and the first after its slide-in were presented, with
// the launch stages on the way (the
// launch callback entered, the global objects made). Without the variable nothing happens.
#pragma once

namespace StartupTrace {

// Opens the trace when asked and notes `event` now; later calls only note their event.
void mark(const char* event);
// Before the first scene exists, so that the watcher runs first in every frame.
void watchFrames();

}  // namespace StartupTrace
