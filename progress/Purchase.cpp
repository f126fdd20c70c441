// The shop's prices, limits and grants; see Purchase.h.
#include "progress/Purchase.h"

#include "progress/State.h"
#include "progress/StateFile.h"

#include <algorithm>

namespace Purchase {

namespace {

// Counters stop at the progress file's limit, beyond which a saved value would not be read back.
int addUpToLimit(int count, int amount) {
    return count + std::min(amount, kCounterLimit - std::min(count, kCounterLimit));
}

int owned(const State& state, Item item) {
    return item == Item::Bomb ? state.numBombs() : state.m_hints;
}

}  // namespace

int priceOf(Item item) {
    return item == Item::Bomb ? kBombPrice : kHintPrice;
}

bool canAfford(const State& state, Item item) {
    return state.m_credits >= priceOf(item);
}

int creditsShort(const State& state, Item item) {
    return priceOf(item) - std::clamp(state.m_credits, 0, priceOf(item));
}

Outcome buy(State& state, Item item) {
    const int credits = state.m_credits;
    if (credits <= 0) return Outcome::NoCredits;
    if (credits < priceOf(item)) return Outcome::TooFewCredits;
    // At the limit one more would be lost, so nothing is sold.
    if (owned(state, item) >= kCounterLimit) return Outcome::AtLimit;
    state.m_credits -= priceOf(item);
    if (item == Item::Bomb) {
        state.incBombs();
    } else {
        state.m_hints += 1;
    }
    return Outcome::Bought;
}

int grantVideoReward(State& state) {
    const int before = state.m_credits;
    state.m_credits = addUpToLimit(before, kVideoReward);
    return state.m_credits - before;
}

}  // namespace Purchase
