// The compiled puzzle catalogue: the three puzzle tables in their byte encoding and the base
// ratings of the level puzzles. The engine reaches them only through TPuzzleCatalogue, so a
// generated data file (or a test's fixture) can stand in without touching the engine.
#pragma once

#include "engine/NewGameSettings.h"

// The data, defined in one generated file. Each table is its puzzles back to back and ends
// with "$" right after the last "!".
extern const unsigned char KGenre_Levels[];
extern const int KGenre_LevelsSize;
extern const unsigned char KGenre_DEMO[];
extern const int KGenre_DEMOSize;
extern const unsigned char KGenre_TUTOR[];
extern const int KGenre_TUTORSize;
// One base rating per level puzzle, in table order.
extern const double KPuzzleRating[];
extern const int KPuzzleRatingCount;

constexpr int kMaxRatedPuzzles = 600;

struct TPuzzleTable {
    const unsigned char* m_bytes;
    int m_size;
};

// A borrowed view of a catalogue; the tables must outlive every engine that uses it.
struct TPuzzleCatalogue {
    TPuzzleTable m_levels;
    TPuzzleTable m_demo;
    TPuzzleTable m_tutorial;
    const double* m_ratings;
    int m_ratingCount;  // at most kMaxRatedPuzzles are used

    // The table a genre names: 2 demo, 3 tutorial, anything else the levels.
    [[nodiscard]] const TPuzzleTable& table(int genre) const;
};

// The catalogue compiled into the program.
[[nodiscard]] const TPuzzleCatalogue& compiledCatalogue();
