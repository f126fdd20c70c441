// The play scene and in-level save tests' common set-up, on top of the play fixture: moves
// chosen from the engine's own list and made with the finger, taps on the level's buttons, the
// back key, the in-level file, and a relaunch that starts the program's globals afresh on the
// same private directory, as a new process would.
#pragma once

#include "PlayFixture.h"

#include "engine/GameState.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;

class SceneFixture : public PlayFixture {
protected:
    // The puzzle used for most tests: small, and its start position offers a joining move.
    static constexpr int kJoinDifficulty = 0;
    static constexpr int kJoinLevel = 5;

    // A legal move of the live position: a joining one when `join` is set (false when there is
    // none), else one that joins nothing; never one back to a position already in the history.
    [[nodiscard]] static bool pickMove(bool join, CGameSpecificMove& move);
    // Makes such a move with the finger and waits until the level takes the next one.
    void playMove(bool join = false);
    void playMoves(int count);
    // Puts a finger on a cell of the group `move` moves and moves it by `by` (world units)
    // without releasing it.
    void holdGroupOf(const CGameSpecificMove& move, Vec2 by);
    void tapButton(const Button* button);
    void pressBack();

    [[nodiscard]] static std::string inLevelFile();
    [[nodiscard]] static std::vector<std::uint8_t> readBytes(const std::string& path);
    static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // A progress write, which also writes the in-level file while a puzzle is in play; then
    // the in-level file's bytes (empty when there is none).
    std::vector<std::uint8_t> saveProgress();
    // Names of the in-level files set aside in the private directory.
    [[nodiscard]] static std::vector<std::string> keptAside();
    // A new launch: fresh globals reading the files the last one left, and a base scene.
    void relaunch();

    // The whole live engine state and its saved start, byte for byte.
    [[nodiscard]] static std::vector<std::uint8_t> engineBytes();
};
