// The level end screen, shown over the play scene when a puzzle is solved. When it is made it
// records the result in the progress state (recordResult, play/Result.h: the medal, the
// records, the finds, achievements) and writes the progress file; then it shows the
// medal, the moves against the target, the credits counted in one by one, a new bonus puzzle,
// and the back, replay, solution and next buttons.
#pragma once

#include "play/Result.h"
#include "screens/SolutionQuestionLayer.h"
#include "ui/ParticleBurst.h"
#include "ui/TLayer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct LevelInfo;
class Node;
class Ref;
class Scene;
class TButton;
class TLabel;
class TSprite;

class EndMenu : public TLayer {
public:
    // The scene with a new end screen for the level just finished (g_level); sets
    // g_levelEndMenu. The play screen pushes it without transition.
    [[nodiscard]] static Scene* createScene();
    // The same for a result given directly.
    [[nodiscard]] static Scene* createScene(const LevelResult& result);
    [[nodiscard]] static EndMenu* create(const LevelResult& result);

    explicit EndMenu(const LevelResult& result);
    ~EndMenu() override;
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    // Grades and records the result; run once from init().
    void oldInit();
    void render(bool first);
    void updateCredits();
    void addPadlockToReplayButton();
    // The rate prompt hands the screen back.
    void returnFromRate();

    void replayCallback(Ref* sender);
    void solutionCallback(Ref* sender);
    void nextCallback(Ref* sender);
    void menuCloseCallback(Ref* sender);
    // The answer to the question asked before the first solution view.
    void answerSolutionQuestion(SolutionQuestionLayer::Answer answer);

    // The figures of the finished level, fixed at creation.
    const LevelResult m_result;
    // The catalogue puzzle the result belongs to.
    int m_puzzle = 0;
    bool m_bonusEarned = false;

    TSprite* m_prevMedalSprite = nullptr;
    TSprite* m_medalSprite = nullptr;
    TSprite* m_bonusSprite = nullptr;
    float m_bonusScale = 1.0f;
    TLabel* m_message = nullptr;
    // Statistics lines: each is a row of labels, the figures in their own colour.
    Node* m_movesLabel = nullptr;
    Node* m_targetLabel = nullptr;
    Node* m_creditsLabel = nullptr;
    Node* m_hintsLabel = nullptr;
    TButton* m_nextButton = nullptr;
    TButton* m_replayButton = nullptr;
    TButton* m_solutionButton = nullptr;
    TSprite* m_padlock = nullptr;
    int m_medal = 0;
    bool m_perfect = false;
    bool m_wasCompleted = false;
    bool m_diffUnlocked = false;
    int m_phase = 0;
    std::uint32_t m_stamp = 0;
    bool m_touchLatch = true;
    int m_chimes = 0;
    int m_prevMedal = 0;
    bool m_prevPerfect = false;
    LevelInfo* m_info = nullptr;
    _spectrum m_spectrum;
    bool m_spectrumStarted = false;
    int m_creditsToAdd = 0;
    // The question before a solution view is open over the screen.
    bool m_askingSolution = false;
    // The seven slots of the button column, top to bottom; the texts are placed by them.
    static constexpr int kSlots = 7;
    float m_slotY[kSlots] = {};
    // Where the credits line stands and its text size; it is made again as credits arrive.
    Vec2 m_creditsAnchor;
    float m_statSize = 12.0f;
    // The phase in which the action buttons fly in, and the idle phase after it.
    static constexpr int kPhaseButtons = 7;
    static constexpr int kPhaseIdle = 9;

private:
    void saveProgress();
    void finishCountUp();
    void servicePhase();
    void startCountUp();
    void countUpStep();
    void bonusCheck();
    void showBonusBanner();
    void growBanner();
    void shrinkBanner();
    void holdBanner();
    void showButtons();
    void checkRateTime();
    void idle();
    void waitForRate();
    // Lays the wiped screen out again for the turned device, keeping the phase it had reached.
    void rebuildForOrientation();
    void addButtonColumn(float columnX, bool first);
    [[nodiscard]] float fittedButtonScale(float buttonHeight) const;
    [[nodiscard]] float columnShare(float usual, float most) const;
    void addMedal();
    void addStatistics(float columnX, float textSize, float statSize);
    // Where the figures' two columns meet and how wide they stand, centred on the column's x.
    struct StatisticsSpan {
        float split = 0.0f;
        float hintsWidth = 0.0f;
        float lineHeight = 0.0f;
        float width = 0.0f;
    };
    [[nodiscard]] StatisticsSpan measureStatistics(float size, float columnX) const;
    // How wide the line of credits, hints and bombs may be, centred on the column.
    [[nodiscard]] float statisticsRoom(float columnX) const;
    void addCompletionLine(float columnX, float textSize);
    // A row of texts; the ones marked as figures are drawn in the figures' colour.
    [[nodiscard]] static Node* statLine(const std::vector<std::pair<std::string, bool>>& parts, float size);
    void leaveToPicker();
    bool m_leaving = false;
    // Seeing the solution locks the replay for a while, which the player is told before the
    // first view (until the player asks not to be); the screen's buttons wait under the question.
    void askBeforeSolution();
    void showSolution();
};

// The live end screen, or null.
extern EndMenu* g_levelEndMenu;
