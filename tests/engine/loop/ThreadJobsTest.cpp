// Jobs on threads of their own: they run side by side, the routine that awaits them goes on while the loop sleeps
// (not at the next frame), a job's failure is logged on the main thread, and a run that ends first waits for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/ThreadJobs.h"
#include "engine/routine/Routine.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace std::chrono_literals;

engine::Routine Await(std::shared_ptr<engine::AsyncOperation> op, std::function<void()> then) {
    co_await engine::WaitAsync(std::move(op));
    then();
}

TEST(ThreadJobs, InTheLoopTheAwaitingRoutineGoesOnBeforeTheNextFrame) {
    engine::ApplicationConfig config;
    config.targetFrameRate = 1;  // a second a frame: only the wake can end the first frame's sleep in time
    engine::Application app(config);
    auto value = std::make_shared<int>(0);
    int64_t resumedInFrame = -1;
    int seen = 0;
    auto done = engine::RunOnThreads({[value] {
        std::this_thread::sleep_for(20ms);
        *value = 7;
    }});
    app.Routines().Start(nullptr, Await(done, [&] {
        resumedInFrame = app.FrameCount();
        seen = *value;
        app.Quit();
    }));
    app.Run(3);
    EXPECT_EQ(resumedInFrame, 1) << "the routine waited for a frame although the jobs had ended";
    EXPECT_EQ(seen, 7);
}

TEST(ThreadJobs, JobsRunSideBySideAndAFailureIsLoggedOnTheMainThread) {
    engine::testing::TestDriver driver;
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHandler([&](std::string_view text, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Error) errors.emplace_back(text);
    });
    // Each of the two waits for the other: run one after the other, neither would meet its partner.
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto arrived = std::make_shared<int>(0);
    auto met = std::make_shared<std::atomic<int>>(0);
    auto meet = [state, arrived, met] {
        std::unique_lock lock(state->first);
        ++*arrived;
        state->second.notify_all();
        if (state->second.wait_for(lock, 2s, [&] { return *arrived == 2; })) ++*met;
    };
    bool resumed = false;
    auto done = engine::RunOnThreads({meet, meet, [] { throw std::runtime_error("no such file"); }});
    driver.App().Routines().Start(nullptr, Await(done, [&] { resumed = true; }));
    ASSERT_TRUE(driver.RunUntil([&] {
        std::this_thread::sleep_for(1ms);
        return resumed;
    }, 5000));
    EXPECT_EQ(met->load(), 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("no such file"), std::string::npos) << errors.front();
    engine::Log::RemoveHandler(hook);
}

TEST(ThreadJobs, NoJobsIsDoneAtOnceAndARunThatEndsFirstWaitsForItsJobs) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        engine::testing::TestDriver driver;
        EXPECT_TRUE(engine::RunOnThreads({})->IsDone());
        engine::RunOnThreads({[finished] {
            std::this_thread::sleep_for(50ms);
            *finished = true;
        }});
    }
    EXPECT_TRUE(finished->load()) << "a job outlived the run that started it";
}

} // namespace
