// Trophy names of the achievements and the progress state's achievement rules.
#include "progress/Achievement.h"

#include "progress/State.h"

const char* const AchievementNames::s_trophyNames[ACH_COUNT] = {
    "1_solved_all_levels",   "2_frog",
    "3_solved_all_novice",   "4_solved_all_easy",
    "5_solved_all_medium",   "6_solved_all_hard",
    "7_solved_all_difficult", "8_solved_all_bonus",
    "9_gem",                 "10_upgrade_silver_gold",
    "11_upgrade_bronze_silver", "12_upgrade_bronze_gold",
    "13_solved_1_novice",    "14_solved_1_easy",
    "15_solved_1_medium",    "16_solved_1_hard",
    "17_solved_1_difficult", "18_perfect_gold",
    "19_2_golds",            "20_5_golds",
    "21_ladybird",           "22_tutorial",
    "23_mole",
};

void (*State::s_announceAchievement)(int achievement) = nullptr;

// Callers report progress every time; only reaching 100 wins, and only once.
void State::RegisterAchievement(int achievement, int percent) {
  if (percent != 100) return;
  if (achievement < 0 || achievement >= ACH_COUNT) return;
  if (m_achievements[achievement]) return;
  m_achievements[achievement] = 1;
  if (s_announceAchievement) s_announceAchievement(achievement);
}

int State::foundAchievements() const {
  int won = 0;
  for (int i = 0; i < ACH_COUNT; ++i) won += m_achievements[i] ? 1 : 0;
  return won;
}

int State::achievementPercent() const { return foundAchievements() * 100 / ACH_COUNT; }

void State::RegisterMedalScore(int, int) {}
void State::RegisterFrogScore() {}
