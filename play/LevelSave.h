// The in-level file on its own, without a Level: its path, writing the engine's save image to
// it and putting a saved image back into the engine. Level::writeState and Level::readState
// use these, and so does the kill test, which saves in a tight loop with no screen at all.
#pragma once

#include <string>

// The system's internal directory followed by "gameSTATE.QVR"; empty when there is no such
// directory or the path would not fit the 255-character buffer.
[[nodiscard]] std::string inLevelStatePath();

// Writes the engine's save image (its saved start position and the history as played, at
// history index 0) through the crash-safe write. The live position is not touched. On a failure
// the reason is logged, the earlier file stays as it was, and false is returned with errno set
// to the failing step's error.
[[nodiscard]] bool writeInLevelImage(const std::string& path);

enum class InLevelRead {
    Missing,   // no file: the puzzle stays at its start
    Restored,  // the engine is at the end of the saved history; the file has been removed
    Rejected,  // unusable (size, image check, another puzzle, an illegal move): the puzzle stays
               // at its start, the reason is logged and the file is kept aside under a new name
};

// Puts the image in the file back into the engine, which must hold the fresh start of the
// puzzle the image is expected to be of.
InLevelRead readInLevelImage(const std::string& path);
