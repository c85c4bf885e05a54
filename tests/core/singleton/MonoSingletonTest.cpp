// Scene-spanning managers: made once explicitly, found afterwards, kept under "ManagerRoot" across loads, absent
// once destroyed; one asked for but never made stops the run naming it.
#include <gtest/gtest.h>

#include "core/singleton/MonoSingleton.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/testing/TestDriver.h"

using engine::SceneObject;
using engine::SceneRuntime;

namespace game_test {

class HiddenManager : public MonoSingleton<HiddenManager> {
public:
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

class VisibleManager : public MonoSingleton<VisibleManager>, public IAppearable {};

/// Asks for its own Instance while being added: must get itself back.
class SelfAskingManager : public MonoSingleton<SelfAskingManager> {
public:
    SelfAskingManager* seenFromCreate = nullptr;

protected:
    void OnCreate() override { seenFromCreate = &Instance(); }
};

class SceneLocalManager : public MonoSingleton<SceneLocalManager>, public IDestructible {};

} // namespace game_test

using namespace game_test;

namespace {

class MonoSingletonTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
};

size_t CountComponents(SceneObject& root, auto* typeTag) {
    using T = std::remove_pointer_t<decltype(typeTag)>;
    return root.GetComponentsInChildren<T>(true).size();
}

TEST_F(MonoSingletonTest, MadeOnceNamedAfterTheBareClassNameUnderTheRoot) {
    EXPECT_TRUE(HiddenManager::IsNull());
    EXPECT_TRUE(HiddenManager::IsNull()) << "IsNull must not create";
    HiddenManager::CreateInstance();
    HiddenManager::CreateInstance();
    HiddenManager& first = HiddenManager::Instance();
    HiddenManager& second = HiddenManager::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_FALSE(HiddenManager::IsNull());
    EXPECT_EQ(first.created, 1);

    SceneObject* root = driver.Find("ManagerRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->Child(0)->Name(), "HiddenManager");
    EXPECT_EQ(first.Owner().Parent(), root);
    EXPECT_EQ(CountComponents(*root, (HiddenManager*)nullptr), 1u);
}

TEST_F(MonoSingletonTest, OnlyAppearableManagersAreVisibleInTheTree) {
    HiddenManager::CreateInstance();
    VisibleManager::CreateInstance();
    HiddenManager& hidden = HiddenManager::Instance();
    VisibleManager& visible = VisibleManager::Instance();
    EXPECT_TRUE(hidden.Owner().HiddenInTree());
    EXPECT_FALSE(visible.Owner().HiddenInTree());
    SceneObject* root = driver.Find("ManagerRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_FALSE(root->HiddenInTree());
}

TEST_F(MonoSingletonTest, AccessFromTheManagersOwnCreationFindsItself) {
    SelfAskingManager::CreateInstance();
    SelfAskingManager& manager = SelfAskingManager::Instance();
    EXPECT_EQ(manager.seenFromCreate, &manager);
    SceneObject* root = driver.Find("ManagerRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(CountComponents(*root, (SelfAskingManager*)nullptr), 1u);
}

TEST_F(MonoSingletonTest, PlacedComponentIsAdoptedAndSurvivesASceneLoad) {
    auto& runtime = SceneRuntime::Current();
    HiddenManager* placed = nullptr;
    runtime.RegisterScene("First", [&](engine::Scene&) {
        placed = SceneObject::Create("Placed")->AddComponent<HiddenManager>();
    });
    runtime.RegisterScene("Second", [](engine::Scene&) { SceneObject::Create("Other"); });
    runtime.LoadScene("First");
    ASSERT_NE(placed, nullptr);

    EXPECT_EQ(&HiddenManager::Instance(), placed);
    SceneObject* root = driver.Find("ManagerRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(placed->Owner().Parent(), root);

    runtime.LoadScene("Second");
    driver.Frame();
    ASSERT_FALSE(HiddenManager::IsNull());
    EXPECT_EQ(&HiddenManager::Instance(), placed);
    EXPECT_EQ(placed->created, 1);
    EXPECT_NE(driver.Find("ManagerRoot/Placed"), nullptr);
    EXPECT_NE(driver.Find("Other"), nullptr);
}

TEST_F(MonoSingletonTest, DestroyedManagerCountsAsAbsentAndCanBeMadeAgain) {
    HiddenManager::CreateInstance();
    HiddenManager& first = HiddenManager::Instance();
    engine::Ref<HiddenManager> old(&first);
    engine::Destroy(&first.Owner());
    driver.Frame();
    EXPECT_FALSE(old);
    EXPECT_TRUE(HiddenManager::IsNull());
    HiddenManager::CreateInstance();
    HiddenManager& again = HiddenManager::Instance();
    EXPECT_EQ(again.created, 1);
    EXPECT_FALSE(HiddenManager::IsNull());
}

TEST_F(MonoSingletonTest, DestructibleManagerStaysInItsSceneAndForgetsItselfOnDestroy) {
    SceneLocalManager::CreateInstance();
    SceneLocalManager& local = SceneLocalManager::Instance();
    EXPECT_EQ(local.Owner().Parent(), nullptr);
    EXPECT_EQ(driver.Find("ManagerRoot"), nullptr);
    SceneRuntime::Current().RegisterScene("Next", [](engine::Scene&) {});
    SceneRuntime::Current().LoadScene("Next");
    driver.Frame();
    EXPECT_TRUE(SceneLocalManager::IsNull());
}

// Each case has its own Application: a manager of the previous case must not leak into the next one.
TEST_F(MonoSingletonTest, AFreshApplicationStartsWithoutManagersOrRoot) {
    EXPECT_TRUE(HiddenManager::IsNull());
    EXPECT_TRUE(VisibleManager::IsNull());
    EXPECT_EQ(driver.Find("ManagerRoot"), nullptr);
    HiddenManager::CreateInstance();
    EXPECT_NE(driver.Find("ManagerRoot"), nullptr);
}

// A manager the wiring forgot must not be made empty behind its callers' backs (an empty table registry looks
// like a game without rows): the run stops at the first ask, naming it. A throw would not do, since every
// callback boundary logs exceptions and carries on.
TEST(MonoSingletonDeathTest, AskingForAManagerNobodyMadeStopsTheRunNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::testing::TestDriver driver;
            HiddenManager::Instance();
        },
        "HiddenManager was asked for but never made");
    // Also when it was made once and is gone: nothing makes it again by itself.
    EXPECT_DEATH(
        {
            engine::testing::TestDriver driver;
            HiddenManager::CreateInstance();
            engine::Destroy(&HiddenManager::Instance().Owner());
            driver.Frame();
            HiddenManager::Instance();
        },
        "HiddenManager was asked for but never made");
}

TEST(SingletonRootNames, BareTypeNameDropsNamespaces) {
    EXPECT_EQ(SingletonRoot::BareTypeName(typeid(HiddenManager)), "HiddenManager");
    EXPECT_EQ(SingletonRoot::BareTypeName(typeid(int)), "int");
}

} // namespace
