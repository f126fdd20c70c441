// The sliding-block puzzle's rules on top of the game framework: the loader, move generation and
// play with tacklo joins, position keys, the solved test, the difficulty ranking and the hint and
// history-collapse services built on the stored solutions. There is one engine, TBengine.
#pragma once

#include <cstdint>

#include "engine/Pyrrox.h"
#include "engine/data/Catalogue.h"

// Position-key tables: one row per initial shape index or key, plus row 229 for tacklo pieces;
// a column per displacement. Lookups reduce row * 169 + displacement into the table.
constexpr int kKeyTableRows = 239;
constexpr int kKeyTableColumns = 169;
constexpr int kKeyTableEntries = kKeyTableRows * kKeyTableColumns;
constexpr int kKeyTableTackloRow = 229;

// Result of matching the player's path against the main solution: the position after history
// entry m_historyIndex equals the one after main-solution move m_solutionIndex - 1, and
// m_count solution moves from m_solutionIndex on are to be appended. m_historyIndex -1: no match.
struct TMatch {
    std::int32_t m_historyIndex;
    std::int32_t m_solutionIndex;
    std::int32_t m_count;
};

// One entry of the difficulty ranking.
struct TRatedPuzzle {
    double m_rating;
    std::int32_t m_puzzleNumber;
};

class CTackloEngine : public CPyrrox {
public:
    // Fills every state with 0xfb, builds the key tables and ranks the compiled catalogue.
    CTackloEngine();

    int Px_ValidateGameState(TEngOrUi side) override;
    void Px_CalculateMove() override;
    void Px_PlayMove(TEngOrUi side, CGameSpecificMove& move, int mode) override;
    int Px_TestGameState(TEngOrUi side) override;
    bool Px_IsMoveLegal(TEngOrUi side, CGameSpecificMove& move) override;
    int Px_GenerateMoves(TEngOrUi side, CGameSpecificMove** list) override;
    // The loader. False when the seed is 0 or the puzzle number lies beyond its table.
    bool Px_InitialiseNewGameSpecific(TEngOrUi side, const CNewGameSettings* settings) override;
    // Clears the displacements and re-classifies.
    void Px_ResetOnRestore(TEngOrUi side) override;
    void Px_PreCalcMoveSetup(const CEvaluationSettings* settings) override;

    // How many times in a row the move can be made (0..10), stopping at the slide that joins.
    // Leaves the live state as it found it.
    int Px_HowManyTimes(TEngOrUi side, CGameSpecificMove& move);
    // Plays the move on a state other than the live one, exactly as Px_PlayMove plays it on the
    // live one: the hint reads positions of the history and of the stored solutions this way.
    void playMoveOn(CGameState& state, CGameSpecificMove& move, int mode) const;

    // Drops detours: moves between two visits of the same position, and everything up to a
    // return to the start.
    void Px_CollapseMoveHistory(TEngOrUi side);
    // Makes the stored solution nearest to the player's path the main solution. The hint steps
    // compare positions by their groups (which pieces cover which cells), never by key.
    void Px_ChooseBestSolutionMatch(TEngOrUi side);
    [[nodiscard]] TMatch Px_FindLastMatchedPointInSolution(TEngOrUi side);
    void Px_MergeInSolutionToHistory(TEngOrUi side, TMatch match);
    // The whole hint step. Returns how many solution moves were appended after the player's
    // moves that the hint keeps: the last that many history entries are the moves to show.
    // 0 means nothing to show: the kept point is one move before the end (the last move is left
    // to the player) or the end itself, the history is full, or the puzzle has no stored
    // solution. The history may still have been cut back to the kept point (emptied without a
    // solution), so the board can change without a move being shown.
    int Px_MergeWithSolution(TEngOrUi side);

    // Builds the ranking of the level puzzles from the catalogue's ratings.
    void Px_RateSort();
    // Maps a difficulty slot (difficulty and level from 1) to a level puzzle. False, outputs
    // untouched, for a slot outside the ranking.
    [[nodiscard]] bool Px_SetPuzzle(int difficulty, int level, int perDifficulty, int bonusPerDifficulty,
                                    int bonus, int& puzzleNumber, double& rating) const;

    // Loads puzzles from this catalogue from now on and re-ranks it. The catalogue is borrowed.
    void setCatalogue(const TPuzzleCatalogue& catalogue);
    [[nodiscard]] const TPuzzleCatalogue& catalogue() const { return *m_catalogue; }

    // Scratch states: the slide count's trial moves, the hint's replays of the history and the
    // stored solutions, and the history collapse.
    CGameState m_howManyState;
    CGameState m_mergeState;
    CGameState m_collapseState;
    std::uint32_t m_T1[kKeyTableEntries];
    std::uint32_t m_T2[kKeyTableEntries];
    TRatedPuzzle m_ratings[kMaxRatedPuzzles];
    std::int32_t m_ratingCount = 0;

private:
    void buildKeyTables();

    const TPuzzleCatalogue* m_catalogue;
};

extern CTackloEngine TBengine;

// The framework's reserved search block is sized so that the engine keeps its documented
// footprint on 64-bit builds.
static_assert(sizeof(void*) != 8 || sizeof(CTackloEngine) == 656344);
