// The in-level image as bytes: what a save holds in its unused regions, and which images read
// back from a file are refused before the engine replays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "PuzzleFixtures.h"
#include "engine/TackloEngine.h"
#include "engine/data/ShapeTables.h"

namespace {

// Plays a short game, takes its save image as raw bytes, and checks what those bytes hold and
// which altered copies IsSaveImageUsable turns away. The fixture's m_image stays unchanged as the
// master copy; tests alter a CGameState built from it or a copied byte vector. The random test
// loads each altered copy into the shared engine and, if it is accepted, plays on from it, so an
// image that passes the check must also survive replay, move generation, hints and rewinding.
class SaveImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine->setCatalogue(m_catalogue.view());
        CNewGameSettings settings = settingsFor(EPuzzleSetLevels, 1, 1, 0, 4321);
        settings.level = 7;  // hides a gem
        ASSERT_TRUE(m_engine->Px_InitialiseNewGame(EUserSide, &settings));
        // Takes moves 0, 1 and 2 of successive lists, wrapping if a list is shorter, so the game
        // is the same on each run. Three entries are needed because the corruption table alters
        // history entries 0, 1 and 2.
        for (int i = 0; i < 3; ++i) {
            CGameSpecificMove* list = nullptr;
            const int count = m_engine->Px_GenerateMoves(EUserSide, &list);
            ASSERT_GT(count, 0);
            CGameSpecificMove move = list[i % count];
            ASSERT_TRUE(m_engine->Px_AddMoveToHistory(EUserSide, move, 0));
        }
        // Saving takes the start position with the whole history, as the play screen does.
        const int position = m_engine->m_gameState.m_historyPosition;
        m_engine->Px_RestoreGameState(EUserSide, &m_engine->m_savedState, 0);
        // Has to follow the restore: an image taken at position 3 would be refused, since a save
        // must hold the start position.
        m_image.assign(reinterpret_cast<const unsigned char*>(&m_engine->m_gameState),
                       reinterpret_cast<const unsigned char*>(&m_engine->m_gameState) + kSaveImageBytes);
        ASSERT_TRUE(m_engine->Px_RepositionGame(EUserSide, position));
    }
    std::unique_ptr<CGameState> imageState() const {
        auto state = std::make_unique<CGameState>();
        // The image fills only the leading kSaveImageBytes, so the rest of the state is zeroed
        // first to give it known contents.
        std::memset(static_cast<void*>(state.get()), 0, sizeof(CGameState));
        std::memcpy(static_cast<void*>(state.get()), m_image.data(), kSaveImageBytes);
        return state;
    }

    std::unique_ptr<CTackloEngine> m_engine = std::make_unique<CTackloEngine>();
    CFixtureCatalogue m_catalogue{{fixtures::largest()}, {}, {}};
    // The undamaged image, rebuilt by SetUp for each test.
    std::vector<unsigned char> m_image;
};

TEST_F(SaveImageTest, UnusedRegionsOfASaveAreZero) {
    struct Region {
        int m_offset;
        int m_size;
    };
    // These regions are the exact gaps between the entries of kFields: together the two tables
    // cover the image from 0 to 52,492 with no overlap. For example, the field at 460 is 170 bytes
    // long and ends at 630, the next starts at 632, and the two bytes between are listed here. A
    // layout change has to be made in both tables.
    const Region regions[] = {{0, 116},     {630, 2},    {2900, 16},  {2917, 3},   {2920, 332}, {3508, 16016},
                              {19524, 4},   {19700, 160}, {19861, 3}, {19864, 1224}, {35312, 8}, {35328, 12},
                              {36404, 4}};
    for (const Region& r : regions) {
        for (int i = 0; i < r.m_size; ++i) {
            ASSERT_EQ(m_image[r.m_offset + i], 0) << "offset " << r.m_offset + i;
        }
    }
}

