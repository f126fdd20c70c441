// The play scene and in-level save tests' common set-up.
#include "SceneFixture.h"

#include "engine/TackloEngine.h"
#include "play/PlayScene.h"
#include "play/LevelSave.h"
#include "platform/files/FileUtils.h"
#include "progress/State.h"
#include "ui/Button.h"

#include <cstring>

namespace {

// The position key the live position would have after the move, found by playing it on the
// engine and putting the state back.
std::uint32_t positionKeyAfter(CGameSpecificMove move) {
    static CGameState kept;
    kept = TBengine.m_gameState;
    TBengine.Px_PlayMove(EUserSide, move, 0);
    const std::uint32_t key = TBengine.m_gameState.m_positionKey[0];
    TBengine.m_gameState = kept;
    return key;
}

}  // namespace

bool SceneFixture::pickMove(bool join, CGameSpecificMove& move) {
    const CGameState& state = live();
    const int position = state.m_historyPosition;
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(EUserSide, &list);
    const std::vector<CGameSpecificMove> candidates(list, list + count);
    for (const CGameSpecificMove& candidate : candidates) {
        if ((candidate.m_join != 0) != join) continue;
        // A move back to a position seen before would be folded out of the history again.
        const std::uint32_t key = positionKeyAfter(candidate);
        bool seen = key == 0;
        for (int h = 0; h < position && !seen; ++h) seen = state.m_history[h].m_positionKey == key;
        if (!seen) {
            move = candidate;
            return true;
        }
    }
    return false;
}

void SceneFixture::playMove(bool join) {
    CGameSpecificMove move;
    ASSERT_TRUE(pickMove(join, move)) << "no " << (join ? "joining" : "plain") << " move to make";
    dragGroup(move.m_key, move.m_delta, 1);
}

void SceneFixture::playMoves(int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_NO_FATAL_FAILURE(playMove());
    }
}

void SceneFixture::holdGroupOf(const CGameSpecificMove& move, Vec2 by) {
    int column = 0;
    int row = 0;
    ASSERT_TRUE(findKeyCell(move.m_key, column, row)) << "no cell holds key " << move.m_key;
    pressAndMove(cellCentre(column, row), by);
}

void SceneFixture::tapButton(const Button* button) {
    ASSERT_NE(button, nullptr);
    // The buttons step aside while a piece moves and take touches again once back at rest; and
    // they forget the touch that moved the piece only on a frame with the finger up.
    step();
    for (int i = 0; i < 120 && g_level && g_level->m_buttonManager.m_duckState != ButtonManager::kDuckRest; ++i) step();
    headless().tap({button->m_posX, button->m_posY});
}

void SceneFixture::pressBack() {
    headless().pressKey(KeyCode::KEY_BACK);
}

std::string SceneFixture::inLevelFile() {
    return inLevelStatePath();
}

std::vector<std::uint8_t> SceneFixture::readBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::instance().getData(path, bytes)) bytes.clear();
    return bytes;
}

void SceneFixture::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(FileUtils::instance().writeData(path, bytes.data(), bytes.size()));
}

std::vector<std::uint8_t> SceneFixture::saveProgress() {
    (void)g_state->writeStateFile();
    return readBytes(inLevelFile());
}

std::vector<std::string> SceneFixture::keptAside() {
    const std::string path = inLevelFile();
    const std::size_t slash = path.find_last_of('/');
    const std::string prefix = path.substr(slash + 1) + ".rejected";
    std::vector<std::string> names;
    for (const std::string& name : FileUtils::instance().listDirectory(path.substr(0, slash + 1))) {
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    return names;
}

void SceneFixture::relaunch() {
    // The new screen forgets the level before the old play scene goes, so it is deleted here,
    // as that scene would have deleted it.
    delete g_level;
    g_level = nullptr;
    playScreen(720, 1280);
    showBaseScene();
}

std::vector<std::uint8_t> SceneFixture::engineBytes() {
    std::vector<std::uint8_t> bytes(sizeof(CGameState) + sizeof(CGameStateSave));
    std::memcpy(bytes.data(), static_cast<const void*>(&TBengine.m_gameState), sizeof(CGameState));
    std::memcpy(bytes.data() + sizeof(CGameState), static_cast<const void*>(&TBengine.m_savedState),
                sizeof(CGameStateSave));
    return bytes;
}
