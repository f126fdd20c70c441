// Recording a finished puzzle in the progress state; see Result.h.
#include "play/Result.h"

#include "play/Medal.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "progress/StateFile.h"

#include <algorithm>

namespace {

constexpr int kBonusCategory = 5;
// The first completions in a difficulty that open the next one.
constexpr int kUnlockAt = 20;

void recordReplay(State& state, LevelInfo& info, const LevelResult& result, bool samePuzzleAsLast,
                  RecordedResult& recorded) {
    recorded.wasCompleted = true;
    const Medal medal = recorded.medal;
    if (samePuzzleAsLast && medal > state.m_lastMedal) {
        if (state.m_lastMedal == MEDAL_BRONZE) state.RegisterAchievement(medal == MEDAL_GOLD ? 11 : 10, 100);
        if (state.m_lastMedal == MEDAL_SILVER) state.RegisterAchievement(9, 100);
    }
    info.bestTime = std::min(info.bestTime, result.gameTime);
    if (result.moves < info.bestMoves) {
        info.bestMoves = result.moves;
        info.medal = medal;
    }
}

void recordFirstCompletion(State& state, LevelInfo& info, const LevelResult& result, RecordedResult& recorded) {
    recorded.wasCompleted = false;
    const bool bonus = state.getPickerWasBonusLevel();
    info.completed = 1;
    info.medal = recorded.medal;
    // A bonus puzzle stays a bonus puzzle: counted with its difficulty it would open that
    // difficulty's puzzles and the next difficulty early.
    info.category = bonus ? kBonusCategory : state.m_curDifficulty;
    info.bestTime = result.gameTime;
    info.bestMoves = result.moves;
    info.clearedAtFirstCompletion = 0;
    if (!bonus && state.giveTotalCompletedCurrentDifficulty() == kUnlockAt) recorded.difficultyUnlocked = true;
}

// A creature the result keeps: its bit, its flag in the puzzle's record, its trophy (none for
// the butterfly).
struct Find {
    int bit;
    std::uint8_t LevelInfo::*flag;
    int achievement;
};
constexpr Find kFinds[] = {
    {LevelResult::kFrog, &LevelInfo::frogFound, ACH_FROG},
    {LevelResult::kLadybird, &LevelInfo::ladybirdFound, ACH_LADYBIRD},
    {LevelResult::kMole, &LevelInfo::moleFound, ACH_MOLE},
    {LevelResult::kButterfly, &LevelInfo::butterflyCaught, -1},
};

// A catch counts when it is kept, here: the play screen only notes it, since a player who
// leaves the puzzle unfinished meets the creature again and would be counted twice.
void keepCatches(State& state, LevelInfo& info, int found) {
    for (const Find& find : kFinds) {
        if ((found & find.bit) == 0 || info.*find.flag != 0) continue;
        info.*find.flag = 1;
        state.m_creaturesFound = std::min(kCounterLimit, state.m_creaturesFound + 1);
        if (find.achievement >= 0) state.RegisterAchievement(find.achievement, 100);
    }
}

// The gem likewise: collected but not kept, it lies under its piece again at the next start.
void keepGem(State& state, LevelInfo& info, bool collected) {
    if (!collected || info.gemFound != 0) return;
    info.gemFound = 1;
    state.m_gemsFound = std::min(kCounterLimit, state.m_gemsFound + 1);
    state.RegisterAchievement(ACH_GEM, 100);
}

void keepFinds(State& state, LevelInfo& info, const LevelResult& result, RecordedResult& recorded) {
    keepGem(state, info, result.gemCollected);
    keepCatches(state, info, result.creaturesFound);
    // Held below the file's limit: a larger count would not load back and reset to the start.
    const int before = state.m_credits;
    state.m_credits = static_cast<int>(
        std::min<std::int64_t>(kCounterLimit, std::int64_t{before} + std::max(0, result.creditsEarned)));
    recorded.creditsAdded = state.m_credits - before;
}

void registerAchievements(State& state, const LevelResult& result, bool perfect) {
    const int e = state.m_curDifficulty;
    state.RegisterAchievement(0, state.giveTotalCompleted() / 6);
    state.RegisterAchievement(e + 2, state.giveTotalCompletedCurrentDifficulty());
    if (result.hintsUsed == 0 && e <= 4) state.RegisterAchievement(e + 12, 100);
    if (perfect) state.RegisterAchievement(17, 100);
}

void countStreak(State& state, Medal medal, bool samePuzzleAsLast) {
    if (state.m_lastMedal != medal || samePuzzleAsLast) return;
    const int before = state.m_medalStreak;
    state.m_medalStreak = std::min(kCounterLimit, before + 1);
    if (medal != MEDAL_GOLD) return;
    if (before == 0) state.RegisterAchievement(18, 100);
    if (state.m_medalStreak == 4) state.RegisterAchievement(19, 100);
}

}  // namespace

RecordedResult recordResult(State& state, const LevelResult& result) {
    RecordedResult recorded;
    const int moves = result.moves;
    const int target = result.targetMoves;
    recorded.puzzle = state.m_playingPuzzle;
    LevelInfo& info = state.giveCurrentlyPlayedLevelInfo();
    if (info.resetBest) {
        info.resetBest = 0;
        info.bestMoves = target;
    }
    recorded.previousMedal = info.medal;
    recorded.previousPerfect = info.perfect != 0;
    state.m_inLevel = 0;
    state.adjustLockouts();

    recorded.medal = gradeMedal(result.difficulty, moves, target);
    const bool lockedOut = info.lockout != 0;
    recorded.perfect = moves <= target;
    // A result after a solution view records nothing, the perfect-gold flag included.
    if (recorded.perfect && !lockedOut) info.perfect = 1;
    if (state.m_lastMedal != recorded.medal) state.m_medalStreak = 0;
    if (!info.completed) state.openAllowedLevels();

    const bool samePuzzleAsLast = state.m_lastPuzzle == recorded.puzzle && state.m_lastLevel == state.getPlayingLevel();
    if (lockedOut) {
        recorded.wasCompleted = true;
    } else if (info.completed) {
        recordReplay(state, info, result, samePuzzleAsLast, recorded);
    } else {
        recordFirstCompletion(state, info, result, recorded);
    }
    keepFinds(state, info, result, recorded);
    state.m_puzzlesFinished += 1;
    recorded.bonusEarned = state.calcNewBonusLevels() >= 1;
    if (!lockedOut) {
        registerAchievements(state, result, recorded.perfect);
        countStreak(state, recorded.medal, samePuzzleAsLast);
        state.m_lastLevel = state.getPlayingLevel();
        state.m_lastMedal = recorded.medal;
        state.m_lastPuzzle = recorded.puzzle;
    }
    return recorded;
}
