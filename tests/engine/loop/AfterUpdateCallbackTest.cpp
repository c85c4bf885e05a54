// After-update callbacks: called in place every frame (their captured state carries over), in the order added,
// and safe to add or remove while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"

namespace {

using engine::testing::TestDriver;

TEST(AfterUpdateCallbacks, AStatefulCallbackKeepsItsStateFromFrameToFrame) {
    TestDriver driver;
    std::vector<int> seen;
    driver.App().AddAfterUpdateCallback([&seen, count = 0]() mutable { seen.push_back(++count); });
    driver.Frames(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(AfterUpdateCallbacks, ChangesDuringTheCallsTakeEffectSafely) {
    TestDriver driver;
    engine::Application& app = driver.App();
    std::vector<char> order;
    int selfId = 0;
    int victimId = 0;
    bool added = false;
    // The first removes itself on its second call, removes the third on its first call, and adds a late one.
    selfId = app.AddAfterUpdateCallback([&, calls = 0]() mutable {
        order.push_back('a');
        if (++calls == 1) {
            app.RemoveAfterUpdateCallback(victimId);
            if (!added) {
                added = true;
                app.AddAfterUpdateCallback([&order] { order.push_back('d'); });
            }
        } else {
            app.RemoveAfterUpdateCallback(selfId);
            order.push_back('A'); // still running safely after removing itself
        }
    });
    app.AddAfterUpdateCallback([&order] { order.push_back('b'); });
    victimId = app.AddAfterUpdateCallback([&order] { order.push_back('c'); });
    driver.Frames(3);
    // Frame 1: a, b (c removed before its turn; d waits for the next frame). Frame 2: a (removes itself), b, d.
    // Frame 3: b, d.
    EXPECT_EQ(std::string(order.begin(), order.end()), "abaAbdbd");
}

} // namespace
