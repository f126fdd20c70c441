// The play screen tests' common set-up: the toolkit fixture's offscreen screen and globals, the
// piece, tacklo and game sheets, a puzzle started on the real play scene, and a finger that
// drags pieces cell by cell with injected touches on the manual clock.
#pragma once

#include "../ui/UiFixture.h"

#include "engine/GameState.h"
#include "play/Level.h"
#include "platform/base/Types.h"

#include <string>

class Scene;
class Sprite;

class PlayFixture : public UiFixture {
protected:
    void SetUp() override;

    // A new screen (see UiFixture::screen) with the play sheets loaded and creatures off, so
    // that nothing but the pieces answers a finger unless a test asks for it.
    void playScreen(int width, int height, bool render = false);
    // A plain scene under the play scene, as the level picker would be.
    void showBaseScene();
    // The catalogue puzzle of a difficulty and level on the real play scene, slid in and
    // waiting for a finger. Null when the scene could not start it.
    Level* startPuzzle(int difficulty, int level, bool bonus = false);
    // Steps until the live level is in `mode`; false after `maxFrames` frames.
    bool stepUntilMode(int mode, int maxFrames = 900);
    // Turns the device: the window takes the new size, as the application's screen-size handler
    // sets it, and the play scene rebuilds on its next frame.
    void turn(int width, int height);

    // The world point at the centre of a board cell (1-based).
    [[nodiscard]] Vec2 cellCentre(int column, int row) const;
    // A board cell (1-based) that holds the group with this key; false when none does.
    [[nodiscard]] static bool findKeyCell(int key, int& column, int& row);
    // Presses at `from`, moves by `by` (world units) over `steps` frames, releases and steps
    // once more.
    void drag(Vec2 from, Vec2 by, int steps = 12);
    // Presses and moves without releasing.
    void pressAndMove(Vec2 from, Vec2 by, int steps = 12);
    void release();
    // `cells` cell sizes in the engine direction `delta` (1, -1, 13, -13), in world units.
    [[nodiscard]] static Vec2 wayOf(int delta, float cells);
    // Drags the group with this key `cells` cells in the engine direction (1, -1, 13, -13)
    // and steps until the level takes the next drag (or has left the player's turn).
    void dragGroup(int key, int delta, int cells);

    // The sprite of shape `index`, pattern column (from 1) and row, as recreateLevelPieces
    // named it, or null.
    [[nodiscard]] Sprite* pieceSprite(int index, int patternColumn, int patternRow) const;
    // Whether every cell sprite of every engine shape stands where the engine has that shape.
    [[nodiscard]] ::testing::AssertionResult spritesMatchEngine() const;

    [[nodiscard]] static CGameState& live();

    Vec2 m_finger;
};
