// The play scene and in-level save tests' common set-up.
#include "SceneFixture.h"

#include "engine/TackloEngine.h"
#include "play/LevelSave.h"
#include "platform/files/FileUtils.h"
#include "progress/State.h"
#include "ui/Button.h"

#include <cstring>

bool SceneFixture::pickMove(bool join, CGameSpecificMove& move) {
    const CGameState& state = live();
    const int position = state.m_historyPosition;
    const bool hasLast = position > 0;
    const CGameSpecificMove last = hasLast ? state.m_history[position - 1] : CGameSpecificMove{};
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(EUserSide, &list);
    for (int i = 0; i < count; ++i) {
        const CGameSpecificMove& candidate = list[i];
        const bool undoes = hasLast && candidate.m_key == last.m_key && candidate.m_delta == -last.m_delta;
        if ((candidate.m_join != 0) == join && !undoes) {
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

void SceneFixture::tapButton(const Button* button) {
    ASSERT_NE(button, nullptr);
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
