// The in-level save image in memory: the bytes a save writes, made from the engine without
// touching the live position, and the checks and replay that put such bytes back into it.
// The file around it is LevelSave's; the fuzz target feeds these the bytes directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The engine's save image: its saved start position and the history as played, at history
// index 0 (kSaveImageBytes bytes).
[[nodiscard]] std::vector<std::uint8_t> inLevelImage();

// Puts a save image back into the engine, which must hold the fresh start of the puzzle the
// image is expected to be of. Returns an empty string when the engine is at the end of the
// saved history; otherwise why the image was refused (its size, the image check, another
// puzzle, an illegal move), and the engine still holds that fresh start.
[[nodiscard]] std::string restoreInLevelImage(const std::uint8_t* bytes, std::size_t size);