TEST_F(SaveImageTest, ASaveIsUsableAndEveryOutOfRangeFieldIsRefused) {
    // The unaltered image must pass first; otherwise the refusals below would say nothing about
    // the altered fields.
    ASSERT_TRUE(imageState()->IsSaveImageUsable());
    struct Corruption {
        const char* m_name;
        std::function<void(CGameState&)> m_apply;
    };
    // Each entry breaks one field, many of them by a single step past the limit, such as
    // kMaxHistory + 1, or cell 170 in a grid whose last index is 169. A refusal therefore points
    // to the check for that field.
    const Corruption corruptions[] = {
        {"history too long", [](CGameState& s) { s.m_historyLength = kMaxHistory + 1; }},
        {"negative history", [](CGameState& s) { s.m_historyLength = -1; }},
        {"position past length", [](CGameState& s) { s.m_historyPosition = s.m_historyLength + 1; }},
        // A save holds the start position, so resuming replays the whole history from it; a
        // later position would skip the moves before it.
        {"position after the start", [](CGameState& s) { s.m_historyPosition = 1; }},
        {"history key 0", [](CGameState& s) { s.m_history[0].m_key = 0; }},
        {"history key 200", [](CGameState& s) { s.m_history[1].m_key = 200; }},
        {"history delta 2", [](CGameState& s) { s.m_history[2].m_delta = 2; }},
        {"width 0", [](CGameState& s) { s.m_width = 0; }},
        {"height 12", [](CGameState& s) { s.m_height = 12; }},
        {"board byte", [](CGameState& s) { s.m_board[20] = 200; }},
        {"start board byte", [](CGameState& s) { s.m_startBoard[168] = 27; }},
        {"group map", [](CGameState& s) { s.m_groupMap[3] = 40; }},
        {"empty cells mapped", [](CGameState& s) { s.m_groupMap[0] = 2; }},
        {"highest piece", [](CGameState& s) { s.m_highestPiece = 27; }},
        {"shape count", [](CGameState& s) { s.m_shapeCount = kShapeSlots; }},
        // Record 0 is what a lookup of a key without a record answers, so it is read as well.
        {"failed-lookup shape", [](CGameState& s) { s.m_shapes[0].m_shape = 100000; }},
        {"failed-lookup key", [](CGameState& s) { s.m_shapes[0].m_key = 3; }},
        {"target grid byte", [](CGameState& s) { s.m_target[30] = 200; }},
        {"initial shape colour", [](CGameState& s) { s.m_initialShapes[1].m_colour = 9; }},
        {"initial shape index", [](CGameState& s) { s.m_initialShapes[2].m_shape = KShapeCount; }},
        {"key table row", [](CGameState& s) { s.m_initialShapeIndex[5] = 239; }},
        {"target count", [](CGameState& s) { s.m_targetCount = kMaxTargetCells + 1; }},
        {"target cell", [](CGameState& s) { s.m_targetCells[0].m_cell = 170; }},
        {"solution count", [](CGameState& s) { s.m_solutionCount = kMaxSolutions + 1; }},
        {"solution length", [](CGameState& s) { s.m_solutionLength[0] = kMaxSolutionMoves + 1; }},
        {"main solution key", [](CGameState& s) { s.m_mainSolution[0].m_key = 99; }},
        {"join count", [](CGameState& s) { s.m_joinCount = kMaxJoins + 1; }},
        {"colour count", [](CGameState& s) { s.m_colourCount = 0; }},
        {"gem kind", [](CGameState& s) { s.m_gemKind = 5; }},
        {"gem off the board", [](CGameState& s) { s.m_gemColumn = s.m_width + 1; }},
        {"creature kind", [](CGameState& s) { s.m_creatureAKind = 4; }},
        {"creature off the board", [](CGameState& s) { s.m_creatureBRow = 0; }},
    };
    for (const Corruption& c : corruptions) {
        // A fresh state for each entry, so one corruption cannot hide behind an earlier one.
        auto state = imageState();
        c.m_apply(*state);
        EXPECT_FALSE(state->IsSaveImageUsable()) << c.m_name;
    }
}

}  // namespace

