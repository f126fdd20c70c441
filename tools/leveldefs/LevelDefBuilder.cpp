// Loads a level puzzle the way the play screen does and copies its shape records into an entry.
#include "LevelDefBuilder.h"

#include <cassert>

#include "engine/data/ShapeTables.h"

namespace {

constexpr unsigned char kFirstTileCode = 39;
constexpr unsigned char kLastTileCode = 58;
constexpr int kTargetKey = 1;

// Engine colours 1..7 are turquoise, yellow, blue, green, purple, orange and pink; the picker's
// suffix table is ordered blue, green, orange, pink, purple, (none), turquoise, yellow.
constexpr int kPalette[8] = {7, 6, 7, 0, 1, 4, 2, 3};

CNewGameSettings normalPlaySettings(int puzzleNumber) {
    CNewGameSettings settings;
    settings.seed = LevelDefBuilder::kSeed;
    settings.puzzleNumber = puzzleNumber;
    settings.genre = EPuzzleSetLevels;
    settings.playback = 0;
    settings.colourCount = 7;
    settings.portrait = 1;
    return settings;
}

}  // namespace

int LevelDefBuilder::paletteIndex(int colour) {
    return colour >= 1 && colour <= 7 ? kPalette[colour] : 7;
}

LevelDefResult LevelDefBuilder::build(int puzzleNumber, LevelDef& def) {
    def = LevelDef{};
    const CNewGameSettings settings = normalPlaySettings(puzzleNumber);
    if (!m_engine.Px_InitialiseNewGame(EUserSide, &settings)) {
        return {LevelDefOutcome::NotLoaded, 0, 0};
    }
    const CGameState& state = m_engine.m_gameState;
    const LevelDefResult loaded{LevelDefOutcome::Built, state.m_width, state.m_height};
    // The entry's rows have a fixed stride of five; a wider board would run into the next row.
    if (state.m_width < 1 || state.m_width > kLevelDefStride || state.m_height < 1 || state.m_height > kRows) {
        return {LevelDefOutcome::DoesNotFit, loaded.m_width, loaded.m_height};
    }
    def.width = state.m_width;
    def.height = state.m_height;
    assert(state.m_shapeCount >= 0 && state.m_shapeCount < kShapeSlots);
    for (int i = 1; i <= state.m_shapeCount; ++i) {
        addShape(state.m_shapes[i], def);
    }
    return loaded;
}

// Walks the shape's pattern as the play screen does when it creates the piece sprites, so the
// icon shows exactly the tiles a player sees; a group left without a record stays empty.
void LevelDefBuilder::addShape(const TShapeLocation& shape, LevelDef& def) {
    const unsigned char* pattern = &KShapeList[shape.m_shape * KShapePatternSize];
    const int colour = shape.m_key == kTargetKey ? kTargetColour : paletteIndex(shape.m_colour);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            const unsigned char code = pattern[i * 5 + j];
            if (code < kFirstTileCode || code > kLastTileCode) {
                continue;
            }
            // Grid rows and columns count from 1; the entry's from 0.
            const int row = shape.m_row + i - 1;
            const int column = shape.m_column + j - 1;
            // Classification lays patterns on the group's own cells only, so this never fails;
            // if it ever did, the entry must still not be written outside its rows.
            assert(row >= 0 && row < def.height && column >= 0 && column < def.width);
            if (row < 0 || row >= def.height || column < 0 || column >= def.width) {
                continue;
            }
            const int cell = row * kLevelDefStride + column;
            def.cells[cell] = code;
            def.tacklo[cell] = shape.m_tacklo != 0 ? 1 : 0;
            def.colours[cell] = colour;
        }
    }
}
