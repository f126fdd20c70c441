// The application callbacks as both backends call them: launch, screen size changes, going to
// the background and back; and the window backend's loop on SDL's dummy video driver.
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/GLView.h"
#include "platform/app/Headless.h"
#include "platform/app/WindowBackend.h"
#include "platform/audio/RecordingAudioPlayer.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application that behaves as the game's start-up does with the view and the loop.
class RecordingApp : public Application {
public:
    // The callbacks in the order in which they arrived, with the size for a screen change.
    std::vector<std::string> calls;
    // A negative value means that the application never ends the loop itself, as the headless
    // tests need.
    int framesBeforeEnd = -1;

    void initGLContextAttrs() override {
        calls.push_back("attrs");
        // The fifth value is the depth size that the headless test reads back.
        GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
    }
    // A view is created only when the backend has not supplied one, because replacing it would
    // take away the surface the backend draws to.
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        Director& d = Director::instance();
        if (!d.getOpenGLView()) {
            d.setOpenGLView(GLView::create("tackloblocks"));
        }
        d.setAnimationInterval(1.0 / 60.0);
        Scene* scene = Scene::create();
        if (framesBeforeEnd >= 0) {
            scene->schedule([this](float) {
                // Counts down before testing, so 3 becomes 2, 1, 0 and then -1, and the director
                // is ended on the fourth call.
                if (--framesBeforeEnd < 0) {
                    Director::instance().end();
                }
            }, "end");
        }
        d.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::instance().stopAnimation();
        Director::instance().pause();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::instance().startAnimation();
        Director::instance().resume();
    }
    // The call is noted before the checks, so a report that changes nothing still shows in
    // `calls`. A zero or negative size, a missing view or an unchanged size leaves the view alone;
    // otherwise the design size follows the frame, one unit to a pixel.
    void applicationScreenSizeChanged(int w, int h) override {
        calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
        GLView* view = Director::instance().getOpenGLView();
        if (w <= 0 || h <= 0 || !view || view->getFrameSize() == Size(static_cast<float>(w), static_cast<float>(h))) {
            return;
        }
        view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        view->setDesignResolutionSize(static_cast<float>(w), static_cast<float>(h), ResolutionPolicy::SHOW_ALL);
    }
};

}  // namespace

// Follows one application through its whole life. The final list also proves that the refused
// resize never reached it, since a single size is recorded.
TEST(Application, HeadlessReportsLaunchTurningAndTheBackground) {
    Headless headless({.width = 72, .height = 128});
    RecordingApp app;
    ASSERT_TRUE(headless.launch(app));
    headless.step();
    EXPECT_EQ(headless.view()->getName(), "offscreen");  // the backend's view is kept
    ASSERT_TRUE(headless.resize(128, 72));
    Director& d = Director::instance();
    EXPECT_EQ(d.getVisibleSize(), Size(128, 72));  // wider than tall: landscape
    // The refusal is expected, so the log is silenced around it and switched back on straight
    // after.
    Log::setQuiet(true);
    EXPECT_FALSE(headless.resize(4000, 72));  // larger than the surface can hold
    Log::setQuiet(false);

    headless.enterBackground();
    const auto frames = d.getTotalFrames();
    headless.step(10);
    EXPECT_EQ(d.getTotalFrames(), frames);  // no frames while in the background
    // One step before the background and ten in it are 11 frames of 1/60 s, which is 183.3 ms, cut
    // to whole milliseconds.
    EXPECT_EQ(headless.clock().nowMillis(), 183);  // but time passes
    headless.enterForeground();
    headless.step();
    // Coming back must not make up for the ten missed frames: one step draws one frame.
    EXPECT_EQ(d.getTotalFrames(), frames + 1);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "size 128x72", "background", "foreground"}));
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
}

// The effect is played through the global player, as game code would do it, and must turn up in
// the list of the backend's own recorder.
TEST(Application, HeadlessRecordsAudioInsteadOfPlaying) {
    Headless headless({.width = 16, .height = 16});
    ASSERT_NE(headless.audio(), nullptr);
    AudioPlayer::instance().playEffect("ping2_50.mp3", false, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(headless.audio()->calls().size(), 1u);
    EXPECT_EQ(headless.audio()->calls()[0].file, "ping2_50.mp3");
}

// The application ends the loop by itself after a few frames, otherwise this test would never
// return. Only the first two callbacks are pinned down, leaving room for the backend to report
// more.
TEST(Application, WindowBackendRunsTheLoopUntilTheDirectorEnds) {
    RecordingApp app;
    app.framesBeforeEnd = 3;
    WindowOptions options;
    options.width = 90;
    options.height = 160;
    EXPECT_EQ(runWindowed(app, options), 0);
    EXPECT_GE(app.calls.size(), 2u);
    EXPECT_EQ(app.calls[0], "attrs");
    EXPECT_EQ(app.calls[1], "launch");
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);  // torn down on the way out
}
