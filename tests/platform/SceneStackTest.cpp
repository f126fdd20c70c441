// The scene stack: push, pop, replace, transitions, clean-up of leaving scenes, and the end.
#include "platform/app/Director.h"
#include "platform/app/Headless.h"
#include "platform/events/EventListenerTouchOneByOne.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene that writes its life-cycle calls into a shared journal.
class TrackedScene : public Scene {
public:
    // The journal is kept as a plain pointer and written to as late as the destructor, so it must
    // outlive the scene.
    static TrackedScene* create(std::string name, std::vector<std::string>* journal) {
        auto* s = createNode<TrackedScene>();
        s->m_label = std::move(name);
        s->m_journal = journal;
        return s;
    }
    ~TrackedScene() override { note("destroyed"); }
    // The base class runs first here and in the two overrides below, so an entry means that the
    // step has been completed.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }

private:
    void note(const char* what) {
        if (m_journal) {
            m_journal->push_back(m_label + " " + what);
        }
    }
    std::string m_label;
    std::vector<std::string>* m_journal = nullptr;
};

// Gives each test a fresh director run and a journal shared by its scenes. Tests queue a switch,
// step a frame, then compare the whole journal, so both missing and extra calls fail.
class SceneStack : public testing::Test {
protected:
    TrackedScene* make(const char* name) { return TrackedScene::create(name, &m_journal); }
    // Empties the journal as it returns it, so each comparison covers what happened since the
    // previous one.
    std::vector<std::string> takeJournal() { return std::exchange(m_journal, {}); }

    Director& m_director = Director::instance();
    // Must stay above m_headless: members are destroyed in reverse order, so scenes released while
    // Headless is torn down can still write their entries.
    std::vector<std::string> m_journal;
    Headless m_headless{Headless::Options{.width = 100, .height = 200}};
};

}  // namespace

TEST_F(SceneStack, PushCoversAndPopReturnsAndCleansUpThePoppedScene) {
    TrackedScene* a = make("A");
    m_director.runWithScene(a);
    m_headless.step();
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter"}));

    m_director.pushScene(make("B"));
    EXPECT_EQ(m_director.getRunningScene(), a);  // switches happen at the end of the frame
    m_headless.step();
    // A gets an exit but no cleanup, because it stays on the stack and will be entered again.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A exit", "B enter"}));
    EXPECT_EQ(m_director.getSceneStackSize(), 2u);

    m_director.popScene();
    m_headless.step();
    // B is cleaned up before A enters, but its last reference goes later, so the destructor's
    // entry comes after A's.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"B exit", "B cleanup", "A enter", "B destroyed"}));
    EXPECT_EQ(m_director.getRunningScene(), a);
}

TEST_F(SceneStack, SlideInFromTheRightEndsWithTheNewSceneOnTopAndTheOldOneKept) {
    TrackedScene* a = make("A");
    m_director.runWithScene(a);
    m_headless.step();
    TrackedScene* b = make("B");
    m_director.pushScene(TransitionSlideInR::create(0.25f, b));
    m_headless.step();
    EXPECT_TRUE(m_director.isInTransition());
    // Halfway the new scene is partly in from the right.
    m_headless.step(7);
    // Strictly between 0 and the design width of 100: the slide has started and has not arrived.
    EXPECT_GT(b->getPositionX(), 0.0f);
    EXPECT_LT(b->getPositionX(), 100.0f);
    m_headless.step(8);
    EXPECT_FALSE(m_director.isInTransition());
    // The transition scene has taken itself off the stack, leaving B in its slot directly above A.
    EXPECT_EQ(m_director.getRunningScene(), b);
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(m_director.getSceneAt(0), a);
    EXPECT_EQ(m_director.getSceneAt(1), b);
    // B enters when the slide starts and A exits when it is over, so both are active in between. A
    // plain push has the opposite order.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter", "B enter", "A exit"}));
}

