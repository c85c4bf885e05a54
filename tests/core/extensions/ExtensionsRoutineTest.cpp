// A task is started only with the check asked for and on an object active in the hierarchy.
#include <gtest/gtest.h>

#include "core/extensions/ExtensionsRoutine.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"

namespace {

class Runner : public engine::Behaviour {};

engine::Routine Mark(int& runs) {
    ++runs;
    co_return;
}

TEST(ExtensionsRoutine, StartsOnlyOnAnActiveObjectAndOnlyWhenAskedToCheck) {
    engine::testing::TestDriver driver;
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    auto* mo = engine::SceneObject::Create("Child", parent)->AddComponent<Runner>();
    int runs = 0;
    EXPECT_TRUE(Extensions::StartCoroutine(*mo, Mark(runs), true).Id() != 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Extensions::StartCoroutine(*mo, Mark(runs), false).Id(), 0u) << "without the check nothing starts";
    parent->SetActive(false);
    EXPECT_EQ(Extensions::StartCoroutine(*mo, Mark(runs), true).Id(), 0u) << "inactive in the hierarchy";
    driver.Frames(2);
    EXPECT_EQ(runs, 1);
}

} // namespace
