// The engine's one way into the puzzle data: a view of the three tables and the ratings.
#include "engine/data/Catalogue.h"

const TPuzzleTable& TPuzzleCatalogue::table(int genre) const {
    switch (genre) {
    case EPuzzleSetDemo:
        return m_demo;
    case EPuzzleSetTutorial:
        return m_tutorial;
    default:
        return m_levels;
    }
}

const TPuzzleCatalogue& compiledCatalogue() {
    static const TPuzzleCatalogue s_compiled{
        {KGenre_Levels, KGenre_LevelsSize},
        {KGenre_DEMO, KGenre_DEMOSize},
        {KGenre_TUTOR, KGenre_TUTORSize},
        KPuzzleRating,
        KPuzzleRatingCount,
    };
    return s_compiled;
}
