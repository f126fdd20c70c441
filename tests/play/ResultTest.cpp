// What a finished puzzle records in the progress state, as tables of results played on a fresh
// state: the record of the puzzle (medal, best moves and time, difficulty, perfect gold), the
// unlocks and bonus puzzles, the lockout after a solution view, the finds and credits, and
// the achievements and medal streaks, with no screen in the way.
#include "../services/AppFixture.h"

#include "play/Result.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "progress/StateFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// One finished puzzle: where the picker stood and what the player did.
struct Play {
    // The tables below fill this struct by position, so the order of the fields is part of every
    // row: {0, 2, false, kPuzzle, 22, 20} is difficulty 0, level index 2, no bonus, then puzzle,
    // moves and target. A field added or moved in the middle shifts the later values into the
    // wrong places, often without a compile error. Rows that stop early take the defaults: no
    // hints, 42000 ms, no credits and no finds.
    int difficulty = 0;
    int level = 0;
    bool bonus = false;
    int puzzle = 0;
    int moves = 0;
    int target = 20;
    int hints = 0;
    std::uint32_t ms = 42000;
    int credits = 0;
    bool gem = false;
    // A set of LevelResult creature bits joined with |, not a count.
    int creatures = 0;
};

// Holds one State per test, or per table row where a test calls fresh(), and points the global
// g_state at it. The tests work through finish(), which sets up the picker's choice and records a
// result, and then read the records and counters back from m_state.
class ResultTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        fresh();
    }
    void TearDown() override {
        // The global goes first, so that it does not point at a destroyed State, and the State
        // goes while the base fixture is still set up.
        g_state = nullptr;
        m_state.reset();
        AppFixture::TearDown();
    }

    // A new player: no progress file, the starting values.
    void fresh() {
        // On the call from SetUp there is no State yet to ask for its paths, so nothing is
        // removed. On later calls both files go before the new State is made, since a State starts
        // from the progress it finds on disk. The error code keeps a file that was never written
        // from throwing.
        if (m_state) {
            std::error_code ignored;
            std::filesystem::remove(m_state->internalStatePath(), ignored);
            std::filesystem::remove(m_state->externalStatePath(), ignored);
        }
        g_state = nullptr;
        // The explicit reset ends the old State before the new one is built; assigning make_unique
        // alone would construct the new one while the old was still alive.
        m_state.reset();
        m_state = std::make_unique<State>();
        g_state = m_state.get();
    }

    // Puzzles 1..count of the difficulty solved before (numbers below any a case plays).
    void solvedBefore(int difficulty, int count) const {
        // Writes the records directly instead of going through recordResult, so the counters, open
        // levels, bonus puzzles and streak stay at their starting values; a test that needs those
        // to match sets them itself. With difficulty 0 and count 99 it fills puzzles 1 to 99,
        // below kPuzzle.
        for (int p = 1; p <= count; ++p) {
            LevelInfo& info = m_state->giveLevelInfo(p + 20 * difficulty);
            info.completed = 1;
            info.category = difficulty;
            info.medal = MEDAL_BRONZE;
        }
    }

    // Puts the puzzle in play as the picker and the play screen do, and records its result.
    RecordedResult finish(const Play& p) const {
        // The puzzle number and the level index reach recordResult through the state, not through
        // LevelResult, so these three calls have to come before it. Leaving one out would record
        // the result against whatever the previous play had set.
        m_state->m_curDifficulty = p.difficulty;
        m_state->setPlayingLevel(p.level, p.bonus);
        m_state->setPlayingQVRLevel(p.puzzle);
        LevelResult r;
        r.difficulty = p.difficulty;
        r.moves = p.moves;
        r.targetMoves = p.target;
        r.gameTime = p.ms;
        r.hintsUsed = p.hints;
        r.creditsEarned = p.credits;
        r.gemCollected = p.gem;
        r.creaturesFound = p.creatures;
        return recordResult(*m_state, r);
    }

    // Plays in order on the same state and returns the last result only; what the earlier plays
    // did shows in the state. An empty list returns a default RecordedResult.
    RecordedResult finishAll(const std::vector<Play>& plays) const {
        RecordedResult last;
        for (const Play& p : plays) last = finish(p);
        return last;
    }

    // The ids come out in ascending order. A test that compares this with a list directly must
    // write the list in the order of the achievement ids, or sort it first.
    [[nodiscard]] std::vector<int> won() const {
        std::vector<int> ids;
        for (int i = 0; i < ACH_COUNT; ++i) {
            if (m_state->m_achievements[i]) ids.push_back(i);
        }
        return ids;
    }

    // A new run: the state made again from the file the last one wrote.
    void restart() {
        // Unlike fresh(), this keeps the files: the state is written, dropped and read back, so
        // only what the progress file holds survives. The assertion returns from this function
        // alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(m_state->writeStateFile());
        g_state = nullptr;
        m_state.reset();
        m_state = std::make_unique<State>();
        g_state = m_state.get();
    }

    // The owner of the state; g_state only borrows the pointer and has to be set again whenever
    // this is replaced.
    std::unique_ptr<State> m_state;
};

