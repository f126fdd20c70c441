// The shop's rules as tables on a fresh progress state, with no screen: what a hint and a bomb
// cost, when nothing is sold, and the video's credits at the file's limit.
#include "../services/AppFixture.h"

#include "progress/Purchase.h"
#include "progress/State.h"
#include "progress/StateFile.h"

#include <memory>
#include <vector>

namespace {

using Purchase::Item;
using Purchase::Outcome;

class PurchaseTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_state = std::make_unique<State>();
        g_state = m_state.get();
    }
    void TearDown() override {
        g_state = nullptr;
        m_state.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<State> m_state;
};

TEST_F(PurchaseTest, AnItemIsSoldOnlyWhenItIsPaidForAndCanBeKept) {
    struct Case {
        const char* name;
        Item item;
        int credits, hints, bombs;
        Outcome outcome;
        bool affordable;
        int missing;  // credits still needed
        int creditsAfter, hintsAfter, bombsAfter;
    };
    const int kLimit = kCounterLimit;
    const std::vector<Case> cases = {
        {"a hint for ten credits", Item::Hint, 30, 0, 0, Outcome::Bought, true, 0, 20, 1, 0},
        {"a bomb for fifty", Item::Bomb, 75, 2, 1, Outcome::Bought, true, 0, 25, 2, 2},
        {"the exact price is enough", Item::Hint, 10, 0, 0, Outcome::Bought, true, 0, 0, 1, 0},
        {"one credit short of a hint", Item::Hint, 9, 0, 0, Outcome::TooFewCredits, false, 1, 9, 0, 0},
        {"one credit short of a bomb", Item::Bomb, 49, 0, 0, Outcome::TooFewCredits, false, 1, 49, 0, 0},
        {"no credits", Item::Hint, 0, 0, 0, Outcome::NoCredits, false, 10, 0, 0, 0},
        {"a negative total from a damaged file buys nothing", Item::Bomb, -60, 0, 0, Outcome::NoCredits, false, 50,
         -60, 0, 0},
        {"hints at the file's limit", Item::Hint, 100, kLimit, 0, Outcome::AtLimit, true, 0, 100, kLimit, 0},
        {"bombs at the file's limit", Item::Bomb, 100, 0, kLimit, Outcome::AtLimit, true, 0, 100, 0, kLimit},
        {"one below the limit still sells", Item::Bomb, 100, 0, kLimit - 1, Outcome::Bought, true, 0, 50, 0, kLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state->m_credits = c.credits;
        m_state->m_hints = c.hints;
        m_state->m_bombs = c.bombs;
        EXPECT_EQ(Purchase::canAfford(*m_state, c.item), c.affordable);
        EXPECT_EQ(Purchase::creditsShort(*m_state, c.item), c.missing);
        EXPECT_EQ(Purchase::buy(*m_state, c.item), c.outcome);
        EXPECT_EQ(m_state->m_credits, c.creditsAfter);
        EXPECT_EQ(m_state->m_hints, c.hintsAfter);
        EXPECT_EQ(m_state->numBombs(), c.bombsAfter);
    }
}

TEST_F(PurchaseTest, AWatchedVideoGrantsThirtyCreditsUpToTheFilesLimit) {
    struct Case {
        int credits, added;
    };
    const int kLimit = kCounterLimit;
    for (const Case& c : {Case{0, 30}, Case{45, 30}, Case{-5, 30}, Case{kLimit - 10, 10}, Case{kLimit, 0}}) {
        SCOPED_TRACE(c.credits);
        m_state->m_credits = c.credits;
        EXPECT_EQ(Purchase::grantVideoReward(*m_state), c.added);
        EXPECT_EQ(m_state->m_credits, c.credits + c.added);
    }
}

}  // namespace
