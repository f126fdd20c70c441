// Describes one level puzzle's start position as the level picker draws it: the upright board,
// and per cell the tile code, tacklo flag and colour of the piece that covers it.
#pragma once

#include "engine/TackloEngine.h"
#include "progress/LevelInfo.h"

// How a build ended. Anything but Built leaves the entry all zero.
enum class LevelDefOutcome {
    Built,
    NotLoaded,  // the level table has no puzzle of that number
    DoesNotFit, // the upright board is wider than 5 or taller than 7 cells
};

struct LevelDefResult {
    LevelDefOutcome m_outcome;
    int m_width;   // of the loaded board; 0 when nothing loaded
    int m_height;
};

class LevelDefBuilder {
public:
    // The seed every puzzle is loaded with. The play screen seeds from the clock, but the seed
    // only reaches the colours of tacklo pieces, and the picker draws tacklo cells with their
    // own frames whatever their colour. A fixed seed keeps the asset identical from build to
    // build; the tacklo colours stored are those this seed gives, not the ones a player sees.
    static constexpr int kSeed = 1;
    // Colour value that marks the target piece, which has frames of its own.
    static constexpr int kTargetColour = 99;
    static constexpr int kRows = 7;

    // The engine is borrowed; each build replaces its live state.
    explicit LevelDefBuilder(CTackloEngine& engine) : m_engine(engine) {}

    // Loads level puzzle `puzzleNumber` with the settings of normal play and fills `def` from
    // its classified shapes.
    [[nodiscard]] LevelDefResult build(int puzzleNumber, LevelDef& def);

    // The play screen's palette index for an engine colour 1..7; 7 for anything else.
    [[nodiscard]] static int paletteIndex(int colour);

private:
    static void addShape(const TShapeLocation& shape, LevelDef& def);

    CTackloEngine& m_engine;
};
