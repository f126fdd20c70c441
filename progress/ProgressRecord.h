// The part of the player's progress that lives in the progress file. `State` derives from it,
// so the file codec works on this record alone: a file is taken whole once its size and version
// are right, and a field it holds out of range is reset on its own (see StateFile.h).
#pragma once

#include <cstdint>

#include "progress/LevelInfo.h"

constexpr int kAchievementSlots = 61;

struct ProgressRecord {
  uint8_t m_inLevel = 0;
  int32_t m_playingPuzzle = 0;
  int32_t m_curDifficulty = 0;
  int32_t m_allowedLevels[kDifficultyCount] = {4, 4, 4, 4, 4};
  int32_t m_bonusReset[kDifficultyCount] = {};
  int32_t m_playingLevel[kDifficultyCount] = {};
  uint8_t m_pickedBonus[kDifficultyCount] = {};
  int32_t m_bonusLevels[kDifficultyCount] = {};
  LevelInfo m_records[kLevelRecordCount];
  int32_t m_launchCount = 0;
  uint8_t m_rated = 0;
  int32_t m_rateCountdown = 480000;
  uint8_t m_musicOn = 1;
  uint8_t m_sfxOn = 1;
  uint8_t m_voiceOn = 1;
  uint8_t m_creaturesOn = 1;
  uint8_t m_maleVoice = 0;
  uint8_t m_portrait = 1;
  int32_t m_background = 0;
  int32_t m_totalTime = 0;
  int32_t m_hints = 0;
  int32_t m_creaturesFound = 0;
  // The file has room for 64 achievement flags; the game has 23, and the last three bytes of the
  // room carry the answer "don't ask again" before a solution view (m_skipSolutionQuestion,
  // offset 57,818), the colour-blind aid (m_colourSymbols, offset 57,819) and the language the
  // player chose (m_chosenLanguage, offset 57,820) instead.
  uint8_t m_achievements[kAchievementSlots] = {};
  int32_t m_lastLevel = -1;
  int32_t m_lastMedal = -1;
  int32_t m_medalStreak = 0;
  uint8_t m_infoShown[20] = {};
  int32_t m_nagDifficulty = -1;
  int32_t m_nagCount = 0;
  int32_t m_credits = 30;
  int32_t m_bombs = 0;
  uint8_t m_consent = 0;
  // 0 English, 5 Russian: the one the player last chose on the options screen, or the one the
  // locale gave at the first start.
  uint8_t m_chosenLanguage = 0;
  // 1 once the player has asked the level end screen to show solutions without first saying
  // that seeing one locks the puzzle's replay for a while.
  uint8_t m_skipSolutionQuestion = 0;
  // 1 when every piece cell carries the sign of its colour, for players who cannot tell the
  // colours apart; switched on the options screen.
  uint8_t m_colourSymbols = 0;
};
