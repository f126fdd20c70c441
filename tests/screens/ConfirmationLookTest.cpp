// What a player sees of the quit and restart confirmations over a puzzle: drawn with the real
// art and fonts at phone, tablet and small desktop sizes in both orientations, saved as PNG
// beside the build for a look, and checked where a fault would show: the question and both
// answers whole on the screen, apart from each other, the question above the answers, and the
// board darkened behind them.
#include "../play/SceneFixture.h"

#include "services/System.h"
#include "play/PlayScene.h"
#include "platform/scene/Label.h"
#include "screens/levelQuitLayer.h"
#include "screens/levelRestartLayer.h"
#include "ui/TButton.h"
#include "ui/VantleText.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Shot {
    int w;
    int h;
};

struct WorldRect {
    float left, bottom, right, top;
};

WorldRect worldRect(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool overlap(const WorldRect& a, const WorldRect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

int brightness(Color4B c) {
    return c.r + c.g + c.b;
}

class ConfirmationLookTest : public SceneFixture, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        playScreen(GetParam().w, GetParam().h);
        useLaunchButtonScale();
        ASSERT_NE(startPuzzle(kJoinDifficulty, kJoinLevel), nullptr);
        ASSERT_NO_FATAL_FAILURE(playMove());
        step(30);
    }

    // The button scale the splash screen sets at launch.
    static void useLaunchButtonScale() {
        const TButton* big = TButton::create("menu-button-big", "play", false, 0.0f, false, false);
        ASSERT_NE(big, nullptr);
        setButtonScale(screenButtonScale(big->getContentSize()));
    }

    // The brightness at the centre of every board cell, row by row.
    std::vector<int> cellBrightness() {
        headless().render();
        std::vector<int> values;
        for (int r = 1; r <= g_level->m_rows; ++r) {
            for (int c = 1; c <= g_level->m_columns; ++c) values.push_back(brightness(headless().pixelAt(cellCentre(c, r))));
        }
        return values;
    }

    // Every cell the answers and the question leave uncovered is darkened.
    void expectBoardDarkened(const std::vector<int>& lit, const Node* layer) {
        const std::vector<int> dark = cellBrightness();
        std::vector<WorldRect> covers = {worldRect(headless().find(g_text->findString("yes"))), worldRect(headless().find(g_text->findString("no")))};
        if (const Label* question = questionOf(layer)) covers.push_back(worldRect(question));
        for (int r = 1; r <= g_level->m_rows; ++r) {
            for (int c = 1; c <= g_level->m_columns; ++c) {
                const Vec2 p = cellCentre(c, r);
                const bool covered = std::any_of(covers.begin(), covers.end(), [p](const WorldRect& k) {
                    return p.x >= k.left && p.x <= k.right && p.y >= k.bottom && p.y <= k.top;
                });
                const std::size_t i = static_cast<std::size_t>((r - 1) * g_level->m_columns + (c - 1));
                if (!covered) {
                    EXPECT_LE(dark[i], lit[i] / 2 + 1) << "cell " << c << "," << r << " is not darkened";
                }
            }
        }
    }

    void save(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(lookDir()) / "look" / "confirmations";
        std::filesystem::create_directories(dir);
        const std::string file = name + "-" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
        EXPECT_TRUE(headless().savePng((dir / file).string()));
    }

    void expectAnswersReadable() {
        const float w = static_cast<float>(GetParam().w);
        const float h = static_cast<float>(GetParam().h);
        const Node* yes = headless().find(g_text->findString("yes"));
        const Node* no = headless().find(g_text->findString("no"));
        ASSERT_NE(yes, nullptr);
        ASSERT_NE(no, nullptr);
        const WorldRect y = worldRect(yes);
        const WorldRect n = worldRect(no);
        for (const WorldRect& r : {y, n}) {
            EXPECT_GE(r.left, 0.0f);
            EXPECT_GE(r.bottom, 0.0f);
            EXPECT_LE(r.right, w);
            EXPECT_LE(r.top, h);
        }
        EXPECT_FALSE(overlap(y, n)) << "yes and no overlap";
        EXPECT_LT(y.right, n.left) << "yes stands left of no";
    }

    // The question label: the one label of the confirmation's layer.
    static const Label* questionOf(const Node* layer) {
        for (const Node* child : layer->getChildren()) {
            if (const auto* label = dynamic_cast<const Label*>(child)) return label;
        }
        return nullptr;
    }

    void expectQuestionAbove(const Node* layer) {
        const Label* question = questionOf(layer);
        ASSERT_NE(question, nullptr);
        const WorldRect q = worldRect(question);
        const WorldRect y = worldRect(headless().find(g_text->findString("yes")));
        EXPECT_GE(q.left, 0.0f) << question->getString();
        EXPECT_LE(q.right, static_cast<float>(GetParam().w)) << question->getString();
        EXPECT_GT(q.bottom, y.top) << "the question stands above the answers";
    }
};

TEST_P(ConfirmationLookTest, QuitAndRestartAskOverADarkenedBoard) {
    const std::vector<int> lit = cellBrightness();
    save("board");

    pressBack();
    step(45);
    ASSERT_NE(g_quitLayer, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectBoardDarkened(lit, g_quitLayer));
    ASSERT_NO_FATAL_FAILURE(expectAnswersReadable());
    ASSERT_NO_FATAL_FAILURE(expectQuestionAbove(g_quitLayer));
    save("quit");

    pressBack();
    step(45);
    ASSERT_EQ(g_quitLayer, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapButton(g_level->m_btnRestart));
    step(45);
    ASSERT_NE(g_restartLayer, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectBoardDarkened(lit, g_restartLayer));
    ASSERT_NO_FATAL_FAILURE(expectAnswersReadable());
    ASSERT_NO_FATAL_FAILURE(expectQuestionAbove(g_restartLayer));
    save("restart");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConfirmationLookTest,
                         ::testing::Values(Shot{720, 1280}, Shot{1280, 720}, Shot{1080, 2400}, Shot{2400, 1080},
                                           Shot{1536, 2048}, Shot{2048, 1536}, Shot{600, 800}, Shot{800, 600}),
                         [](const ::testing::TestParamInfo<Shot>& shot) {
                             return std::to_string(shot.param.w) + "x" + std::to_string(shot.param.h);
                         });

}  // namespace
