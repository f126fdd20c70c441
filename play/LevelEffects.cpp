// The board's decorations: finger bobs that make a dragged or replayed piece glow, sparkles
// that twinkle on pieces and around the gem, and the floaters that announce a reward. Every
// pool is fixed; a full pool drops what would not fit. Where the sparkles appear is decoration
// only, so it draws from the C library's generator.
#include "play/Level.h"

#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"
#include "play/BoardSprite.h"
#include "ui/Button.h"
#include "ui/TSprite.h"

#include <cstdlib>

namespace {

constexpr float kSparkleZ = 105.0f;
constexpr int kPieceSparkleOneIn = 130;
constexpr int kTackloSparkleOneIn = 15;
constexpr int kGemSparkleOneIn = 50;
constexpr int kFirstCode = 39;
constexpr int kLastCode = 58;
constexpr int kTargetKey = 1;

// rand() mod n for n of at least 1; a cell too small for a spread of whole units gives 0.
int randBelow(int n) {
    return n >= 1 ? std::rand() % n : 0;
}

bool chance(int oneIn) {
    return randBelow(oneIn) == 0;
}

const CGameState& live() {
    return TBengine.m_gameState;
}

bool shapeIndexValid(int shape) {
    return shape >= 1 && shape < kShapeSlots && shape <= live().m_shapeCount;
}

const unsigned char* patternOf(const TShapeLocation& location) {
    const int s = location.m_shape >= 0 && location.m_shape < KShapeEntries ? location.m_shape : KShapeEntries - 1;
    return &KShapeList[s * KShapePatternSize];
}

}  // namespace

// --- Finger bobs ---

void FingerBob::startFingerBob(int) {
    m_alpha = 1.0f;
    m_active = true;
}

void FingerBob::service() {
    if (!m_active) return;
    m_alpha -= kFadeStep;
    if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_active = false;
    }
}

void Level::initFingerBob(int shape) {
    if (shape >= 0 && shape < kFingerBobs) m_fingerBobs[shape].startFingerBob(shape);
}

void Level::serviceFingerBobs() {
    for (FingerBob& bob : m_fingerBobs) bob.service();
}

void Level::killAllFingerBobs() {
    for (FingerBob& bob : m_fingerBobs) bob.m_active = false;
}

float Level::giveShapesHighlightAlpha(int shape) const {
    if (shape < 0 || shape >= kFingerBobs || !m_fingerBobs[shape].m_active) return 0.0f;
    return m_fingerBobs[shape].m_alpha;
}

// --- Sparkles ---

void Sparkle::startSparkle(int shape, float x, float y, Node* node) {
    m_active = true;
    m_x = x;
    m_y = y;
    m_shape = shape;
    m_rotation = 0.0f;
    m_age = 0;
    m_shrinking = false;
    m_double = false;
    m_reverse = false;
    m_tacklo = false;
    m_scale = kStartScale;
    m_scaleStep = kStartStep;
    m_spin = static_cast<float>(2 + std::rand() % 4);
    // The sprite is made once and then shown and hidden, so that sparkling allocates nothing
    // while the puzzle is played.
    if (!m_sprite) {
        m_sprite = TSprite::create("sparkle");
        if (!m_sprite) return;
        m_sprite->setAnchorPoint({0.5f, 0.5f});
        m_sprite->setGlobalZOrder(kSparkleZ);
        node->addChild(m_sprite);
    }
    m_sprite->setScale(kStartScale);
    m_sprite->setVisible(true);
}

void Sparkle::setDouble() {
    m_double = true;
    if (std::rand() % 2 == 0) m_reverse = true;
}

void Sparkle::setTiny() {
    m_scale = kTinyScale;
    m_scaleStep = kTinyStep;
}

void Sparkle::render(float x, float y, float cell, Level* level) {
    float px = x + m_x;
    float py = y - m_y;
    if (m_shape != 0) {
        if (!shapeIndexValid(m_shape)) {
            kill();
            return;
        }
        const TShapeLocation& shape = live().m_shapes[m_shape];
        px = x + static_cast<float>(shape.m_column - 1) * cell + m_x;
        py = y - static_cast<float>(shape.m_row - 1) * cell + m_y;
        if (level->isGrabbingShape(m_shape)) {
            px += static_cast<float>(static_cast<int>(level->m_dragX));
            py -= static_cast<float>(static_cast<int>(level->m_dragY));
        } else if (level->isMovingShape(m_shape) || level->isEngineMovingShape(shape)) {
            px += static_cast<float>(static_cast<int>(level->m_slideX));
            py -= static_cast<float>(static_cast<int>(level->m_slideY));
        }
    }
    m_rotation += m_spin;
    m_scale += m_shrinking ? -m_scaleStep : m_scaleStep;
    if (m_sprite) {
        m_sprite->setPosition(px, py);
        const float h = m_sprite->getContentSize().height;
        if (h > 0.0f) m_sprite->setScale(m_scale * cell / h);
        m_sprite->setRotation(m_double && !m_reverse ? m_rotation + 45.0f : -(m_rotation + 45.0f));
    }
    m_age += 1;
    if (m_age >= kGrowFrames) m_shrinking = true;
    if (m_scale <= 0.0f) kill();
}

