// Kill test for the in-level file: a saver process plays a puzzle and writes its position after
// every move through the game's own save path, and the driver kills it with SIGKILL at random
// moments. After each kill the file must hold either the last image the saver reported written
// or the one it was writing, byte for byte, and the game's own loader must restore it.
//
//   tacklo-inlevel-crash [--kills N] [--seed S] [--max-delay-us U] [--dir D]   the driver
//   tacklo-inlevel-crash --save DIR                                           the saver (run by the driver)
#include "engine/TackloEngine.h"
#include "play/LevelSave.h"
#include "platform/files/FileUtils.h"
#include "tools/crash/KillDriver.h"

#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr TEngOrUi kUser = EUserSide;
constexpr const char* kFileName = "gameSTATE.QVR";
// Every so many moves the saver takes a few back, so that saved histories also hold moves
// beyond the current index, as a player's do.
constexpr int kTakeBackEvery = 40;
constexpr int kTakeBackMoves = 3;
constexpr int kHistoryRestart = 1900;

void startPuzzle() {
    CNewGameSettings settings;
    settings.seed = 12345;
    settings.puzzleNumber = 7;
    settings.genre = EPuzzleSetLevels;
    settings.difficulty = 1;
    settings.level = 7;
    TBengine.Px_InitialiseNewGame(kUser, &settings);
}

// Step k of the saver's game; the same k always gives the same position.
void playStep(unsigned k) {
    CGameState& state = TBengine.m_gameState;
    if (state.m_historyLength >= kHistoryRestart) {
        TBengine.Px_RestoreGameState(kUser, nullptr, 1);
        return;
    }
    if (k % kTakeBackEvery == kTakeBackEvery - 1) {
        TBengine.Px_RepositionGame(kUser, state.m_historyPosition - kTakeBackMoves);
        return;
    }
    CGameSpecificMove* list = nullptr;
    const int count = TBengine.Px_GenerateMoves(kUser, &list);
    if (count <= 0) return;
    CGameSpecificMove move = list[(k * 2654435761u >> 8) % static_cast<unsigned>(count)];
    TBengine.Px_AddMoveToHistory(kUser, move, 0);
    TBengine.Px_CollapseMoveHistory(kUser);
}

int runSaver(const std::string& dir) {
    const std::string path = dir + kFileName;
    startPuzzle();
    for (unsigned k = 0;; ++k) {
        playStep(k);
        if (!writeInLevelImage(path)) return 2;
        // Reported only once the write is complete: the driver's lower bound.
        if (!killtest::reportStep(STDOUT_FILENO, k)) return 3;
    }
}

// The images the saver writes after steps `last` and `last + 1`, made by the same save path.
bool expectedImages(const std::string& scratchDir, long last, std::vector<std::uint8_t>& earlier,
                    std::vector<std::uint8_t>& later) {
    const std::string scratch = scratchDir + "expected.QVR";
    startPuzzle();
    for (long k = 0; k <= last + 1; ++k) {
        playStep(static_cast<unsigned>(k));
        if (k == last) {
            if (!writeInLevelImage(scratch) || !FileUtils::instance().getData(scratch, earlier)) return false;
        }
    }
    return writeInLevelImage(scratch) && FileUtils::instance().getData(scratch, later);
}

// The game's loader on what the kill left: it must restore the position from it.
bool restores(const std::string& dir, long) {
    startPuzzle();
    return readInLevelImage(dir + kFileName) == InLevelRead::Restored;
}

}  // namespace

int main(int argc, char** argv) {
    const killtest::KillTest test{
        "inlevel-crash",
        kFileName,
        "image",
        "SIGKILLs a process that saves a puzzle position in a loop, N times, and checks that\n"
        "each kill leaves the last written image or the one being written, and that it loads.\n",
        runSaver,
        expectedImages,
        restores,
    };
    return killtest::runKillTest(test, argc, argv);
}
