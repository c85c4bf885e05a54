// The Application's stores: one per type, destroyed after the scenes and newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

namespace {

std::vector<std::string> g_trace; // test-only: outlives the Applications it watches

struct Older {
    ~Older() { g_trace.push_back("older"); }
    int value = 0;
};
struct Newer {
    ~Newer() {
        // An older store is still there while a newer one goes.
        g_trace.push_back("newer sees older " + std::to_string(engine::ApplicationStore<Older>().value));
    }
};

/// Reaches a store while its object is destroyed at the end of the run.
class Reporter final : public engine::Behaviour {
protected:
    void OnDestroy() override {
        g_trace.push_back("object sees older " + std::to_string(engine::ApplicationStore<Older>().value));
    }
};

TEST(StoreSet, StoresGoAfterTheScenesNewestFirst) {
    g_trace.clear();
    {
        engine::testing::TestDriver driver;
        engine::ApplicationStore<Older>().value = 7;
        engine::ApplicationStore<Newer>();
        EXPECT_EQ(&engine::ApplicationStore<Older>(), driver.App().Stores().Find<Older>()) << "one per type";
        EXPECT_EQ(driver.App().Stores().Count(), 2u);
        engine::SceneObject::Create("reporter")->AddComponent<Reporter>();
    }
    EXPECT_EQ(g_trace, (std::vector<std::string>{"object sees older 7", "newer sees older 7", "older"}));
}

} // namespace
