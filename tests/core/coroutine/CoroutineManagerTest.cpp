// The named task runner: shared waits, named replacement, side-by-side tasks, delayed and conditional calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/coroutine/CoroutineManager.h"
#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"

namespace {

// Every test starts with a manager of its own and a driver that advances the frames; tasks move on
// only when the test runs frames.
class CoroutineManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoroutineManager::CreateInstance();
        hook = engine::Log::AddHandler([this](std::string_view m, std::string_view, engine::LogType t) {
            // Exceptions are collected along with errors, so a task that throws is counted
            // whichever of the two types it is logged as.
            if (t == engine::LogType::Error || t == engine::LogType::Exception) errors.emplace_back(m);
        });
    }
    void TearDown() override { engine::Log::RemoveHandler(hook); }

    /// Counts frames into `ticks` until `stop` is set.
    static engine::Routine Ticker(int* ticks, const bool* stop) {
        // The routine goes through the pointers on each frame, so both variables must outlive the
        // last frame in which it runs.
        while (!*stop) {
            ++*ticks;
            co_await engine::NextFrame{};
        }
    }
    static engine::Routine Frames(int frames, int* ended) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
        // Reached only after all the waits, so a task that is stopped early never counts as ended.
        ++*ended;
    }

    engine::testing::TestDriver driver;
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(CoroutineManagerTest, TimedWaitsAreSharedPerExactDuration) {
    // Addresses are compared, not values: two requests for the same duration must hand out the
    // same object.
    EXPECT_EQ(&CoroutineManager::Waitforseconds(0.5f), &CoroutineManager::Waitforseconds(0.5f));
    EXPECT_NE(&CoroutineManager::Waitforseconds(0.5f), &CoroutineManager::Waitforseconds(0.25f));
    EXPECT_EQ(CoroutineManager::Waitforseconds(0.25f).Seconds(), 0.25f);
}

TEST_F(CoroutineManagerTest, SameNameReplacesTheRunningTaskOnTheSameItem) {
    CoroutineManager& runner = CoroutineManager::Instance();
    // Both tasks share a stop flag that stays false, so the first can only stop ticking because it
    // was replaced.
    int firstTicks = 0, secondTicks = 0;
    bool stop = false;
    runner.Play("Login", Ticker(&firstTicks, &stop));
    driver.Frames(3);
    const int before = firstTicks;
    runner.Play("Login", Ticker(&secondTicks, &stop));
    driver.Frames(3);
    EXPECT_EQ(firstTicks, before) << "the replaced task stopped";
    EXPECT_GT(secondTicks, 0);
    ASSERT_EQ(runner.Items().size(), 1u) << "no second item is made";
    EXPECT_TRUE(runner.Items()[0]->IsPlay());
    EXPECT_EQ(runner.Items()[0]->MethodName, "Login");
    // The item sits on an object of its own, a child of the manager's object.
    EXPECT_EQ(runner.Items()[0]->Owner().Parent(), &runner.Owner());
}

TEST_F(CoroutineManagerTest, MultiTasksRunSideBySideAndStopByNameStopsAll) {
    CoroutineManager& runner = CoroutineManager::Instance();
    int a = 0, b = 0;
    bool stop = false;
    // The third argument allows tasks of the same name side by side. Without it the second call
    // would replace the first, as in the test above.
    runner.Play("Toast", Ticker(&a, &stop), true);
    runner.Play("Toast", Ticker(&b, &stop), true);
    driver.Frames(2);
    ASSERT_EQ(runner.Items().size(), 2u);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    runner.Stop("Toast");
    const int a0 = a, b0 = b;
    driver.Frames(2);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);
    // Stopping leaves both items in the list, only idle, so that later tasks can use them.
    EXPECT_FALSE(runner.Items()[0]->IsPlay());
    EXPECT_FALSE(runner.Items()[1]->IsPlay());
}

TEST_F(CoroutineManagerTest, FinishedItemsAreReusedInListOrder) {
    CoroutineManager& runner = CoroutineManager::Instance();
    int ended = 0;
    // A ends after one frame and B needs five, so after two frames only the first item is free.
    runner.Play("A", Frames(1, &ended));
    runner.Play("B", Frames(5, &ended));
    driver.Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(runner.Items()[0]->IsPlay());
    // C takes over the idle first item, and the list stays at two entries.
    runner.Play("C", Frames(1, &ended));
    EXPECT_EQ(runner.Items().size(), 2u);
    EXPECT_EQ(runner.Items()[0]->MethodName, "C");
}

TEST_F(CoroutineManagerTest, EmptyNameIsLoggedAndStillRuns) {
    int ended = 0;
    // An empty name is reported but does not keep the task from running to its end.
    CoroutineManager::Instance().Play("", Frames(1, &ended));
    driver.Frames(2);
    EXPECT_EQ(ended, 1);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Not exist coroutine name");
}

TEST_F(CoroutineManagerTest, AFailingTaskLeavesItsItemIdle) {
    CoroutineManager& runner = CoroutineManager::Instance();
    // The lambda is gone when this statement ends, while the coroutine goes on in later frames. It
    // must therefore capture nothing, as captures would be read from the destroyed lambda.
    runner.Play("Fails", []() -> engine::Routine {
        // The wait moves the throw into a later frame, so the failure comes up while the frames
        // run and not inside this test's own call.
        co_await engine::NextFrame{};
        throw std::runtime_error("broken step");
    }());
    driver.Frames(2);
    EXPECT_FALSE(runner.Items()[0]->IsPlay());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(CoroutineManagerTest, DelayedAndConditionalCalls) {
    CoroutineManager& runner = CoroutineManager::Instance();
    int delayed = 0, conditional = 0, afterRoutine = 0, ended = 0;
    // The overloads differ in the second argument: a number is a delay in seconds, a callable is a
    // condition to wait for. The third form below calls back when a routine has ended.
    runner.StartCoroutine([&] { ++delayed; }, 0.5f);
    runner.StartCoroutine([&] { ++conditional; }, [] { return true; });
    EXPECT_EQ(conditional, 1) << "a condition that already holds calls in the same frame";
    runner.StartCoroutine(Frames(2, &ended), [&] { ++afterRoutine; });
    // 0.3 seconds is short of the 0.5 second delay; together with the next 0.4 it makes 0.7, which
    // is past it.
    driver.RunFor(0.3);
    EXPECT_EQ(delayed, 0);
    driver.RunFor(0.4);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(afterRoutine, 1);

    bool ready = false;
    int later = 0;
    runner.StartCoroutine([&] { ++later; }, [&] { return ready; });
    driver.Frames(3);
    EXPECT_EQ(later, 0);
    ready = true;
    // A second frame after the condition holds would show a call that repeats.
    driver.Frames(2);
    EXPECT_EQ(later, 1) << "called once";
}

TEST_F(CoroutineManagerTest, InactiveManagerStartsNothing) {
    CoroutineManager& runner = CoroutineManager::Instance();
    runner.Owner().SetActive(false);
    int called = 0;
    EXPECT_FALSE(runner.StartCoroutine([&] { ++called; }, 0.0f));
    EXPECT_FALSE(runner.StartCoroutine([&] { ++called; }, [] { return true; }));
    // Waking the manager and running frames shows that the refused calls were dropped, not queued
    // for later.
    runner.Owner().SetActive(true);
    driver.Frames(3);
    EXPECT_EQ(called, 0);
}

} // namespace
