// The hidden gem and the creatures (frog, ladybird, mole) of a puzzle: placed where the engine
// put them, shown when the pieces above them move away, collected by a tap for credits, and
// animated while they are on the board. The butterfly has its own unit. A catch is counted in
// m_caughtMask and paid by the level end screen, which also marks it found in the puzzle's
// record, so leaving a puzzle unfinished loses nothing and a find is never paid twice.
#include "play/Level.h"

#include "services/Audio.h"
#include "services/System.h"
#include "play/BoardSprite.h"
#include "engine/TackloEngine.h"
#include "progress/State.h"
#include "ui/Megaphone.h"
#include "ui/TLayer.h"
#include "ui/TSprite.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWandSound = 4;
constexpr int kFrogSound = 2;
constexpr int kEekSound = 13;
constexpr int kMoleSound = 12;

constexpr float kCreatureZ = 102.0f;
constexpr float kRaisedZ = 104.0f;
constexpr float kCaughtDrift = 0.5f;
constexpr float kCaughtSpin = 10.0f;
constexpr float kCaughtFade = 0.02f;

// Frog: the croak counter runs through this sequence; the frame is 8 minus its value.
constexpr int kCroak[] = {7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kCroakSteps = 25;
constexpr int kCroakMillis = 21;
constexpr int kFrogWaitMillis = 1000;
constexpr float kHopX[12] = {4, 6, 6, 8, 8, 8, 6, 5, 4, 2, 2, 0};
constexpr float kHopY[12] = {-4, -6, -10, -10, -10, -6, 3, 0, 3, 5, 6, 8};
enum FrogState { FROG_WAITING = 0, FROG_HIDDEN = 1, FROG_CROAKING = 2, FROG_HOPPING = 3, FROG_CAUGHT = 4, FROG_GONE = 5 };

// Ladybird.
constexpr const char* kLadybirdFrames[] = {"ladybird_1", "ladybird_2", "ladybird_3",
                                           "ladybird_fly_1", "ladybird_fly_2", "ladybird_fly_3"};
constexpr int kLadybirdRestMillis = 2000;
constexpr int kWalkFrameMillis = 200;
constexpr int kFlyFrameMillis = 150;
constexpr int kTurnStep = 15;
constexpr float kWalkStep = 5.0f;
enum LadybirdState {
    LADY_RESTING = 0, LADY_HIDDEN = 1, LADY_TURNING = 2, LADY_CAUGHT = 3, LADY_WALKING = 4, LADY_GONE = 5,
    LADY_FLYING = 6,
};
enum Heading { HEAD_UP = 0, HEAD_RIGHT = 1, HEAD_DOWN = 2, HEAD_LEFT = 3 };

// Mole: the pop-up frames (0-based, frame number minus 1).
constexpr int kMolePop[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                            9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
constexpr int kMolePopSteps = static_cast<int>(sizeof kMolePop / sizeof kMolePop[0]);
constexpr int kMolePopMillis = 61;
constexpr int kMoleWaitMillis = 1000;
constexpr int kMoleTries = 1000;
constexpr int kMoleCaughtFrame = 11;
enum MoleState { MOLE_UNDER = 0, MOLE_POPPING = 1, MOLE_UNCOVERED = 2, MOLE_DONE = 3, MOLE_CAUGHT = 4 };

std::int32_t now() {
    return g_system->getMillis();
}

}  // namespace

// --- Placement ---

void Level::initHiddenGem() {
    const CGameState& live = TBengine.m_gameState;
    dropSprite(m_gem.sprite);
    m_gem = GemRecord{};
    m_gem.kind = static_cast<TGem>(live.m_gemKind);
    m_gem.column = live.m_gemColumn;
    m_gem.row = live.m_gemRow;
    m_gem.variant = m_puzzleNumber % 5;
    m_gem.enabled = m_gem.kind != GEM_NONE;
    m_gem.present = isGemKind(m_gem.kind) && (m_autoPlay || m_levelInfo->gemFound == 0) && !m_solutionView;
}

void Level::initCreatures() {
    killCreatures();
    if (m_type != LEVEL_TUTORIAL && (m_solutionView || !g_state->m_creaturesOn)) return;
    CGameState& live = TBengine.m_gameState;
    TGem first = static_cast<TGem>(live.m_creatureAKind);
    if (m_type == LEVEL_TUTORIAL && first == GEM_FROG) first = GEM_MOLE;
    initCreature(live.m_creatureAColumn, live.m_creatureARow, first);
    initCreature(live.m_creatureBColumn, live.m_creatureBRow, static_cast<TGem>(live.m_creatureBKind));

    // A gem inside a creature, unless the puzzle hides its own or one was placed already (a
    // restart must not trade a gem already released or collected for a new one).
    if (live.m_gemKind == GEM_NONE && m_gem.kind == GEM_NONE && live.m_random.Ra_GenRandomNumber(3) == 0) {
        const int d = live.m_random.Ra_GenRandomNumber(14);
        const TGem kind = d >= 8 && d <= 10 ? GEM_YELLOW : d >= 11 && d <= 12 ? GEM_BLUE : d == 13 ? GEM_RED : GEM_GREEN;
        if (!m_autoPlay && m_type != LEVEL_TUTORIAL && m_levelInfo->gemFound == 0) {
            m_gem.kind = kind;
            m_gem.variant = m_puzzleNumber % 5;
            m_gem.inCreature = true;
        }
    }

    const bool butterflyFree = m_levelInfo->butterflyCaught == 0 && (m_caughtMask & kFoundButterfly) == 0;
    if (m_type == LEVEL_TUTORIAL || (m_type == LEVEL_NORMAL && butterflyFree)) {
        const int kind = live.GetButterfly();
        if (kind != 0) resetButter(static_cast<TButterfly>(kind));
    }
}

void Level::initCreature(int column, int row, TGem kind) {
    CreatureRecord* creature = nullptr;
    bool foundBefore = false;
    switch (kind) {
    case GEM_FROG:
        resetFrog();
        creature = &m_frog;
        foundBefore = m_levelInfo->frogFound != 0 || (m_caughtMask & kFoundFrog) != 0;
        break;
    case GEM_LADYBIRD:
        resetLadybird();
        creature = &m_ladybird;
        foundBefore = m_levelInfo->ladybirdFound != 0 || (m_caughtMask & kFoundLadybird) != 0;
        break;
    case GEM_MOLE:
        resetMole();
        creature = &m_mole;
        foundBefore = m_levelInfo->moleFound != 0 || (m_caughtMask & kFoundMole) != 0;
        break;
    default:
        return;
    }
    creature->kind = kind;
    creature->column = column;
    creature->row = row;
    if (foundBefore && !m_autoPlay) {
        creature->active = false;
        creature->foundBefore = true;
        return;
    }
    creature->active = true;
    creature->foundBefore = false;
}

void Level::killCreatures() {
    for (CreatureRecord* c : {&m_frog, &m_ladybird, &m_mole}) {
        dropSprite(c->sprite);
        c->active = false;
        c->visible = false;
    }
    dropSprite(m_butter.sprite);
    m_butter.active = false;
}

void Level::resetFrog() {
    dropSprite(m_frog.sprite);
    m_frog = CreatureRecord{};
    m_frog.kind = GEM_FROG;
    m_frog.state = FROG_HIDDEN;
}

void Level::resetLadybird() {
    dropSprite(m_ladybird.sprite);
    m_ladybird = CreatureRecord{};
    m_ladybird.kind = GEM_LADYBIRD;
    m_ladybird.state = LADY_HIDDEN;
    m_ladybird.timer = now();
    m_ladybird.heading = HEAD_UP;
}

void Level::resetMole() {
    dropSprite(m_mole.sprite);
    m_mole = CreatureRecord{};
    m_mole.kind = GEM_MOLE;
    m_mole.state = MOLE_UNDER;
}

int Level::creaturesFoundMask() const {
    return m_caughtMask;
}

// --- Uncovering ---

namespace {

bool covered(const Level& level, int column, int row) {
    return level.cellXY(column, row) != 0;
}

}  // namespace

void Level::uncoverHiddenItems() {
    if (m_gem.present && !m_gem.collected && !m_gem.flying) {
        const bool under = covered(*this, m_gem.column, m_gem.row);
        if (!under && !m_gem.visible) {
            m_gem.visible = true;
            if (!m_gem.soundPlayed) g_audio->playSFX(kWandSound);
            m_gem.soundPlayed = true;
        } else if (under) {
            m_gem.visible = false;
        }
    }

    if (m_frog.active && m_frog.state <= FROG_CROAKING) {
        const bool under = covered(*this, m_frog.column, m_frog.row);
        if (!under && !m_frog.visible) {
            m_frog.visible = true;
            if (!m_frog.seen) g_audio->playSFX(kFrogSound);
            m_frog.seen = true;
            m_frog.state = FROG_CROAKING;
            m_frog.timer = now();
            m_frog.frame = 0;
        } else if (under && m_frog.visible) {
            m_frog.visible = false;
            m_frog.state = FROG_HIDDEN;
        }
    }

    if (m_ladybird.active && (m_ladybird.state == LADY_RESTING || m_ladybird.state == LADY_HIDDEN)) {
        const bool under = covered(*this, m_ladybird.column, m_ladybird.row);
        if (!under && !m_ladybird.visible) {
            m_ladybird.visible = true;
            if (!m_ladybird.seen) g_audio->playSFX(kEekSound);
            m_ladybird.seen = true;
            m_ladybird.state = LADY_RESTING;
            m_ladybird.timer = now();
        } else if (under && m_ladybird.visible) {
            m_ladybird.visible = false;
            m_ladybird.state = LADY_HIDDEN;
        }
    }

    if (m_mole.active && m_mole.state != MOLE_CAUGHT && m_mole.state != MOLE_DONE) {
        const bool under = covered(*this, m_mole.column, m_mole.row);
        if (!under && !m_mole.visible) {
            m_mole.visible = true;
            if (!m_mole.seen) g_audio->playSFX(kMoleSound);
            m_mole.seen = true;
            if (m_mole.state == MOLE_UNDER) m_mole.state = MOLE_UNCOVERED;
            m_mole.timer = now();
        } else if (under && m_mole.visible) {
            m_mole.visible = false;
            m_mole.state = MOLE_UNDER;
            dropSprite(m_mole.sprite);
        }
    }
}

// --- Where a collected gem is shown ---

namespace {

// The gem spot of the layout, moved in just far enough that the whole spinning gem stays on the
// screen: on a tall phone the spot lies closer to the edge than half a (large) cell.
Vec2 gemSpot(const Level& level) {
    float half = 0.5f * level.m_cellSize;
    if (level.m_gem.sprite) {
        const Size size = level.m_gem.sprite->getContentSize();
        half = std::fmax(half, 0.5f * level.m_pieceScale * std::hypot(size.width, size.height));
    }
    const float left = g_system->originX() + half;
    const float bottom = g_system->originY() + half;
    const float right = g_system->originX() + g_system->renderWidth() - half;
    const float top = g_system->originY() + g_system->renderHeight() - half;
    return {std::fmin(std::fmax(level.m_gemSpotX, left), right), std::fmin(std::fmax(level.m_gemSpotY, bottom), top)};
}

}  // namespace

// --- Taps ---

namespace {

// Credits and counts for a catch, outside demonstrations and the tutorial.
bool rewards(const Level& level) {
    return !level.m_autoPlay && level.m_type != LEVEL_TUTORIAL;
}

// A tap that changed what lies under the finger waits for the finger to lift, so that holding
// it does not act on what the tap uncovered; demonstrations keep playing.
void waitForLift(Level& level) {
    if (level.m_uiMode == MODE_IDLE) level.m_uiMode = MODE_WAIT_RELEASE;
}

// Where a finger is: world position and, on the board, its cell (1-based).
struct TapPoint {
    float x;
    float y;
    bool onBoard;
    int column;
    int row;
};

TapPoint tapPoint(const Level& level) {
    const float x = static_cast<float>(level.m_layer->m_touchX);
    const float y = static_cast<float>(level.m_layer->m_touchY);
    const float S = level.m_cellSize;
    const bool onBoard = level.m_boardLeft < x && x < level.m_boardLeft + static_cast<float>(level.m_columns) * S &&
                         level.m_boardTop - static_cast<float>(level.m_rows) * S < y && y < level.m_boardTop;
    if (!onBoard) return {x, y, false, 0, 0};
    return {x, y, true, static_cast<int>(std::trunc(x - level.m_boardLeft) / S) + 1,
            static_cast<int>(std::trunc(level.m_boardTop - y) / S) + 1};
}

// The butterfly: a flying one explains itself once; a landed one is caught on its cell and
// scared off by a tap anywhere else on the board. True when the tap was used up.
bool tapButterfly(Level& level, const TapPoint& p) {
    ButterflyRecord& b = level.m_butter;
    const float S = level.m_cellSize;
    if (!b.active) return false;
    if (b.state == 1) {
        const float fromTop = g_system->originY() + g_system->renderHeight() - p.y;
        const bool onIt = p.x > b.x - 0.5f * S && p.x < b.x + S && fromTop > b.y - 0.5f * S && fromTop < b.y + S;
        if (!onIt || b.alertShown || level.m_autoPlay) return false;
        b.alertShown = true;
        g_audio->playSFX(kEekSound);
        waitForLift(level);
        g_megaphone->infoAlert(INFO_CATCH_BUTTERFLY, true);
        return true;
    }
    if (b.state != 2 || !p.onBoard) return false;
    if (p.column != b.landColumn || p.row != b.landRow) {
        level.butterEscape();
        return false;
    }
    g_audio->playSFX(kWandSound);
    if (level.m_type != LEVEL_TUTORIAL) g_megaphone->infoAlert(INFO_BUY_WITH_CREDITS, true);
    if (rewards(level)) {
        level.m_caughtMask |= kFoundButterfly;
        level.m_creditsEarned += kButterflyCredits;
        level.initFloater(b.x, g_system->originY() + g_system->renderHeight() - b.y + 0.5f * S, kTextButterflyCredits);
    }
    b.state = 3;
    b.alpha = 1.0f;
    return true;
}

// The collected gem at its spot explains that it is paid with the finished puzzle.
bool tapCollectedGem(Level& level, const TapPoint& p) {
    const float half = 0.5f * level.m_cellSize;
    const Vec2 spot = gemSpot(level);
    if (!level.m_gem.collected || std::fabs(p.x - spot.x) >= half || std::fabs(p.y - spot.y) >= half) return false;
    if (level.m_uiMode == MODE_IDLE) {
        g_megaphone->infoAlert(INFO_GEM_CREDITS, false);
        waitForLift(level);
    }
    return true;
}

// The hidden gem, uncovered: collected once, when the tap starts its flight. The finger may
// stay down for the whole flight, which must not pay it again.
bool tapGem(Level& level, const TapPoint& p) {
    GemRecord& gem = level.m_gem;
    if (!gem.present || gem.collected || gem.flying || gem.inCreature || p.column != gem.column || p.row != gem.row)
        return false;
    g_audio->playSFX(kWandSound);
    gem.flying = true;
    gem.spin = 45.0f;
    gem.flightFactor = 1.0f;
    gem.flightX = 0.0f;
    gem.flightY = 0.0f;
    // Counted, with its trophy, when the finished puzzle keeps it (play/Result.h).
    if (rewards(level)) g_megaphone->infoAlert(INFO_EXCHANGE_GEMS, true);
    level.m_creditsEarned += gemCredits(gem.kind);
    level.initFloater(level.m_gemX, level.m_gemY + 0.8f * level.m_cellSize, gemFloaterText(gem.kind));
    waitForLift(level);
    return true;
}

struct Catch {
    CreatureRecord& creature;
    bool catchable;
    int caughtState;
    int found;
    int text;
};

// A creature in a state where it can be caught, on the tapped cell: its credit, noted in the
// level only (the finished puzzle's result keeps and counts it, play/Result.h), and a gem it hid
// comes out where it was.
bool tapCreature(Level& level, const TapPoint& p, const Catch& c) {
    CreatureRecord& creature = c.creature;
    if (!creature.active || !creature.visible || !c.catchable || creature.column != p.column || creature.row != p.row)
        return false;
    g_audio->playSFX(kWandSound);
    if (rewards(level)) {
        level.m_caughtMask |= c.found;
        level.m_creditsEarned += kCreatureCredits;
        level.initFloater(level.m_boardLeft + (static_cast<float>(p.column) - 0.5f) * level.m_cellSize,
                          level.m_boardTop - (static_cast<float>(p.row) - 0.5f) * level.m_cellSize, c.text);
    }
    creature.state = c.caughtState;
    creature.alpha = 1.0f;
    GemRecord& gem = level.m_gem;
    if (gem.inCreature) {
        gem.inCreature = false;
        gem.present = true;
        gem.column = p.column;
        gem.row = p.row;
        gem.spin = 90.0f;
    }
    waitForLift(level);
    return true;
}

}  // namespace

void Level::serviceItemTaps() {
    if (m_uiMode != MODE_IDLE && m_uiMode != MODE_AUTO_NEXT && m_uiMode != MODE_AUTO_SLIDE) return;
    if (!m_layer || m_layer->m_presses[0] == 0 || m_cellSize <= 0.0f) return;
    const TapPoint p = tapPoint(*this);
    if (tapButterfly(*this, p) || tapCollectedGem(*this, p)) return;
    if (!p.onBoard || covered(*this, p.column, p.row)) return;
    if (tapGem(*this, p)) return;
    const Catch catches[] = {
        {m_frog, m_frog.state == FROG_WAITING || m_frog.state == FROG_CROAKING, FROG_CAUGHT, kFoundFrog,
         kTextFrogCredit},
        {m_ladybird, m_ladybird.state == LADY_RESTING, LADY_CAUGHT, kFoundLadybird, kTextLadybirdCredit},
        {m_mole, m_mole.state == MOLE_POPPING, MOLE_CAUGHT, kFoundMole, kTextMoleCredit},
    };
    for (const Catch& c : catches) {
        if (tapCreature(*this, p, c)) return;
    }
}

// --- Drawing ---

namespace {

void cellCentre(const Level& level, int column, int row, float& x, float& y) {
    x = level.m_boardLeft + (static_cast<float>(column) - 0.5f) * level.m_cellSize;
    y = level.m_boardTop - (static_cast<float>(row) - 0.5f) * level.m_cellSize;
    if (isBoardSlideMode(level.m_uiMode)) x += level.m_slideX;
}

// A caught creature drifts, spins and fades; true once it has faded away.
bool fadeCaught(CreatureRecord& c) {
    c.x += kCaughtDrift;
    c.rotation += kCaughtSpin;
    c.alpha -= kCaughtFade;
    return c.alpha <= 0.0f;
}

}  // namespace

void Level::renderItemsBeforePieces() {
    if (m_gem.collected && m_gem.present) renderCollectedGem(1.0f);
    if (m_frog.active && m_frog.state != FROG_HOPPING && m_frog.state != FROG_CAUGHT) doAndRenderFrog();
    if (m_ladybird.active) doAndRenderLadybird(0.0f, 0.0f);
    if (m_mole.active && m_mole.state != MOLE_CAUGHT) doAndRenderMole(0.0f, 0.0f);
    if (m_gem.present && !m_gem.collected && !m_gem.flying && !m_gem.inCreature) {
        float x = m_boardLeft + static_cast<float>(m_gem.column - 1) * m_cellSize;
        const float y = m_boardTop - static_cast<float>(m_gem.row - 1) * m_cellSize;
        if (isBoardSlideMode(m_uiMode)) x += m_slideX;
        renderGem(1.0f, x, y);
    }
}

void Level::renderItemsAfterPieces() {
    if (m_gem.flying) doFlyingGem();
    if (m_frog.active && (m_frog.state == FROG_HOPPING || m_frog.state == FROG_CAUGHT)) doAndRenderFrog();
    if (m_ladybird.active && (m_ladybird.state == LADY_CAUGHT || m_ladybird.state == LADY_FLYING))
        doAndRenderLadybird(0.0f, 0.0f);
    if (m_mole.active && m_mole.state == MOLE_CAUGHT) doAndRenderMole(0.0f, 0.0f);
    if (m_butter.active && (m_type == LEVEL_TUTORIAL || m_levelInfo->butterflyCaught == 0)) doAndRenderButter();
}

void Level::doAndRenderFrog() {
    CreatureRecord& f = m_frog;
    const std::int32_t t = now();
    switch (f.state) {
    case FROG_HIDDEN:
        f.frame = 0;
        if (f.sprite) f.sprite->setVisible(false);
        return;
    case FROG_CROAKING:
        while (t - f.timer >= kCroakMillis && f.state == FROG_CROAKING) {
            f.timer += kCroakMillis;
            f.frame += 1;
            if (f.frame >= kCroakSteps) {
                f.state = FROG_WAITING;
                f.timer = t;
            }
        }
        break;
    case FROG_WAITING:
        if (t - f.timer >= kFrogWaitMillis) {
            f.state = FROG_HOPPING;
            f.frame = kCroakSteps;
            f.hop = 0;
        }
        break;
    case FROG_CAUGHT:
        if (fadeCaught(f)) f.state = FROG_GONE;
        break;
    default:
        break;
    }
    if (f.state == FROG_GONE) {
        dropSprite(f.sprite);
        f.active = false;
        if (m_type == LEVEL_TUTORIAL) m_stepDone = true;
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    cellCentre(*this, f.column, f.row, x, y);
    nukeAdjust(x, y, f.column, f.row);
    float hopDrop = 0.0f;
    if (f.state == FROG_HOPPING) {
        const int step = f.hop % 12;
        f.x += kHopX[step];
        hopDrop = kHopY[step];
        f.hop += 1;
        if (x + f.x > g_system->originX() + g_system->renderWidth()) {
            f.state = FROG_GONE;
            dropSprite(f.sprite);
            f.active = false;
            return;
        }
    }
    const int counter = f.frame < kCroakSteps ? f.frame : kCroakSteps;
    const std::string frame = "frogC_" + std::to_string(8 - kCroak[counter]);
    const float z = f.state == FROG_HOPPING || f.state == FROG_CAUGHT ? kRaisedZ : kCreatureZ;
    showSprite(spriteFor(f.sprite, frame, m_pieceScale, z, m_boardNode), x + f.x, y - hopDrop, f.rotation, f.alpha);
}

namespace {

void stepNeighbour(int heading, int& column, int& row) {
    switch (heading) {
    case HEAD_UP: row -= 1; break;
    case HEAD_RIGHT: column += 1; break;
    case HEAD_DOWN: row += 1; break;
    default: column -= 1; break;
    }
}

// Degrees per frame the ladybird's sprite turns on its way from one heading to another.
int turnDirection(int from, int to) {
    if (from == to) return 0;
    switch (from) {
    case HEAD_UP: return to == HEAD_LEFT ? -1 : 1;
    case HEAD_RIGHT: return to == HEAD_UP ? -1 : 1;
    case HEAD_DOWN: return to == HEAD_LEFT ? 1 : -1;
    default: return to == HEAD_DOWN ? -1 : 1;
    }
}

}  // namespace

namespace {

// Resting: after two seconds it looks for a covered neighbour, up, right, down, left, and
// turns toward it; with none it stays hidden when covered or flies off.
void ladybirdRests(Level& level, CreatureRecord& b, std::int32_t t) {
    if (t - b.timer < kLadybirdRestMillis) return;
    b.timer = t;
    for (int heading = HEAD_UP; heading <= HEAD_LEFT; ++heading) {
        int column = b.column;
        int row = b.row;
        stepNeighbour(heading, column, row);
        if (column < 1 || column > level.m_columns || row < 1 || row > level.m_rows || !covered(level, column, row))
            continue;
        b.newHeading = heading;
        b.turnLeft = heading == b.heading ? 0 : (heading + 2) % 4 == b.heading ? 180 : 90;
        b.state = LADY_TURNING;
        return;
    }
    b.state = covered(level, b.column, b.row) ? LADY_HIDDEN : LADY_FLYING;
}

void ladybirdTurns(CreatureRecord& b) {
    if (b.turnLeft > 0) {
        b.turnLeft -= kTurnStep;
        b.rotation += static_cast<float>(kTurnStep * turnDirection(b.heading, b.newHeading));
        return;
    }
    b.heading = b.newHeading;
    b.walked = 0.0f;
    b.rotation = static_cast<float>(90 * b.heading);
    b.state = LADY_WALKING;
}

// Walking into the next cell; once there it hides when that cell is covered.
void ladybirdWalks(Level& level, CreatureRecord& b, std::int32_t t) {
    b.walked += kWalkStep;
    if (b.walked < level.m_cellSize) return;
    stepNeighbour(b.heading, b.column, b.row);
    b.walked = 0.0f;
    b.timer = t;
    b.visible = !covered(level, b.column, b.row);
    b.state = b.visible ? LADY_RESTING : LADY_HIDDEN;
}

// Flying off: climbing faster each frame, drifting and tilting with the drift, fading.
void ladybirdFlies(CreatureRecord& b) {
    b.climb += 2.0f;
    b.y += b.climb;
    const float sideways = static_cast<float>(3 - std::rand() % 6);
    b.drift += sideways;
    const float tilt = sideways > 0.0f ? 2.0f : sideways < 0.0f ? -2.0f : 0.0f;
    b.rotation = std::fmax(-15.0f, std::fmin(15.0f, b.rotation + tilt));
    b.alpha -= 0.005f;
    if (b.alpha <= 0.0f) b.state = LADY_GONE;
}

}  // namespace

void Level::doAndRenderLadybird(float, float) {
    CreatureRecord& b = m_ladybird;
    const std::int32_t t = now();
    int frame = 0;
    switch (b.state) {
    case LADY_HIDDEN:
        b.timer = t;
        if (b.sprite) b.sprite->setVisible(false);
        return;
    case LADY_RESTING:
        ladybirdRests(*this, b, t);
        break;
    case LADY_TURNING:
        frame = (t / kWalkFrameMillis) % 2 + 1;
        ladybirdTurns(b);
        break;
    case LADY_WALKING:
        frame = (t / kWalkFrameMillis) % 2 + 1;
        ladybirdWalks(*this, b, t);
        break;
    case LADY_FLYING:
        frame = (t / kFlyFrameMillis) % 2 + 4;
        ladybirdFlies(b);
        break;
    case LADY_CAUGHT:
        if (fadeCaught(b)) b.state = LADY_GONE;
        break;
    default:
        break;
    }
    float x = 0.0f;
    float y = 0.0f;
    cellCentre(*this, b.column, b.row, x, y);
    nukeAdjust(x, y, b.column, b.row);
    if (b.state == LADY_WALKING) {
        const float dx[] = {0.0f, 1.0f, 0.0f, -1.0f};
        const float dy[] = {1.0f, 0.0f, -1.0f, 0.0f};
        x += dx[b.heading] * b.walked;
        y += dy[b.heading] * b.walked;
    }
    x += b.x + b.drift;
    y += b.y;
    // Off the screen above or below, it has gone.
    if (y <= -30.0f || y >= g_system->originY() + g_system->renderHeight() + 30.0f) b.state = LADY_GONE;
    if (b.state == LADY_GONE) {
        dropSprite(b.sprite);
        b.active = false;
        if (m_type == LEVEL_TUTORIAL) m_stepDone = true;
        return;
    }
    const float z = b.state == LADY_FLYING || b.state == LADY_CAUGHT ? kRaisedZ : kCreatureZ;
    showSprite(spriteFor(b.sprite, kLadybirdFrames[frame], m_pieceScale, z, m_boardNode), x, y, b.rotation, b.alpha);
}

void Level::doAndRenderMole(float, float) {
    CreatureRecord& m = m_mole;
    const std::int32_t t = now();
    int frame = 0;
    switch (m.state) {
    case MOLE_UNDER:
    case MOLE_DONE:
        if (m.sprite) m.sprite->setVisible(false);
        return;
    case MOLE_UNCOVERED:
        if (t - m.timer >= kMoleWaitMillis) {
            m.frame = 0;
            m.timer = t;
            m.state = MOLE_POPPING;
        }
        break;
    case MOLE_POPPING:
        while (t - m.timer >= kMolePopMillis && m.state == MOLE_POPPING) {
            m.timer += kMolePopMillis;
            m.frame += 1;
            if (m.frame >= kMolePopSteps) {
                // Burrows and comes up again under another piece.
                m.state = MOLE_UNDER;
                m.visible = false;
                dropSprite(m.sprite);
                for (int i = 0; i < kMoleTries; ++i) {
                    m.column = std::rand() % m_columns + 1;
                    m.row = std::rand() % m_rows + 1;
                    if (covered(*this, m.column, m.row)) break;
                }
                return;
            }
        }
        frame = kMolePop[m.frame];
        break;
    case MOLE_CAUGHT:
        frame = kMoleCaughtFrame - 1;
        if (fadeCaught(m)) {
            dropSprite(m.sprite);
            m.state = MOLE_DONE;
            m.active = false;
            if (m_type == LEVEL_TUTORIAL) m_stepDone = true;
            return;
        }
        break;
    default:
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    cellCentre(*this, m.column, m.row, x, y);
    nukeAdjust(x, y, m.column, m.row);
    const float z = m.state == MOLE_CAUGHT ? kRaisedZ : kCreatureZ;
    showSprite(spriteFor(m.sprite, "mole_" + std::to_string(frame + 1), m_pieceScale, z, m_boardNode), x + m.x, y,
         m.rotation, m.alpha);
}

// --- The gem ---

std::string Level::giveGemTexture() {
    return std::string(gemShapeWord(m_gem.variant)) + gemColourWord(m_gem.kind);
}

namespace {

void spin(GemRecord& gem) {
    if (gem.spin > 0.001f) gem.spin *= 0.96f;
    gem.rotation += gem.spin;
}

}  // namespace

void Level::renderGem(float alpha, float x, float y) {
    spin(m_gem);
    m_gemX = x + 0.5f * m_cellSize;
    m_gemY = y - 0.5f * m_cellSize;
    const Vec2 spot = gemSpot(*this);
    m_gem.flightStepX = (spot.x - m_gemX) / 100.0f;
    m_gem.flightStepY = (spot.y - m_gemY) / 100.0f;
    TSprite* sprite = spriteFor(m_gem.sprite, giveGemTexture(), m_pieceScale, kCreatureZ, m_boardNode);
    showSprite(sprite, m_gemX, m_gemY, m_gem.rotation, alpha);
    if (alpha > 0.5f && m_gem.visible) {
        renderGemSparkles(static_cast<int>(x), static_cast<int>(y), static_cast<int>(m_cellSize));
    }
}

void Level::doFlyingGem() {
    spin(m_gem);
    m_gem.flightX += m_gem.flightStepX * m_gem.flightFactor;
    m_gem.flightY += m_gem.flightStepY * m_gem.flightFactor;
    m_gem.flightFactor *= 1.2f;
    const float x = m_gemX + m_gem.flightX;
    const float y = m_gemY + m_gem.flightY;
    const float spotX = gemSpot(*this).x;
    const bool arrived = m_gem.flightStepX <= 0.0f ? x <= spotX : x >= spotX;
    if (arrived) {
        m_gem.flying = false;
        m_gem.spin = 45.0f;
        if (m_autoPlay || m_type == LEVEL_TUTORIAL) {
            m_gem.present = false;
            dropSprite(m_gem.sprite);
            if (m_type == LEVEL_TUTORIAL) m_stepDone = true;
            return;
        }
        m_gem.collected = true;
        renderCollectedGem(1.0f);
        return;
    }
    showSprite(spriteFor(m_gem.sprite, giveGemTexture(), m_pieceScale, kRaisedZ, m_boardNode), x, y, m_gem.rotation,
               1.0f);
}

void Level::renderCollectedGem(float alpha) {
    spin(m_gem);
    const Vec2 spot = gemSpot(*this);
    showSprite(spriteFor(m_gem.sprite, giveGemTexture(), m_pieceScale, kRaisedZ, m_boardNode), spot.x, spot.y,
         m_gem.rotation, alpha);
    if (alpha > 0.5f) {
        const float half = 0.5f * m_cellSize;
        renderGemSparkles(static_cast<int>(spot.x - half), static_cast<int>(spot.y + half),
                          static_cast<int>(m_cellSize));
    }
}
