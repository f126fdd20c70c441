// What can hide under a puzzle's pieces and fly over its board: the hidden gem, the frog, the
// ladybird and the mole, and the butterfly. Kinds, rewards and picture names as tables, and the
// records the play screen keeps for each while a level runs.
#pragma once

#include <cstdint>

class TSprite;

// The kind of a hidden item.
enum TGem : int {
    GEM_NONE = 0,
    GEM_RED = 1,
    GEM_BLUE = 2,
    GEM_GREEN = 3,
    GEM_YELLOW = 4,
    GEM_FROG = 5,
    GEM_LADYBIRD = 6,
    GEM_MOLE = 7,
};

// A butterfly kind, 1..8; 0 is no butterfly.
enum TButterfly : int {
    BUTTERFLY_NONE = 0,
};
constexpr int kButterflyKinds = 8;

// The credits a creature or the butterfly is worth.
constexpr int kCreatureCredits = 1;
constexpr int kButterflyCredits = 2;

// Rows of the compiled message table shown as floaters.
constexpr int kTextButterflyCredits = 210;  // "+ 2 credit!"
constexpr int kTextFrogCredit = 211;
constexpr int kTextMoleCredit = 212;
constexpr int kTextLadybirdCredit = 213;

// Bits of Level::creaturesFoundMask: what was caught in the level being played.
constexpr int kFoundFrog = 1;
constexpr int kFoundLadybird = 2;
constexpr int kFoundMole = 4;
constexpr int kFoundButterfly = 8;

[[nodiscard]] constexpr bool isGemKind(int kind) { return kind >= GEM_RED && kind <= GEM_YELLOW; }
[[nodiscard]] constexpr bool isCreatureKind(int kind) { return kind >= GEM_FROG && kind <= GEM_MOLE; }

// Credits of a gem kind, 0 for anything else.
[[nodiscard]] constexpr int gemCredits(int kind) {
    constexpr int kCredits[] = {0, 4, 3, 1, 2};
    return isGemKind(kind) ? kCredits[kind] : 0;
}

// The floater text row of a gem kind ("4 credits!" .. "1 credit!").
[[nodiscard]] constexpr int gemFloaterText(int kind) {
    constexpr int kTexts[] = {0, 178, 177, 175, 176};
    return isGemKind(kind) ? kTexts[kind] : 0;
}

// The frame of a gem: a shape word by the puzzle number modulo 5 and the colour word.
[[nodiscard]] constexpr const char* gemShapeWord(int variant) {
    constexpr const char* kWords[] = {"square_", "gem_", "diam_", "swirl_", "diamond_"};
    return variant >= 0 && variant < 5 ? kWords[variant] : kWords[0];
}
[[nodiscard]] constexpr const char* gemColourWord(int kind) {
    constexpr const char* kWords[] = {"red", "red", "blue", "green", "yellow"};
    return isGemKind(kind) ? kWords[kind] : kWords[0];
}

// The found byte of each creature in a puzzle's progress record is kept by the level end
// screen from Level::creaturesFoundMask, so a catch is not lost when the puzzle is left.
struct GemRecord {
    TGem kind = GEM_NONE;
    int variant = 0;          // the puzzle number modulo 5
    bool enabled = false;     // the puzzle has a gem pit to show
    bool present = false;     // on the board, to be found or already found
    bool inCreature = false;  // comes out when a creature is caught
    bool visible = false;
    bool soundPlayed = false;
    bool collected = false;   // reached the gem spot
    bool flying = false;      // on its way there
    int column = 0;           // 1-based board cell
    int row = 0;
    float rotation = 0.0f;
    float spin = 0.0f;
    float flightStepX = 0.0f;  // a hundredth of the way to the gem spot
    float flightStepY = 0.0f;
    float flightFactor = 1.0f;
    float flightX = 0.0f;     // offset flown so far from the cell
    float flightY = 0.0f;
    TSprite* sprite = nullptr;  // a child of the board node, made on first use
};

struct CreatureRecord {
    TGem kind = GEM_NONE;
    bool active = false;
    bool foundBefore = false;
    bool seen = false;        // its sound played once
    bool visible = false;
    int column = 0;           // 1-based board cell
    int row = 0;
    int state = 0;
    std::int32_t timer = 0;   // ms
    int frame = 0;            // animation counter
    int hop = 0;              // the frog's hops so far
    float x = 0.0f;           // own movement offsets from the cell's centre
    float y = 0.0f;
    float rotation = 0.0f;
    float alpha = 1.0f;
    // The ladybird's walk: heading 0 up, 1 right, 2 down, 3 left; the turn still to make; the
    // heading it turns to; how far it has walked into the next cell; its wing or leg timer.
    int heading = 0;
    int turnLeft = 0;
    int newHeading = 0;
    float walked = 0.0f;
    std::int32_t frameTimer = 0;
    // Flying off: the climb speed and the sideways offset.
    float climb = 0.0f;
    float drift = 0.0f;
    float z = 102.0f;
    TSprite* sprite = nullptr;  // a child of the board node, made on first use
};

struct ButterflyRecord {
    bool active = false;
    TButterfly kind = BUTTERFLY_NONE;
    int state = 0;            // 0 waiting, 1 flying, 2 landed, 3 caught, 4 gone
    int pose = 0;
    int direction = 1;        // 0 up, 1 down, 2 left, 3 right
    int wingState = 0;
    int bias = 50;            // steering: percent chance to turn left rather than right
    std::int32_t timer = 0;        // ms: start, then the last wing beat
    std::int32_t landAfter = 0;    // ms: not before this
    std::int32_t stayUntil = 0;    // ms: when landed
    float x = 0.0f;           // from the left of the screen
    float y = 0.0f;           // down from the top of the screen
    float fall = 0.0f;
    float rotation = 0.0f;
    float alpha = 1.0f;
    int wingHold = 0;         // wing beats to keep the current pose
    int landColumn = 0;       // 1-based board cell it landed on
    int landRow = 0;
    bool alertShown = false;  // the "catch it when it lands" hint, once per level
    TSprite* sprite = nullptr;  // a child of the board node, made on first use
};
