// The medal rule: how the moves a player made compare with a puzzle's target move count. The
// play screen grades a finish with it to pick the voice comment; the level end screen grades
// the same finish with it to award and record the medal.
#pragma once

#include "progress/LevelInfo.h"

// The grades the voice comment distinguishes; a bronze finish splits into bronze and poor.
enum MedalGrade : int {
    GRADE_POOR = 0,
    GRADE_BRONZE = 1,
    GRADE_SILVER = 2,
    GRADE_GOLD = 3,
    GRADE_PERFECT_GOLD = 4,
};

// How far above the target a result may be, per difficulty 0..4 (clamped into that range).
[[nodiscard]] double medalFactor(int difficulty);

// Gold, silver or bronze for `moves` against `target` on `difficulty` (0 Novice .. 4 Difficult).
// A target of 0 or less cannot come from the catalogue; any move count then grades bronze,
// and no moves at all grade gold.
[[nodiscard]] Medal gradeMedal(int difficulty, int moves, int target);

// A gold made in no more moves than the target.
[[nodiscard]] bool isPerfectGold(int difficulty, int moves, int target);

// The finer grade the voice comment follows.
[[nodiscard]] MedalGrade gradeForVoice(int difficulty, int moves, int target);

// The word logged for a grade: "perfect gold", "gold", "silver", "bronze" or "poor".
[[nodiscard]] const char* gradeWord(MedalGrade grade);
