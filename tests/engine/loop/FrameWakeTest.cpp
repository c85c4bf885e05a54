// The frame waker: work handed over from another thread ends the loop's frame-rate sleep and runs on the main
// thread at once; frames stepped by hand never run the handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/loop/Application.h"
#include "engine/loop/FrameWaker.h"
#include "engine/testing/TestDriver.h"

namespace {

using namespace std::chrono_literals;

TEST(FrameWake, AWakeFromAnotherThreadRunsTheHandlersOnTheMainThreadBeforeTheFrameEnds) {
    engine::ApplicationConfig config;
    config.targetFrameRate = 1;  // a second a frame: the wake, not the frame's end, must end the sleep
    engine::Application app(config);
    const std::thread::id main = std::this_thread::get_id();
    int calls = 0;
    bool onMain = false;
    engine::AddWakeHandler([&] {
        ++calls;
        onMain = std::this_thread::get_id() == main;
        app.Quit();
    });
    std::thread worker([waker = engine::CurrentFrameWaker()] {
        std::this_thread::sleep_for(20ms);
        waker->Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    app.Run(1);
    const auto spent = std::chrono::steady_clock::now() - start;
    worker.join();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_LT(spent, 900ms) << "the sleep ran to the frame's end";
}

TEST(FrameWake, FramesSteppedByHandNeverRunTheHandlersAndARemovedOneIsNotCalled) {
    engine::testing::TestDriver driver;
    int calls = 0;
    const int id = engine::AddWakeHandler([&] { ++calls; });
    engine::CurrentFrameWaker()->Wake();
    driver.Frames(3);
    EXPECT_EQ(calls, 0);
    engine::RemoveWakeHandler(id);
    driver.App().SetTargetFrameRate(1000);
    engine::CurrentFrameWaker()->Wake();
    driver.App().Run(1);
    EXPECT_EQ(calls, 0);
}

} // namespace