namespace {

// The fields of the image that mean something, as (offset, size); scratch is left out because
// nothing reads it.
struct TField {
    int m_offset;
    int m_size;
};
// Offsets are bytes from the start of CGameState, and the last entry ends at 36460 + 16032 =
// 52,492, the image size.
constexpr TField kFields[] = {
    {116, 4},     {120, 170},   {290, 170},  {460, 170},   {632, 128},  {760, 128},  {888, 128},
    {1016, 32},   {1048, 4},    {1052, 864}, {1916, 108},  {2024, 4},   {2028, 864}, {2892, 8},
    {2916, 1},    {3252, 108},  {3360, 108}, {3468, 40},   {19528, 8},  {19536, 4},  {19540, 160},
    {19860, 1},   {21088, 12},  {21100, 1288}, {22388, 4}, {22392, 12880}, {35272, 40}, {35320, 8},
    {35340, 108}, {35448, 4},   {35452, 952}, {36408, 44}, {36452, 8},  {36460, 16032},
};

// One damage to an image: a few bytes of one field, or one 32-bit value set to something
// extreme, small or negative.
void damage(std::vector<unsigned char>& image, std::mt19937& random) {
    // Picks the field before the byte, so a one-byte field is hit as often as the 16,032-byte one
    // at the end; a uniform choice over bytes would seldom touch the small ones.
    const TField& field = kFields[random() % std::size(kFields)];
    const int at = field.m_offset + static_cast<int>(random() % field.m_size);
    switch (random() % 3) {
    case 0:
        image[at] = static_cast<unsigned char>(random());
        break;
    case 1:
        // Flipping one bit changes the byte for certain, unlike the random byte above, which can
        // equal the old one.
        image[at] ^= static_cast<unsigned char>(1u << (random() % 8));
        break;
    default: {
        static const std::int32_t kValues[] = {-1, 0, 1, 2, 5, 13, 26, 27, 31, 160, 161, 228, 229, 238, 2003, 2004, 1 << 30};
        const std::int32_t value = kValues[random() % std::size(kValues)];
        // Rounds down to a four-byte boundary, so the write can reach into a neighbour: byte 289
        // gives word 288, which also covers 290 and 291 of the next field. The upper bound keeps
        // all four bytes inside the image.
        const int word = std::min(at & ~3, kSaveImageBytes - 4);
        std::memcpy(&image[word], &value, sizeof value);
        break;
    }
    }
}

// Everything the play screen does with a resumed puzzle, with the moves chosen at random.
void playResumed(CTackloEngine& engine, std::mt19937& random) {
    CGameState& s = engine.m_gameState;
    // Has to come before the reposition, or the replay would start from the saved start of an
    // earlier game.
    engine.Px_RefreshSavedGameStateSave(EUserSide);
    ASSERT_TRUE(engine.Px_RepositionGame(EUserSide, s.m_historyLength));
    for (int step = 0; step < 6; ++step) {
        CGameSpecificMove* list = nullptr;
        const int count = engine.Px_GenerateMoves(EUserSide, &list);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, kMoveListCapacity);
        // Ends the game when no piece can move, and keeps the modulo below from dividing by zero.
        if (count == 0) {
            break;
        }
        CGameSpecificMove move = list[random() % count];
        (void)engine.Px_HowManyTimes(EUserSide, move);
        // Whatever the generator lists, the legality check must accept, even on a board taken from
        // a damaged image.
        ASSERT_TRUE(engine.Px_IsMoveLegal(EUserSide, move));
        // Can answer false without failing the test, because a damaged image may arrive with its
        // history already full.
        if (engine.Px_AddMoveToHistory(EUserSide, move, 0)) {
            (void)s.CreateJoinList();
            (void)s.TestIfKnownSolnShape(move);
            engine.Px_CollapseMoveHistory(EUserSide);
        }
        (void)engine.Px_TestGameState(EUserSide);
        (void)s.GetButterfly();
    }
    (void)engine.Px_MergeWithSolution(EUserSide);
    // Fewer than three moves may be left to take back; the rewind must still succeed, with the
    // position kept between 0 and the length.
    ASSERT_TRUE(engine.Px_RewindMoves(EUserSide, 3));
    ASSERT_GE(s.m_historyPosition, 0);
    ASSERT_LE(s.m_historyPosition, s.m_historyLength);
    ASSERT_LE(s.m_historyLength, kMaxHistory);
}

TEST_F(SaveImageTest, DamagedImagesAreRefusedOrResumeSafely) {
    const std::uint32_t seed = 77031u;
    std::cout << "damaged image seed " << seed << "\n";
    // A fixed seed, with plain modulo in place of library distributions, repeats the same damage
    // on each run, so a reported trial number can be reproduced.
    std::mt19937 random(seed);
    int accepted = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        // Starts from the master copy, so damage does not build up from trial to trial.
        std::vector<unsigned char> image = m_image;
        const int damages = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < damages; ++i) {
            damage(image, random);
        }
        std::memcpy(static_cast<void*>(&m_engine->m_gameState), image.data(), kSaveImageBytes);
        if (!m_engine->m_gameState.IsSaveImageUsable()) {
            continue;
        }
        ++accepted;
        // An ASSERT inside playResumed only leaves that function; this wrapper ends the test at
        // the first failing trial.
        ASSERT_NO_FATAL_FAILURE(playResumed(*m_engine, random));
    }
    // Guards against an empty pass: if nearly all of the 1500 images were refused, playResumed
    // would hardly run.
    EXPECT_GT(accepted, 100);
}

}  // namespace