// Above the highest number solvedBefore() fills in these tests (99), so the puzzle played is not
// among those already marked as solved.
constexpr int kPuzzle = 140;

TEST_F(ResultTest, ThePuzzlesRecordKeepsTheBestAndTheMedalThatCameWithIt) {
    struct Case {
        const char* name;
        std::vector<Play> plays;  // on puzzle kPuzzle unless a play says otherwise
        // The last result as returned.
        Medal medal;
        // Perfect means no more moves than the target: 20 of 20 and 12 of 14 are perfect, 22 of 20
        // is a gold but not perfect.
        bool perfect;
        bool wasCompleted;
        // The medal in the puzzle's record just before the last play, so MEDAL_NONE for a first
        // completion.
        int previousMedal;
        // The record after it.
        int recordMedal;
        // Best moves and best time are kept independently and may come from different plays: 50
        // moves in 60000 ms followed by 49 moves in 70000 ms leaves 49 and 60000.
        int bestMoves;
        std::uint32_t bestTime;
        // The difficulty the puzzle was solved on, except that a first completion as a bonus
        // puzzle files it under 5, whatever the difficulty.
        int category;
        bool perfectFlag;
    };
    // The move counts sit next to the medal limits. On Novice with a target of 20, 22 moves still
    // give gold, 23 give silver and 25 bronze; on difficulty 4 with a target of 30, 49 give gold
    // and 50 silver. The medal returned is for the play just finished, while the record keeps the
    // one of the best moves: 23 then 25 returns bronze and leaves silver.
    const std::vector<Case> cases = {
        {"a first gold on Novice", {{0, 2, false, kPuzzle, 22, 20}}, MEDAL_GOLD, false, false, MEDAL_NONE, MEDAL_GOLD, 22,
         42000, 0, false},
        {"a first perfect gold on Medium", {{2, 2, false, kPuzzle, 12, 14}}, MEDAL_GOLD, true, false, MEDAL_NONE,
         MEDAL_GOLD, 12, 42000, 2, true},
        {"silver then a better gold: the medal follows the best moves",
         {{4, 2, false, kPuzzle, 50, 30, 0, 60000}, {4, 2, false, kPuzzle, 49, 30, 0, 70000}}, MEDAL_GOLD, false, true,
         MEDAL_SILVER, MEDAL_GOLD, 49, 60000, 4, false},
        {"a worse replay keeps the best moves and their medal, and a faster time",
         {{0, 2, false, kPuzzle, 23, 20, 0, 50000}, {0, 2, false, kPuzzle, 25, 20, 0, 30000}}, MEDAL_BRONZE, false, true,
         MEDAL_SILVER, MEDAL_SILVER, 23, 30000, 0, false},
        {"the same moves again are no new best", {{0, 2, false, kPuzzle, 25, 20}, {0, 2, false, kPuzzle, 25, 20}},
         MEDAL_BRONZE, false, true, MEDAL_BRONZE, MEDAL_BRONZE, 25, 42000, 0, false},
        {"a bonus puzzle's first completion files it as a bonus puzzle", {{0, 1, true, kPuzzle, 20, 20}}, MEDAL_GOLD,
         true, false, MEDAL_NONE, MEDAL_GOLD, 20, 42000, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const RecordedResult last = finishAll(c.plays);
        EXPECT_EQ(last.puzzle, kPuzzle);
        EXPECT_EQ(last.medal, c.medal);
        EXPECT_EQ(last.perfect, c.perfect);
        EXPECT_EQ(last.wasCompleted, c.wasCompleted);
        EXPECT_EQ(last.previousMedal, c.previousMedal);
        const LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
        EXPECT_EQ(info.completed, 1);
        EXPECT_EQ(info.medal, c.recordMedal);
        EXPECT_EQ(info.bestMoves, c.bestMoves);
        EXPECT_EQ(info.bestTime, c.bestTime);
        EXPECT_EQ(info.category, c.category);
        EXPECT_EQ(info.perfect, c.perfectFlag ? 1 : 0);
        EXPECT_EQ(m_state->m_inLevel, 0);
        // Replays count too, so a row with two plays of the same puzzle expects 2.
        EXPECT_EQ(m_state->m_puzzlesFinished, static_cast<int>(c.plays.size()));
    }
}

TEST_F(ResultTest, ABestToResetIsMeasuredAgainstTheTarget) {
    finish({0, 2, false, kPuzzle, 23, 20});
    // A reference into the state, so the checks below see what the second finish() writes to this
    // same record.
    LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
    // With the flag set, the next result is compared with the target of 20 instead of the stored
    // 23. Twenty is not below twenty, so it is no new best and the silver stays, though 20 moves
    // against 23 would have raised it to gold. The flag is used up by that one result.
    info.resetBest = 1;
    finish({0, 2, false, kPuzzle, 20, 20});
    EXPECT_EQ(info.resetBest, 0);
    EXPECT_EQ(info.bestMoves, 20) << "20 is not below a best reset to the target of 20";
    EXPECT_EQ(info.medal, MEDAL_SILVER) << "so the medal stays the one of the best before";
}

TEST_F(ResultTest, FirstCompletionsOpenPuzzlesTheNextDifficultyAndBonusPuzzles) {
    struct Case {
        const char* name;
        int solvedBefore;  // Novice puzzles solved before
        bool bonus;
        bool replay;  // the played puzzle was solved before
        // A fresh state has 4 Novice puzzles open, and a first completion moves that to 5.
        // solvedBefore() does not touch the number, so the rows with 19 solved before start from 4
        // as well.
        int allowed;  // Novice puzzles open afterwards
        bool unlocked;
        int bonusLevels;
        bool bonusEarned;
    };
    const std::vector<Case> cases = {
        {"the first solve opens one more", 0, false, false, 5, false, 0, false},
        {"the fifth earns a bonus puzzle", 4, false, false, 5, false, 1, true},
        {"the twentieth opens Easy and earns the fourth bonus puzzle", 19, false, false, 5, true, 4, true},
        {"a bonus puzzle opens no difficulty and earns none", 19, true, false, 5, false, 3, false},
        {"a replay opens nothing", 18, false, true, 4, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        solvedBefore(0, c.solvedBefore);
        // Set by hand because solvedBefore() awards nothing. One bonus puzzle is earned for every
        // five solved, and integer division gives what was earned so far: 4 / 5 is 0 and 19 / 5 is
        // 3, so the fifth solve makes it 1 and the twentieth makes it 4.
        m_state->m_bonusLevels[0] = c.solvedBefore / 5;
        // The replayed puzzle joins the 18 solved before, which makes 19 Novice puzzles. If the
        // replay were counted as a new solve it would be the twentieth, and would open Easy and
        // earn a bonus puzzle, so the row would fail.
        if (c.replay) m_state->giveLevelInfo(kPuzzle).completed = 1;
        if (c.replay) m_state->giveLevelInfo(kPuzzle).category = 0;
        const RecordedResult r = finish({0, c.solvedBefore, c.bonus, kPuzzle, 20, 20});
        EXPECT_EQ(m_state->m_allowedLevels[0], c.allowed);
        EXPECT_EQ(r.difficultyUnlocked, c.unlocked);
        EXPECT_EQ(m_state->m_bonusLevels[0], c.bonusLevels);
        EXPECT_EQ(r.bonusEarned, c.bonusEarned);
    }
}

TEST_F(ResultTest, FindsAndCreditsAreKeptEvenWhenTheSolutionWasShown) {
    struct Case {
        const char* name;
        int lockout;
        int creditsBefore;
        Play play;
        // What was really added, not what the play earned. Starting 5 below kCounterLimit, 12
        // earned credits add 5; a negative amount adds 0.
        int creditsAdded;
        bool gem, frog, ladybird, mole, butterfly;
    };
    // The creature flags are separate bits, so joining them with | stands for a puzzle in which
    // all four were caught.
    const int all = LevelResult::kFrog | LevelResult::kLadybird | LevelResult::kMole | LevelResult::kButterfly;
    const std::vector<Case> cases = {
        {"nothing found", 0, 30, {0, 2, false, kPuzzle, 20, 20}, 0, false, false, false, false, false},
        {"a gem and a frog with their credits", 0, 30,
         {0, 2, false, kPuzzle, 20, 20, 0, 42000, 12, true, LevelResult::kFrog}, 12, true, true, false, false, false},
        {"every creature", 0, 30, {0, 2, false, kPuzzle, 20, 20, 0, 42000, 40, false, all}, 40, false, true, true, true,
         true},
        {"credits stop at the file's limit", 0, kCounterLimit - 5, {0, 2, false, kPuzzle, 20, 20, 0, 42000, 12}, 5,
         false, false, false, false, false},
        {"no credits are taken away", 0, 30, {0, 2, false, kPuzzle, 20, 20, 0, 42000, -7}, 0, false, false, false, false,
         false},
        {"locked out after a solution view: finds still kept", 3, 30,
         {0, 2, false, kPuzzle, 20, 20, 0, 42000, 12, true, LevelResult::kMole}, 12, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_state->m_credits = c.creditsBefore;
        m_state->giveLevelInfo(kPuzzle).lockout = c.lockout;
        const RecordedResult r = finish(c.play);
        EXPECT_EQ(r.creditsAdded, c.creditsAdded);
        // Checks the total as well as the returned amount, so that the two cannot drift apart when
        // the limit cuts the credits short.
        EXPECT_EQ(m_state->m_credits, c.creditsBefore + c.creditsAdded);
        const LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
        EXPECT_EQ(info.gemFound, c.gem ? 1 : 0);
        EXPECT_EQ(info.frogFound, c.frog ? 1 : 0);
        EXPECT_EQ(info.ladybirdFound, c.ladybird ? 1 : 0);
        EXPECT_EQ(info.moleFound, c.mole ? 1 : 0);
        EXPECT_EQ(info.butterflyCaught, c.butterfly ? 1 : 0);
    }
}

// A catch is kept only with the finished puzzle (a player who leaves meets the creature again),
// so it is counted, and its trophy won, when the result keeps it, and once.
TEST_F(ResultTest, CatchesAreCountedWhenTheResultKeepsThem) {
    struct Case {
        const char* name;
        int keptBefore;  // creature bits already in the puzzle's record
        int caught;
        int lockout;
        // How much the total of creatures should rise: one for each creature caught that the
        // record did not have yet. A frog kept before and caught again with a mole gives 1, not 2.
        int counted;
        std::vector<int> won;
    };
    const int kFrog = LevelResult::kFrog;
    const int kMole = LevelResult::kMole;
    const std::vector<Case> cases = {
        {"nothing caught", 0, 0, 0, 0, {}},
        {"a frog", 0, kFrog, 0, 1, {ACH_FROG}},
        {"a ladybird", 0, LevelResult::kLadybird, 0, 1, {ACH_LADYBIRD}},
        {"a mole", 0, kMole, 0, 1, {ACH_MOLE}},
        {"the butterfly, which has no trophy", 0, LevelResult::kButterfly, 0, 1, {}},
        {"a frog and a mole", 0, kFrog | kMole, 0, 2, {ACH_FROG, ACH_MOLE}},
        {"a frog kept before is not counted again", kFrog, kFrog | kMole, 0, 1, {ACH_MOLE}},
        {"kept after a solution view too", 0, kMole, 2, 1, {ACH_MOLE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // A start other than zero shows that the result adds to the total instead of setting it: a
        // frog and a mole must give 9.
        m_state->m_creaturesFound = 7;
        LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
        // Only the frog bit is carried over to the record, which is enough because the frog is the
        // only creature a row has as kept before.
        info.frogFound = (c.keptBefore & kFrog) ? 1 : 0;
        info.lockout = c.lockout;
        // A hint and a bronze, so that no trophy of the result itself is won.
        Play play{0, 2, false, kPuzzle, 25, 20, 1};
        play.creatures = c.caught;
        finish(play);
        EXPECT_EQ(m_state->m_creaturesFound, 7 + c.counted);
        // Compared without sorting, so a row with two trophies lists them in id order, the frog
        // before the mole.
        EXPECT_EQ(won(), c.won);
    }
}

// The gem too is counted, with its trophy, when the result keeps it: once per puzzle, however
// often it was collected in puzzles left unfinished.
TEST_F(ResultTest, AGemIsCountedWhenTheResultKeepsIt) {
    struct Case {
        const char* name;
        bool keptBefore;  // the puzzle's record already has its gem
        bool collected;
        int lockout;
        // One for a gem new to this puzzle's record, otherwise 0, whether none was collected or it
        // was already kept.
        int counted;
        std::vector<int> won;
    };
    const std::vector<Case> cases = {
        {"no gem collected", false, false, 0, 0, {}},
        {"a gem", false, true, 0, 1, {ACH_GEM}},
        {"a gem kept before is not counted again", true, true, 0, 0, {}},
        {"kept after a solution view too", false, true, 3, 1, {ACH_GEM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Again not zero, so a gem that was kept before must leave exactly 4 and a new one must
        // make it 5.
        m_state->m_gemsFound = 4;
        LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
        info.gemFound = c.keptBefore ? 1 : 0;
        info.lockout = c.lockout;
        // A hint and a bronze, so that no trophy of the result itself is won.
        Play play{0, 2, false, kPuzzle, 25, 20, 1};
        play.gem = c.collected;
        finish(play);
        EXPECT_EQ(m_state->m_gemsFound, 4 + c.counted);
        // The || binds tighter than the ?:, so this reads as (kept before or collected) ? 1 : 0: a
        // gem once kept is not lost by a play that collects none.
        EXPECT_EQ(info.gemFound, c.keptBefore || c.collected ? 1 : 0);
        EXPECT_EQ(won(), c.won);
    }
}

TEST_F(ResultTest, AResultAfterTheSolutionWasShownRecordsNothingElse) {
    m_state->giveLevelInfo(kPuzzle).lockout = 3;
    // A second locked puzzle shows the difference between the two: a finished play lowers the
    // lockout of the others by one, here 2 to 1, but leaves the one of the puzzle just played at
    // 3.
    m_state->giveLevelInfo(kPuzzle + 1).lockout = 2;
    const RecordedResult r = finish({0, 2, false, kPuzzle, 20, 20});
    // The result reports a locked puzzle as completed before, although its record still says 0, so
    // it does not pass for a first completion.
    EXPECT_TRUE(r.wasCompleted);
    EXPECT_EQ(r.medal, MEDAL_GOLD) << "the medal is still shown";
    const LevelInfo& info = m_state->giveLevelInfo(kPuzzle);
    EXPECT_EQ(info.completed, 0);
    EXPECT_EQ(info.medal, MEDAL_NONE);
    EXPECT_EQ(info.perfect, 0);
    EXPECT_EQ(info.lockout, 3) << "the puzzle in play keeps its lockout";
    EXPECT_EQ(m_state->giveLevelInfo(kPuzzle + 1).lockout, 1) << "the others' move on";
    // The same play on an unlocked puzzle, 20 of 20 without a hint, would win both the first solve
    // trophy and the perfect gold.
    EXPECT_EQ(won(), std::vector<int>{});
    // The play is not remembered as the last one either; both values still say that there is none.
    EXPECT_EQ(m_state->m_lastLevel, -1);
    EXPECT_EQ(m_state->m_lastMedal, -1);
}

TEST_F(ResultTest, AchievementsUpgradesAndStreaksFollowThePuzzlesPlayed) {
    const int kOther = kPuzzle + 1;
    struct Case {
        const char* name;
        std::vector<Play> plays;
        // Counts repeats, not plays: the first medal gives 0, two equal medals in a row on
        // different puzzles give 1 and five give 4. Silver counts like gold, though only gold has
        // the trophies here, and a different medal or the same puzzle again brings it back to 0.
        int streak;
        std::vector<int> won;
    };
    // Hints are used in most plays so that the no-hint trophies stay out of the way.
    const std::vector<Case> cases = {
        {"a first solve without hints, perfect", {{0, 2, false, kPuzzle, 20, 20}}, 0,
         {ACH_SOLVED_NOVICE, ACH_PERFECT_GOLD}},
        {"a first solve with a hint on Hard", {{3, 2, false, kPuzzle, 90, 30, 1}}, 0, {}},
        {"bronze then gold on the same puzzle",
         {{0, 2, false, kPuzzle, 25, 20, 1}, {0, 2, false, kPuzzle, 21, 20, 1}}, 0, {ACH_BRONZE_TO_GOLD}},
        {"bronze then silver", {{0, 2, false, kPuzzle, 25, 20, 1}, {0, 2, false, kPuzzle, 23, 20, 1}}, 0,
         {ACH_BRONZE_TO_SILVER}},
        {"silver then gold", {{0, 2, false, kPuzzle, 23, 20, 1}, {0, 2, false, kPuzzle, 21, 20, 1}}, 0,
         {ACH_SILVER_TO_GOLD}},
        {"gold then bronze is no upgrade", {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 2, false, kPuzzle, 25, 20, 1}},
         0, {}},
        {"bronze on a puzzle, then gold replaying another at the same index: no upgrade",
         {{1, 2, false, kOther, 25, 20, 1}, {0, 2, false, kPuzzle, 25, 20, 1}, {1, 2, false, kOther, 21, 20, 1}}, 0,
         {}},
        {"gold on two puzzles in a row",
         {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 3, false, kOther, 21, 20, 1}}, 1, {ACH_TWO_GOLDS}},
        {"gold on a puzzle and on the bonus puzzle at its index",
         {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 2, true, kOther, 21, 20, 1}}, 1, {ACH_TWO_GOLDS}},
        {"gold twice on the same puzzle is no streak",
         {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 2, false, kPuzzle, 21, 20, 1}}, 0, {}},
        {"silver on two puzzles counts a streak without a trophy",
         {{0, 2, false, kPuzzle, 23, 20, 1}, {0, 3, false, kOther, 23, 20, 1}}, 1, {}},
        {"another medal ends the streak",
         {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 3, false, kOther, 21, 20, 1},
          {0, 4, false, kOther + 1, 25, 20, 1}},
         0, {ACH_TWO_GOLDS}},
        {"five golds in a row",
         {{0, 2, false, kPuzzle, 21, 20, 1}, {0, 3, false, kPuzzle + 1, 21, 20, 1},
          {0, 4, false, kPuzzle + 2, 21, 20, 1}, {0, 5, false, kPuzzle + 3, 21, 20, 1},
          {0, 6, false, kPuzzle + 4, 21, 20, 1}},
         4, {ACH_TWO_GOLDS, ACH_FIVE_GOLDS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        finishAll(c.plays);
        EXPECT_EQ(m_state->m_medalStreak, c.streak);
        std::vector<int> expected = c.won;
        // The rows list trophies in whatever order reads best, while won() returns them by id, so
        // the expected list is sorted before the comparison.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(won(), expected);
        // This is the level index, which puzzles of different difficulties and bonus puzzles can
        // share. It cannot tell on its own whether the same puzzle was played again, which is why
        // some rows put two puzzles at index 2.
        EXPECT_EQ(m_state->m_lastLevel, c.plays.back().level);
    }
}

// The same-puzzle rule across a restart: the puzzle of the last result comes from the progress
// file, not from whatever this process recorded last (here a result on another player's state
// between the two runs, which a new process would never have seen).
TEST_F(ResultTest, UpgradesAndStreaksRememberTheLastPuzzleAcrossARestart) {
    const int kOther = kPuzzle + 1;
    struct Case {
        const char* name;
        Play before;  // the last result of the first run
        Play after;   // the first of the next
        int streak;
        std::vector<int> won;
    };
    const std::vector<Case> cases = {
        {"bronze, restart, gold on the same puzzle: an upgrade", {0, 2, false, kPuzzle, 25, 20, 1},
         {0, 2, false, kPuzzle, 21, 20, 1}, 0, {ACH_BRONZE_TO_GOLD}},
        {"gold, restart, gold on the same puzzle: no streak", {0, 2, false, kPuzzle, 21, 20, 1},
         {0, 2, false, kPuzzle, 21, 20, 1}, 0, {}},
        {"gold, restart, gold on the bonus puzzle at the same index: a streak", {0, 2, false, kPuzzle, 21, 20, 1},
         {0, 2, true, kOther, 21, 20, 1}, 1, {ACH_TWO_GOLDS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        finish(c.before);
        ASSERT_NO_FATAL_FAILURE(restart());
        {
            // A separate State that lives only in this block; g_state keeps pointing at the
            // reloaded one. It records a result on puzzle 190. Were the last puzzle kept in a
            // variable of the process, the next play on 140 would seem to follow 190, so the
            // upgrade would be missed and gold after gold on the same puzzle would count as a
            // streak.
            State another;
            another.m_curDifficulty = 4;
            another.setPlayingLevel(7, false);
            another.setPlayingQVRLevel(kPuzzle + 50);
            LevelResult r;
            r.difficulty = 4;
            r.moves = 30;
            r.targetMoves = 30;
            (void)recordResult(another, r);
        }
        finish(c.after);
        EXPECT_EQ(m_state->m_medalStreak, c.streak);
        EXPECT_EQ(won(), c.won);
    }
}

TEST_F(ResultTest, TheSolvedCountsReachTheirTrophies) {
    // Puzzles 1 to 99 are marked solved in their records, and kPuzzle lies outside them, so the
    // play below is a new completion and the hundredth. The count has to come from the records,
    // since solvedBefore() changes nothing else.
    solvedBefore(0, 99);
    finish({0, 99, false, kPuzzle, 25, 20, 1});
    EXPECT_EQ(m_state->m_achievements[ACH_ALL_NOVICE], 1) << "the hundredth Novice puzzle";
    EXPECT_EQ(m_state->m_achievements[ACH_ALL_LEVELS], 0) << "a hundred of six hundred";
}

}  // namespace
