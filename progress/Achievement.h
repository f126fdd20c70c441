// The game's 23 achievements. Each one's trophy name is also the sprite frame the trophy screen
// draws, and its text is the text-table entry "achievement" + (value + 1).
#pragma once

enum Achievement : int {
  ACH_ALL_LEVELS = 0,
  ACH_FROG,
  ACH_ALL_NOVICE,
  ACH_ALL_EASY,
  ACH_ALL_MEDIUM,
  ACH_ALL_HARD,
  ACH_ALL_DIFFICULT,
  ACH_ALL_BONUS,
  ACH_GEM,
  ACH_SILVER_TO_GOLD,
  ACH_BRONZE_TO_SILVER,
  ACH_BRONZE_TO_GOLD,
  ACH_SOLVED_NOVICE,
  ACH_SOLVED_EASY,
  ACH_SOLVED_MEDIUM,
  ACH_SOLVED_HARD,
  ACH_SOLVED_DIFFICULT,
  ACH_PERFECT_GOLD,
  ACH_TWO_GOLDS,
  ACH_FIVE_GOLDS,
  ACH_LADYBIRD,
  ACH_TUTORIAL,
  ACH_MOLE,
  ACH_COUNT
};

struct AchievementNames {
  static const char* const s_trophyNames[ACH_COUNT];
};
