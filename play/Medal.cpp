// The medal rule as pure functions of difficulty, moves and target.
#include "play/Medal.h"

#include <algorithm>

namespace {

// Grades a finish by dividing moves by target and comparing the ratio with limits derived from one
// factor per difficulty. Gold is tested first, then silver, and the rest is bronze; the voice
// grade starts from that medal and only splits gold and bronze further, so the two cannot
// disagree.
constexpr double kFactors[kDifficultyCount] = {1.25, 1.7, 1.75, 2.36, 2.97};
constexpr int kNovice = 0;

// The move ratio; a target of 0 or less makes every move count infinitely far above it.
double moveRatio(int moves, int target) {
    if (target > 0) return static_cast<double>(moves) / static_cast<double>(target);
    return moves > 0 ? 1.0e300 : 0.0;
}

bool isGold(int difficulty, int moves, int target) {
    // Novice gold allows 5 percent, rounded down, plus one move: a target of 40 accepts 43.
    if (std::clamp(difficulty, 0, kDifficultyCount - 1) == kNovice && target > 0)
        return target + target / 20 + 1 >= moves;
    // A third of the way from 1 to the factor: at 1.7 and target 20, 24 moves earn gold, 25
    // silver.
    return moveRatio(moves, target) < (medalFactor(difficulty) + 2.0) / 3.0;
}

}  // namespace

double medalFactor(int difficulty) {
    return kFactors[std::clamp(difficulty, 0, kDifficultyCount - 1)];
}

Medal gradeMedal(int difficulty, int moves, int target) {
    if (isGold(difficulty, moves, target)) return MEDAL_GOLD;
    if (moveRatio(moves, target) < medalFactor(difficulty)) return MEDAL_SILVER;
    return MEDAL_BRONZE;
}

bool isPerfectGold(int difficulty, int moves, int target) {
    return moves <= target && isGold(difficulty, moves, target);
}

MedalGrade gradeForVoice(int difficulty, int moves, int target) {
    switch (gradeMedal(difficulty, moves, target)) {
    case MEDAL_GOLD:
        return isPerfectGold(difficulty, moves, target) ? GRADE_PERFECT_GOLD : GRADE_GOLD;
    case MEDAL_SILVER:
        return GRADE_SILVER;
    default:
        return moveRatio(moves, target) < 1.5 * medalFactor(difficulty) + 1.0 ? GRADE_BRONZE : GRADE_POOR;
    }
}

const char* gradeWord(MedalGrade grade) {
    switch (grade) {
    case GRADE_PERFECT_GOLD: return "perfect gold";
    case GRADE_GOLD: return "gold";
    case GRADE_SILVER: return "silver";
    case GRADE_BRONZE: return "bronze";
    default: return "poor";
    }
}
