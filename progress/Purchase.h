// What the shop sells and grants: a hint or a puzzle bomb for credits, and credits for a watched
// rewarded video. The shop screen calls these and shows what they answer.
#pragma once

class State;

namespace Purchase {

constexpr int kHintPrice = 10;
constexpr int kBombPrice = 50;
constexpr int kVideoReward = 30;

enum class Item { Hint, Bomb };

enum class Outcome {
    Bought,
    // No credits at all (a negative total, from a damaged file, counts as none).
    NoCredits,
    // Some credits, but fewer than the price.
    TooFewCredits,
    // The player already holds as many as the progress file can keep.
    AtLimit,
};

[[nodiscard]] int priceOf(Item item);

// Whether the player's credits pay for the item.
[[nodiscard]] bool canAfford(const State& state, Item item);
// How many more credits the item needs: 0 when they pay for it, the whole price when there are
// none (a negative total, from a damaged file, counts as none).
[[nodiscard]] int creditsShort(const State& state, Item item);

// Sells one item: the price leaves the credits and the item is added; any other outcome
// changes nothing. The state is not written.
[[nodiscard]] Outcome buy(State& state, Item item);

// The credits for a watched video, held at the progress file's limit; answers how many were
// added. The state is not written.
int grantVideoReward(State& state);

}  // namespace Purchase