TEST_F(SceneStack, PopWithSlideFromTheLeftCleansUpTheOldSceneWhenItEnds) {
    TrackedScene* a = make("A");
    m_director.runWithScene(a);
    m_headless.step();
    m_director.pushScene(make("B"));
    m_headless.step();
    // Drops the entries from the setup so that the checks below see the pop alone.
    takeJournal();

    m_director.popSceneWithTransition<TransitionSlideInL>(0.25f);
    m_headless.step();
    EXPECT_TRUE(m_director.isInTransition());
    // B is still sliding out, so it has neither exited nor been cleaned up yet.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter"}));
    EXPECT_LT(a->getPositionX(), 0.0f);  // coming in from the left
    m_headless.step(15);
    EXPECT_EQ(m_director.getRunningScene(), a);
    EXPECT_EQ(m_director.getSceneStackSize(), 1u);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"B exit", "B cleanup", "B destroyed"}));
}

TEST_F(SceneStack, ReplaceCleansUpTheReplacedScene) {
    m_director.runWithScene(make("A"));
    m_headless.step();
    TrackedScene* b = make("B");
    // Unlike a push, this gives A's slot to B: A is cleaned up as well as exited, and the stack
    // stays at one scene.
    m_director.replaceScene(b);
    m_headless.step();
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"A enter", "A exit", "A cleanup", "B enter", "A destroyed"}));
    EXPECT_EQ(m_director.getSceneStackSize(), 1u);
}

TEST_F(SceneStack, ScenesPushedTogetherEnterOnlyWhenTheyComeOnTop) {
    // The way a saved game resumes: several screens stacked in one callback.
    m_director.runWithScene(make("A"));
    m_headless.step();
    m_director.pushScene(make("B"));
    m_director.pushScene(make("C"));
    m_director.pushScene(make("D"));
    m_headless.step();
    // B and C were covered before the switch took place, so they get no entries at all, not even
    // an exit.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter", "A exit", "D enter"}));
    m_director.popScene();
    m_headless.step();
    m_director.popScene();
    m_headless.step();
    // C and B enter for the first time here, each when the scene above it is popped.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"D exit", "D cleanup", "C enter", "D destroyed", "C exit",
                                                       "C cleanup", "B enter", "C destroyed"}));
}

TEST_F(SceneStack, PushedAndPoppedWithinOneFrameIsCleanedUpAndNeverShown) {
    m_director.runWithScene(make("A"));
    m_headless.step();
    m_director.pushScene(make("B"));
    m_director.popScene();
    m_headless.step();
    // B was never entered, so it gets no exit, but it is still cleaned up and released. A is on
    // top again by the end of the frame and notices nothing.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter", "B cleanup", "B destroyed"}));
    EXPECT_EQ(m_director.getSceneStackSize(), 1u);
}

TEST_F(SceneStack, PoppingTheLastSceneEndsTheRunAndCleansUp) {
    m_director.runWithScene(make("A"));
    m_headless.step();
    m_director.popScene();
    // With nothing left to show, this one step takes A through exit, cleanup and destruction and
    // ends the run.
    m_headless.step();
    EXPECT_TRUE(m_director.hasEnded());
    EXPECT_EQ(m_director.getRunningScene(), nullptr);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"A enter", "A exit", "A cleanup", "A destroyed"}));
}

TEST_F(SceneStack, TouchesAreBlockedDuringATransitionButAClaimedTouchStillEnds) {
    Scene* a = make("A");
    int began = 0;
    int ended = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma expression counts the press and returns true, which claims the touch so that its
    // end is delivered to this listener.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    m_director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, a);
    m_director.runWithScene(a);
    m_headless.step();
    m_headless.touchBegan({10, 10});
    m_director.pushScene(TransitionSlideInR::create(0.25f, make("B")));
    // The queued push takes effect here, so the finger is already down when the transition begins.
    m_headless.step();
    m_headless.touchEnded({10, 10});   // ends the press that started before the transition
    m_headless.touchBegan({10, 10});   // a new press during the transition is dropped
    m_headless.touchEnded({10, 10});
    // Two presses and two releases were sent, but the second press was not delivered, so its
    // release had no claim to end and both counts stay at 1.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}