void Sparkle::kill() {
    if (m_sprite) m_sprite->setVisible(false);
    m_active = false;
}

void Sparkle::release(Node* node) {
    if (m_sprite && node) node->removeChild(m_sprite);
    m_sprite = nullptr;
    m_active = false;
}

void Level::driveSparkles() {
    initSparkle(kPieceSparkleOneIn, false);
    initSparkle(kTackloSparkleOneIn, true);
    if (m_gem.visible || m_gem.collected) initGemSparkle();
}

void Level::initSparkle(int oneIn, bool tacklo) {
    if (randBelow(oneIn) != 1) return;
    const int count = live().m_shapeCount;
    if (count < 1) return;
    const int index = std::rand() % count + 1;
    if (!shapeIndexValid(index)) return;
    const TShapeLocation& shape = live().m_shapes[index];
    const bool isTacklo = shape.m_tacklo != 0;
    if (isTacklo != tacklo) return;
    if (shape.m_key == kTargetKey && m_uiMode == MODE_SOLVED_DONE) return;

    int cells[KShapePatternSize];
    int cellCount = 0;
    const unsigned char* pattern = patternOf(shape);
    for (int c = 0; c < KShapePatternSize; ++c) {
        if (pattern[c] >= kFirstCode && pattern[c] <= kLastCode) cells[cellCount++] = c;
    }
    if (cellCount == 0) return;
    const int chosen = cells[std::rand() % cellCount];
    const int j = chosen % 5;
    const int i = chosen / 5;

    Sparkle* free = nullptr;
    for (Sparkle& s : m_sparkles) {
        if (!s.m_active) {
            free = &s;
            break;
        }
    }
    if (!free) return;
    const float S = m_cellSize;
    const int q = static_cast<int>(0.25f * S);
    const float x = static_cast<float>(static_cast<int>(0.25f * S + static_cast<float>(randBelow(q))) +
                                       static_cast<int>(S * static_cast<float>(j)));
    const float y = static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(-static_cast<float>(i) * S)) -
                                                        (0.25f * S + static_cast<float>(randBelow(q)))));
    free->startSparkle(index, x, y, m_boardNode);
    if (isTacklo) {
        if (chance(8)) free->setDouble();
        if (randBelow(8) != 0) free->setTiny();
        free->m_tacklo = true;
    } else if (randBelow(6) != 0) {
        free->setTiny();
    }
}

void Level::initGemSparkle() {
    if (!chance(kGemSparkleOneIn)) return;
    for (Sparkle& s : m_gemSparkles) {
        if (s.m_active) continue;
        const float S = m_cellSize;
        const int spread = static_cast<int>(0.2f * S);
        const float x = static_cast<float>(static_cast<int>(0.35f * S + static_cast<float>(randBelow(spread))));
        const float y = static_cast<float>(static_cast<int>(0.35f * S + static_cast<float>(randBelow(spread))));
        s.startSparkle(0, x, y, m_boardNode);
        if (chance(4)) s.setDouble();
        else if (chance(6)) s.setTiny();
        return;
    }
}

void Level::renderSparkles(int left, int top, int cell) {
    for (Sparkle& s : m_sparkles) {
        if (s.m_active) s.render(static_cast<float>(left), static_cast<float>(top), static_cast<float>(cell), this);
    }
}

void Level::renderGemSparkles(int x, int y, int cell) {
    for (Sparkle& s : m_gemSparkles) {
        if (s.m_active) s.render(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cell), this);
    }
}

void Level::killAllSparkles() {
    for (Sparkle& s : m_sparkles) {
        if (s.m_active) s.kill();
    }
}

// --- Floaters ---

void Level::initFloater(float x, float y, int textIndex) {
    for (Floater& f : m_floaters) {
        if (f.m_active) continue;
        f.init(x, y, textIndex, m_boardNode);
        return;
    }
}

void Level::serviveAndRenderFloaters() {
    for (Floater& f : m_floaters) f.serviveAndRender(m_boardNode);
}

// --- Rotation ---

void Level::endBoardEffects() {
    for (Sparkle& s : m_sparkles) s.release(m_boardNode);
    for (Sparkle& s : m_gemSparkles) s.release(m_boardNode);
    for (Floater& f : m_floaters) f.end();
    for (Button* b : {m_btnMoves, m_btnTarget, m_btnBest, m_btnBomb, m_btnHint, m_btnOptions, m_btnExit, m_btnRestart,
                      m_btnRewind}) {
        if (b && b->m_alive) b->kill();
    }
    // The gem, creature and butterfly sprites are made again on first use on the new board.
    for (TSprite** sprite : {&m_gem.sprite, &m_frog.sprite, &m_ladybird.sprite, &m_mole.sprite, &m_butter.sprite}) {
        dropSprite(*sprite);
    }
}
