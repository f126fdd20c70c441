// The colour-blind aid on the medals: with the "Colour signs" option on, the picker's icons, the
// level end screen (the new medal and the one it replaces) and the trophies that show medals use
// the pictures whose medals carry the place they stand for; with it off, the plain ones. Pictures
// of the three screens with the marks at four sizes, for a look.
#include "MenuFixture.h"

#include "platform/app/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "play/Result.h"
#include "progress/Achievement.h"
#include "progress/State.h"
#include "screens/EndMenu.h"
#include "screens/PickerMenu.h"
#include "screens/TrophyMenu.h"
#include "ui/LevelButton.h"
#include "ui/MedalFrames.h"
#include "ui/TButton.h"
#include "ui/TSprite.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MedalMarksTest : public MenuFixture {
protected:
    // The first four Novice puzzles solved with bronze, silver, gold and a perfect gold.
    static void solveWithEveryMedal() {
        solve(0, 4);
        const int medals[] = {MEDAL_BRONZE, MEDAL_SILVER, MEDAL_GOLD, MEDAL_GOLD};
        for (int level = 0; level < 4; ++level) {
            LevelInfo& info = g_state->m_records[puzzleOf(0, level, false)];
            info.medal = medals[level];
            info.perfect = level == 3 ? 1 : 0;
        }
    }
    static std::string marked(const std::string& frame, bool signs) {
        return signs ? frame + kMedalMarkSuffix : frame;
    }
    // The loaded frame of that name; a name the sheets lack fails the comparison with a sprite's.
    static SpriteFrame* frame(const std::string& name) {
        SpriteFrame* found = SpriteFrameCache::instance().getSpriteFrameByName(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The end screen of the third Novice puzzle, solved before with the medal `previous`.
    void finishOver(int previous, const LevelResult& r) {
        g_state->m_curDifficulty = 0;
        g_state->setPlayingLevel(2, false);
        const int puzzle = puzzleOf(0, 2, false);
        g_state->setPlayingQVRLevel(puzzle);
        LevelInfo& info = g_state->m_records[puzzle];
        info.completed = 1;
        info.medal = previous;
        info.bestMoves = 99;
        open(EndMenu::createScene(r));
    }
    static LevelResult result(int moves, int target) {
        LevelResult r;
        r.difficulty = 0;
        r.moves = moves;
        r.targetMoves = target;
        r.gameTime = 42000;
        return r;
    }
};

TEST_F(MedalMarksTest, ThePickersMedalsFollowTheOption) {
    const char* const plain[] = {"medal-bronze-64", "medal-silver-64", "medal-gold-64", "medal-pgold-64"};
    for (const bool signs : {false, true}) {
        SCOPED_TRACE(signs ? "signs on" : "signs off");
        restartMenus(720, 1280);
        solveWithEveryMedal();
        g_state->m_colourSymbols = signs ? 1 : 0;
        open(PickerMenu::createScene());
        ASSERT_NE(g_pickerMenu, nullptr);
        int seen = 0;
        for (const LevelButton* icon : g_pickerMenu->m_buttons) {
            if (icon->m_bonus || icon->m_number >= 4) continue;
            const std::string want = marked(plain[icon->m_number], signs);
            EXPECT_NE(icon->getChildByName(want), nullptr) << icon->getName() << " wants " << want;
            EXPECT_EQ(icon->getChildByName(marked(plain[icon->m_number], !signs)), nullptr) << icon->getName();
            ++seen;
        }
        EXPECT_EQ(seen, 4);
    }
}

TEST_F(MedalMarksTest, TheEndScreensMedalsFollowTheOption) {
    // Replayed for a better medal, so that the medal it replaces is shown too.
    struct Case {
        int moves, target;
        const char* medal;
    } cases[] = {{25, 20, "medal-bronze-256"}, {23, 20, "medal-silver-256"}, {22, 20, "medal-gold-256"},
                 {20, 20, "medal-pgold-256"}};
    for (const bool signs : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.medal) + (signs ? ", signs on" : ", signs off"));
            restartMenus(720, 1280);
            g_state->m_colourSymbols = signs ? 1 : 0;
            finishOver(MEDAL_BRONZE, result(c.moves, c.target));
            ASSERT_NE(g_levelEndMenu, nullptr);
            ASSERT_NE(g_levelEndMenu->m_medalSprite, nullptr);
            EXPECT_EQ(g_levelEndMenu->m_medalSprite->getSpriteFrame(), frame(marked(c.medal, signs)));
            ASSERT_NE(g_levelEndMenu->m_prevMedalSprite, nullptr);
            EXPECT_EQ(g_levelEndMenu->m_prevMedalSprite->getSpriteFrame(), frame(marked("medal-bronze-256", signs)));
        }
    }
}

TEST_F(MedalMarksTest, TheTrophiesShowingMedalsFollowTheOption) {
    const std::vector<int> withMedals = {ACH_SILVER_TO_GOLD, ACH_BRONZE_TO_SILVER, ACH_BRONZE_TO_GOLD,
                                         ACH_PERFECT_GOLD,   ACH_TWO_GOLDS,        ACH_FIVE_GOLDS};
    for (const bool signs : {false, true}) {
        SCOPED_TRACE(signs ? "signs on" : "signs off");
        restartMenus(720, 1280);
        g_state->m_colourSymbols = signs ? 1 : 0;
        open(TrophyMenu::createScene());
        const auto* screen = dynamic_cast<TrophyMenu*>(Director::instance().getRunningScene()->getChildren().front());
        ASSERT_NE(screen, nullptr);
        for (int k = 0; k < ACH_COUNT; ++k) {
            const std::string name = AchievementNames::s_trophyNames[k];
            const bool showsMedals = std::find(withMedals.begin(), withMedals.end(), k) != withMedals.end();
            ASSERT_NE(screen->m_trophies[k], nullptr) << name;
            EXPECT_NE(screen->m_trophies[k]->getChildByName(marked(name, signs && showsMedals)), nullptr) << name;
        }
    }
}

TEST_F(MedalMarksTest, PicturesForReview) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{720, 1280}, Size{1280, 720}, Size{1080, 2400}, Size{800, 600}}) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        restartMenus(s.width, s.height, true);
        solveWithEveryMedal();
        g_state->m_colourSymbols = 1;
        open(PickerMenu::createScene());
        step(30);
        savePicture("medal-marks-picker-" + size);
        restartMenus(s.width, s.height, true);
        g_state->m_colourSymbols = 1;
        for (int k = 0; k < ACH_COUNT; ++k) g_state->m_achievements[k] = 1;
        open(TrophyMenu::createScene());
        step(90);
        savePicture("medal-marks-trophies-" + size);
        restartMenus(s.width, s.height, true);
        g_state->m_colourSymbols = 1;
        finishOver(MEDAL_SILVER, result(22, 20));
        step(240);
        savePicture("medal-marks-end-" + size);
    }
}

}  // namespace
