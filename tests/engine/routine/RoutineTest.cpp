// Routine waits, nesting, stopping with the owner, and the reuse of ended routines' frames and records.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

using namespace engine;

namespace {

// Runs coroutine routines inside an engine stepped frame by frame and checks how far each had got
// by then. A test starts a routine on a component of one scene object, steps the driver, and
// compares the numbers that the routine's body pushed into a vector. The vector is passed by
// reference, so its content is the trace of the body's progress between waits. Later tests turn to
// the scheduler's own storage: kept coroutine frames, handles of ended routines, and routines
// whose frames are made or dropped without a running driver.
class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    // Members are initialised in this order, so the driver exists before the object is created and
    // the object before its component. They are destroyed in reverse: the vector goes before the
    // driver.
    engine::testing::TestDriver driver;
    SceneObject* object = SceneObject::Create("Host");
    Host* host = object->AddComponent<Host>();
    std::vector<int> steps;
};

// The wait follows each push, so the routine ends one frame after its last number. With n = 3 it
// pushes 0 at the start, 1 and 2 in the next two frames, and leaves the loop in the third.
Routine CountFrames(std::vector<int>& out, int n) {
    for (int i = 0; i < n; ++i) {
        out.push_back(i);
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnePerFrame) {
    host->StartRoutine(CountFrames(steps, 3));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    driver.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(steps.size(), 3u);
}

// The coroutine holds only a reference to the wait, so the test keeps the WaitSeconds in a local
// that lives through all the frames it runs.
Routine Timed(std::vector<int>& out, const WaitSeconds& wait) {
    co_await wait;
    out.push_back(1);
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
    WaitSeconds half(0.5f);
    host->StartRoutine(Timed(steps, half));
    // This stops 0.05 s short of the half second; the single frame after it covers the rest.
    driver.RunFor(0.45, 0.05);
    EXPECT_TRUE(steps.empty());
    driver.Frame(0.05);
    EXPECT_EQ(steps.size(), 1u);
}

Routine EndOfFrame(std::vector<int>& out) {
    co_await WaitEndOfFrame{};
    out.push_back(1);
    co_await WaitFixedStep{};
    out.push_back(2);
}

TEST_F(RoutineTest, EndOfFrameAndFixedStep) {
    host->StartRoutine(EndOfFrame(steps));
    EXPECT_TRUE(steps.empty());
    driver.Frame(0.01); // no fixed step yet (0.02 interval)
    EXPECT_EQ(steps, (std::vector<int>{1}));
    // Two frames of 0.01 s make up one 0.02 s interval, so a fixed step runs in this frame and
    // resumes the routine.
    driver.Frame(0.01);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

Routine Until(std::vector<int>& out, bool& flag) {
    // The lambda reaches the test's own variable through the reference, so a change made while the
    // routine is suspended is seen at the next check.
    co_await WaitUntil([&] { return flag; });
    out.push_back(1);
}

TEST_F(RoutineTest, WaitUntilCondition) {
    bool flag = false;
    host->StartRoutine(Until(steps, flag));
    driver.Frames(3);
    EXPECT_TRUE(steps.empty());
    flag = true;
    driver.Frame();
    EXPECT_EQ(steps.size(), 1u);
}

Routine Child(std::vector<int>& out) {
    out.push_back(10);
    co_await NextFrame{};
    out.push_back(11);
}

Routine Parent(std::vector<int>& out) {
    out.push_back(1);
    // The child runs to its first wait inside this await, which puts 10 in the trace before any
    // frame. When it ends, the parent goes on in the same frame, so 11 and 2 arrive together.
    co_await Child(out);
    out.push_back(2);
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
    host->StartRoutine(Parent(steps));
    EXPECT_EQ(steps, (std::vector<int>{1, 10}));
    driver.Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 10, 11, 2}));
}

Routine WaitHandle(std::vector<int>& out, RoutineHandle other) {
    co_await other;
    out.push_back(99);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineByHandle) {
    RoutineHandle first = host->StartRoutine(CountFrames(steps, 2));
    host->StartRoutine(WaitHandle(steps, first));
    driver.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    // The counting routine leaves its loop in this frame, and the one waiting on its handle
    // resumes without needing another.
    driver.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 99}));
}

