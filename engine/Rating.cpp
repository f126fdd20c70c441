// The difficulty ranking: level puzzles sorted by rating once, and difficulty slots mapped onto
// positions of that ranking.
#include <utility>

#include "engine/TackloEngine.h"

void CTackloEngine::Px_RateSort() {
    const TPuzzleCatalogue& catalogue = *m_catalogue;
    m_ratingCount = catalogue.m_ratingCount < kMaxRatedPuzzles ? catalogue.m_ratingCount : kMaxRatedPuzzles;
    if (m_ratingCount < 0) {
        m_ratingCount = 0;
    }
    for (int i = 0; i < m_ratingCount; ++i) {
        // The small bias by table position spreads equal base ratings over a few hundredths.
        m_ratings[i] = {catalogue.m_ratings[i] + static_cast<double>(i % 16) / 100.0, i + 1};
    }
    // This exact selection sort decides the order of equal ratings, and with it which puzzle
    // sits in each slot; a different sort would reshuffle the difficulties.
    for (int p = 0; p + 1 < m_ratingCount; ++p) {
        int m = p;
        for (int q = p + 1; q < m_ratingCount; ++q) {
            if (m_ratings[q].m_rating < m_ratings[m].m_rating) {
                m = q;
            }
        }
        std::swap(m_ratings[p], m_ratings[m]);
    }
}

bool CTackloEngine::Px_SetPuzzle(int difficulty, int level, int perDifficulty, int bonusPerDifficulty, int bonus,
                                 int& puzzleNumber, double& rating) const {
    if (difficulty < 1 || difficulty > 5 || level < 1 || level > perDifficulty) {
        return false;
    }
    long long slot = level + static_cast<long long>(difficulty - 1) * (perDifficulty + bonusPerDifficulty) +
                     (bonus ? perDifficulty : 0);
    // The two easiest difficulties put their bonus puzzles before their normal ones.
    if (difficulty <= 2) {
        slot += bonus ? -100 : 20;
    }
    // A bonus level past the bonus count would otherwise reach beyond the ranking.
    if (slot < 1 || slot > m_ratingCount) {
        return false;
    }
    puzzleNumber = m_ratings[slot - 1].m_puzzleNumber;
    rating = m_ratings[slot - 1].m_rating;
    return true;
}
