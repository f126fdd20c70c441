// Tells the player when progress could not be saved: one message box per run, saying why (disk
// full, no permission, or another file error). A later save that works is silent.
#pragma once

// Call after each progress write a screen can react to:
//     noticeSaveResult(g_state->writeStateFile());
// On a failed write the reason is the progress state's lastSaveError(). Nothing happens when
// the write worked, when the box was already queued in this run, or without g_megaphone; a box
// that could not be queued (no screen yet) is tried again on the next failed write.
void noticeSaveResult(bool written);

// The same with the errno of the failing step given by the caller.
void noticeSaveResult(bool written, int error);

// The text key of the message for an errno: "saveFailedDiskFull", "saveFailedNoPermission"
// or "saveFailed".
[[nodiscard]] const char* saveFailureTextKey(int error);
