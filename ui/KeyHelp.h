// The keys at a glance: F1 or ? lays a panel over whatever screen is on top, listing what the
// keyboard and a gamepad do; the next key or tap closes it (and does nothing else).
#pragma once

#include "platform/events/KeyCode.h"

namespace KeyHelp {

// Whether `key`, pressed, belongs to the panel: the help keys open or close it, and while it is
// open every other key only closes it. The caller stops such a key from going further.
bool handleKey(KeyCode key);
// Whether the release of `key` belongs to the panel too: the key that opened or closed it, whose
// release must not then act on the screen (Escape would go back).
bool takesRelease(KeyCode key);
[[nodiscard]] bool isShown();
// Listens for touches (the mouse's left button) ahead of every screen: while the panel is shown a
// touch only closes it, since what the panel covers cannot be seen to be pressed.
void listenToTouches();

}  // namespace KeyHelp
