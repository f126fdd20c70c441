// The record that selects a puzzle and how it is played, and the small selector types passed to
// every engine operation.
#pragma once

#include <cstdint>

// Which compiled puzzle table a puzzle comes from (the settings call it the genre). Any value
// other than the demonstration and tutorial tables means the level table.
enum TPuzzleSet : std::int32_t {
    EPuzzleSetLevels = 1,
    EPuzzleSetDemo = 2,
    EPuzzleSetTutorial = 3,
};

// The framework's choice between an engine-side and a user-side state. The game always passes
// the user side; the engine keeps a single live state and ignores the value.
enum TEngOrUi : std::int32_t {
    EEngineSide = 0,
    EUserSide = 1,
};

class CNewGameSettings {
public:
    // Defaults, with the seed taken from the clock.
    CNewGameSettings() { ResetSpecific(); }
    virtual ~CNewGameSettings() = default;
    CNewGameSettings(const CNewGameSettings&) = default;
    CNewGameSettings& operator=(const CNewGameSettings&) = default;

    // Sets every field to its default; the seed becomes the current universal time.
    virtual void ResetSpecific();

    std::int32_t seed = 1;            // must not be 0: the loader refuses it
    std::int32_t puzzleNumber = 1;    // from 1, within the table named by genre
    std::int32_t genre = EPuzzleSetLevels;
    std::int32_t difficulty = 1;      // 1..5, drives creature placement
    std::int32_t level = 1;           // from 1 within the difficulty
    std::int32_t playback = 0;        // 1: load the stored solution into the history
    std::int32_t colourCount = 7;     // piece colours available
    std::int32_t reserved[4] = {0, 0, 0, 0};
    std::int32_t portrait = 1;        // 1: turn the board upright while loading
};