TEST_F(RoutineTest, StoppedWhenTheObjectIsDeactivatedOrDestroyed) {
    RoutineHandle h = host->StartRoutine(CountFrames(steps, 100));
    // Deactivation stops the routine at once; no frame has to pass before the handle reports it.
    object->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    driver.Frames(2);
    EXPECT_EQ(steps.size(), 1u);
    object->SetActive(true);
    RoutineHandle again = host->StartRoutine(CountFrames(steps, 100));
    // Destruction takes effect during a frame, so one is run before the handle is checked.
    Destroy(object);
    driver.Frame();
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(driver.App().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    object->SetActive(false);
    // The empty vector shows that calling the coroutine function runs none of its body; only an
    // accepted start does.
    EXPECT_FALSE(host->StartRoutine(CountFrames(steps, 1)));
    EXPECT_TRUE(steps.empty());
}

Routine Throws() {
    // The wait moves the throw out of StartRoutine and into a driver frame.
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    int exceptions = 0;
    int hook = Log::AddHandler([&](std::string_view, std::string_view, LogType t) {
        if (t == LogType::Exception) ++exceptions;
    });
    RoutineHandle bad = host->StartRoutine(Throws());
    RoutineHandle good = host->StartRoutine(CountFrames(steps, 5));
    driver.Frame();
    Log::RemoveHandler(hook);
    EXPECT_EQ(exceptions, 1);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
}

Routine EndsWell(std::vector<int>& out) {
    co_await NextFrame{};
    out.push_back(1);
}

// Awaits each child settled and notes what it failed with ("" for none), then goes on to its own end.
Routine SettlesEach(std::vector<std::string>& failures, std::vector<int>& out) {
    failures.push_back(Log::Describe(co_await Settled(Throws())));
    failures.push_back(Log::Describe(co_await Settled(EndsWell(out))));
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the throw
    // would leave the call itself, before there was a routine to await. An int carries no message,
    // so its description names the type.
    failures.push_back(Log::Describe(co_await Settled([]() -> Routine {
        throw 7;
        co_return;
    }())));
    out.push_back(2);
}

TEST_F(RoutineTest, ASettledWaitHandsTheChildsFailureBackAndTheAwaiterGoesOn) {
    int exceptions = 0;
    int hook = Log::AddHandler([&](std::string_view, std::string_view, LogType t) {
        if (t == LogType::Exception) ++exceptions;
    });
    std::vector<std::string> failures;
    RoutineHandle settling = host->StartRoutine(SettlesEach(failures, steps));
    for (int i = 0; i < 3; ++i) driver.Frame();
    Log::RemoveHandler(hook);
    EXPECT_EQ(failures, (std::vector<std::string>{"routine failed", "", "an exception of type int"}));
    EXPECT_EQ(steps, (std::vector<int>{1, 2})) << "the awaiter ran past both failures to its end";
    EXPECT_FALSE(settling.IsRunning());
    EXPECT_EQ(exceptions, 0) << "a failure handed back is the awaiter's to report";
}

// A running body cannot be cut off midway, so 2 is still pushed after the stop, and the wait is
// where it ends. All this happens inside StartRoutine, which runs the body to its first wait.
Routine StopsItself(Host* h, std::vector<int>& out) {
    out.push_back(1);
    h->StopAllRoutines();
    out.push_back(2);
    co_await NextFrame{};
    out.push_back(3);
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
    host->StartRoutine(StopsItself(host, steps));
    driver.Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, AnEndedRoutinesFrameServesTheNextOfItsSize) {
    RoutineFramePool& frames = RoutineScheduler::Current().Frames();
    const size_t before = frames.KeptCount();
    host->StartRoutine(CountFrames(steps, 1));
    driver.Frame();
    ASSERT_EQ(frames.KeptCount(), before + 1) << "the ended frame is kept";
    std::vector<int> second;
    // Both routines come from the same coroutine function, so their frames have the same size
    // whatever n is.
    host->StartRoutine(CountFrames(second, 2));
    EXPECT_EQ(frames.KeptCount(), before) << "and taken by the next";
    driver.Frame();
    driver.Frame();
    EXPECT_EQ(second, (std::vector<int>{0, 1})) << "the reused frame holds the new routine's own state";
}

TEST_F(RoutineTest, AHandleOfAnEndedRoutineNamesNothingOnceItsRecordServesAnother) {
    const RoutineHandle ended = host->StartRoutine(CountFrames(steps, 1));
    driver.Frame();
    ASSERT_FALSE(ended.IsRunning());
    std::vector<int> later;
    // Were the two handles equal, IsRunning and Stop on the old one would act on this new routine.
    const RoutineHandle running = host->StartRoutine(CountFrames(later, 5));
    EXPECT_NE(ended, running);
    EXPECT_FALSE(ended.IsRunning());
    RoutineScheduler::Current().Stop(ended);
    EXPECT_TRUE(running.IsRunning()) << "stopping the ended one stops nothing else";
    driver.Frame();
    EXPECT_EQ(later, (std::vector<int>{0, 1}));
}

TEST(RoutineFrames, AFrameMadeInARunMayEndAfterItAndOneMayBeMadeWithoutARun) {
    std::vector<int> steps;
    Routine kept;
    {
        engine::testing::TestDriver driver;
        kept = CountFrames(steps, 1);
    }
    EXPECT_TRUE(kept.Valid());
    // Dropping the old routine here releases its frame after the driver that was alive at its
    // making has gone.
    kept = Routine();
    Routine bare = CountFrames(steps, 1);
    EXPECT_TRUE(bare.Valid());
    EXPECT_TRUE(steps.empty()) << "never started, never run";
}

} // namespace
