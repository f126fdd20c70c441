// The engine instance: construction of its tables, the framework hooks this puzzle leaves
// empty, and the one global engine.
#include "engine/TackloEngine.h"

#include <cstring>

CTackloEngine TBengine;

namespace {

// Poisons a state so that any field read before the loader writes it shows up as 0xfb bytes.
template <typename T>
void poison(T& state) {
    std::memset(static_cast<void*>(&state), 0xfb, sizeof state);
}

}  // namespace

CTackloEngine::CTackloEngine() : m_catalogue(&compiledCatalogue()) {
    poison(m_gameState);
    poison(m_savedState);
    poison(m_howManyState);
    poison(m_mergeState);
    poison(m_collapseState);
    buildKeyTables();
    Px_RateSort();
}

// The position-key numbers come from a generator seeded with 1, drawn alternately for the two
// tables, so every build and every save agrees on them.
void CTackloEngine::buildKeyTables() {
    CFRandom random(1u);
    for (int i = 0; i < kKeyTableEntries; ++i) {
        m_T1[i] = random.Ra_GenNextRandomNumber();
        m_T2[i] = random.Ra_GenNextRandomNumber();
    }
}

void CTackloEngine::setCatalogue(const TPuzzleCatalogue& catalogue) {
    m_catalogue = &catalogue;
    Px_RateSort();
}

int CTackloEngine::Px_ValidateGameState(TEngOrUi) {
    return 0;
}

void CTackloEngine::Px_CalculateMove() {}

void CTackloEngine::Px_PreCalcMoveSetup(const CEvaluationSettings*) {}
