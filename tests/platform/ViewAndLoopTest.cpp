// The view's resolution policies and coordinate conversion, and the fixed-step frame loop.
#include "platform/app/FrameLoop.h"
#include "platform/app/GLView.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"

#include <gtest/gtest.h>

struct PolicyCase {
    ResolutionPolicy policy;
    const char* name;
    Size design;          // what the game works in afterwards
    Size visible;
    Vec2 visibleOrigin;
    Rect viewport;        // in frame pixels from the top left
};

class Policy : public testing::TestWithParam<PolicyCase> {};

TEST_P(Policy, FitsA500SquareDesignIntoA1000By500Frame) {
    const PolicyCase& c = GetParam();
    AutoreleasePool pool;
    RefPtr<GLView> view = GLView::create("test");
    view->updateFrameSize(1000, 500);
    view->setDesignResolutionSize(500, 500, c.policy);
    EXPECT_EQ(view->getDesignResolutionSize(), c.design) << c.name;
    EXPECT_EQ(view->getVisibleSize(), c.visible) << c.name;
    EXPECT_EQ(view->getVisibleOrigin(), c.visibleOrigin) << c.name;
    EXPECT_EQ(view->getViewportRect(), c.viewport) << c.name;
    // The design origin maps to the viewport's bottom-left corner and back.
    const Vec2 corner = view->designToFrame({0, 0});
    EXPECT_EQ(corner, Vec2(c.viewport.origin.x, c.viewport.origin.y + c.viewport.size.height)) << c.name;
    EXPECT_EQ(view->frameToDesign(corner), Vec2(0, 0)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, Policy,
    testing::Values(PolicyCase{ResolutionPolicy::SHOW_ALL, "show all", {500, 500}, {500, 500}, {0, 0}, {250, 0, 500, 500}},
                    PolicyCase{ResolutionPolicy::NO_BORDER, "no border", {500, 500}, {500, 250}, {0, 125}, {0, -250, 1000, 1000}},
                    PolicyCase{ResolutionPolicy::EXACT_FIT, "exact fit", {500, 500}, {500, 500}, {0, 0}, {0, 0, 1000, 500}},
                    PolicyCase{ResolutionPolicy::FIXED_HEIGHT, "fixed height", {1000, 500}, {1000, 500}, {0, 0}, {0, 0, 1000, 500}},
                    PolicyCase{ResolutionPolicy::FIXED_WIDTH, "fixed width", {500, 250}, {500, 250}, {0, 0}, {0, 0, 1000, 500}}));

TEST(View, WithoutADesignResolutionOnePointIsOnePixelAndBadSizesAreIgnored) {
    AutoreleasePool pool;
    RefPtr<GLView> view = GLView::create("test");
    view->updateFrameSize(300, 200);
    EXPECT_EQ(view->getVisibleSize(), Size(300, 200));
    EXPECT_EQ(view->frameToDesign({10, 20}), Vec2(10, 180));  // y turns upwards
    view->setFrameSize(0, 100);
    view->setDesignResolutionSize(-1, 100, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getFrameSize(), Size(300, 200));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
}

TEST(FrameLoop, RunsWholeFramesOfTheIntervalAndDropsALongStall) {
    FrameLoop loop(1.0 / 60.0, 4);
    EXPECT_EQ(loop.framesDue(0), 1);  // the first tick draws at once
    EXPECT_EQ(loop.framesDue(10'000), 0);
    EXPECT_EQ(loop.framesDue(16'667), 1);
    EXPECT_EQ(loop.framesDue(50'001), 2);
    // A two-second stall replays at most four frames, and nothing is owed afterwards.
    EXPECT_EQ(loop.framesDue(2'050'000), 4);
    EXPECT_EQ(loop.framesDue(2'060'000), 0);
    EXPECT_EQ(loop.framesDue(2'066'700), 1);
    // A clock that goes back starts afresh instead of waiting for it to catch up.
    EXPECT_EQ(loop.framesDue(1'000'000), 0);
    EXPECT_EQ(loop.framesDue(1'016'700), 1);
}

TEST(FrameLoop, SixtyFramesPerSecondOfRealTime) {
    FrameLoop loop;
    int frames = 0;
    for (std::int64_t t = 0; t <= 1'000'000; t += 1'000) {
        frames += loop.framesDue(t);
    }
    EXPECT_EQ(frames, 61);  // the first at 0, then one per 1/60 s
}
