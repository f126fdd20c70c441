// Defaults of the puzzle-selection record.
#include "engine/NewGameSettings.h"

#include "engine/StdTime.h"

// The constructor runs this too, and there the virtual call reaches this version even when a
// derived class overrides it.
void CNewGameSettings::ResetSpecific() {
    CStdTime now;
    now.StUniversalTime();
    seed = now.StGetTime();
    puzzleNumber = 1;
    genre = EPuzzleSetLevels;
    difficulty = 1;
    level = 1;
    playback = 0;
    colourCount = 7;
    for (std::int32_t& field : reserved) {
        field = 0;
    }
    portrait = 1;
}
