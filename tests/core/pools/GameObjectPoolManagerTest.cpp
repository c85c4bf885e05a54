// Scene-object pools: creation of the eight kinds, spawning and reuse from templates on disk, UI slot placement
// and clearing, and the errors before the pools exist.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pools/DynamicPools.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/pools/IReuseUiPool.h"
#include "core/resources/AssetBundleData.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/pool/SpawnPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestDriver.h"
#include "core/resources/DataLoadManager.h"
#include "tests/support/Managers.h"

namespace {

// Runs the scene-object pools against real template files in a temporary folder. A case gets fresh
// templates and managers from the fixture, starts the routine that creates the pools, steps frames
// until they are there, and then spawns and despawns by kind through GameObjectPoolManager. Copies
// are handed out as transforms, and a despawned one goes back inactive to be used again. Error
// lines are collected beside the results, because a failed spawn returns only null and the log
// tells why.
class ClearableSlot : public engine::Component, public IReuseUiPool {
public:
    int clears = 0;
    void ClearSlot() override { ++clears; }
};

class ScenePools : public ::testing::Test {
protected:
    // Process id and case name give each case a folder of its own, so parallel runs do not disturb
    // each other. The resource and bundle managers are created with that folder before the pool
    // manager, whose spawns read templates from it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("scene_pools_" + std::to_string(::getpid()) + "_" + info->name());
        Write("Prefab/Actor/Slime/Slime.json", R"({"name":"Slime","children":[{"name":"Body"}]})");
        Write("Prefab/Ui/ItemSlot.json", R"({"name":"ItemSlot"})");
        // Cut off in mid-object: the file is found but cannot be parsed, unlike a template that
        // does not exist.
        Write("Prefab/Tile/Broken/Broken.json", R"({"name":)");
        ResourceManager::CreateInstance(ResourceManagerDef{root});
        AssetBundleManager::CreateInstance(AssetBundleManagerDef{root / "bundles"});
        // Templates come from loose files unless a case switches bundles on itself.
        AssetBundleManager::SetUseBundles(false);
        test_support::MakeManagers<DataLoadManager, GameObjectPoolManager>();
        hook = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        // The handler captures this, so it goes first and cannot write into a fixture that is
        // being torn down.
        engine::Log::RemoveHandler(hook);
        std::filesystem::remove_all(root);
    }
    // The file name is taken from AssetBundleData, so the bundle is written under the name that
    // class gives it and not one spelled out here. The ASSERT leaves only this helper, which is
    // why the helper returns void.
    void WriteBundle(const std::string& name, const std::string& entry, const std::string& json) {
        engine::AssetBundleWriter writer;
        writer.Add(entry, json);
        std::filesystem::create_directories(root / "bundles");
        ASSERT_TRUE(writer.Write(root / "bundles" /
                                 AssetBundleData(nullptr, name, AssetBundleType::Prefab, false).GetAssetBundleName()));
    }
    // The stream is a temporary and closes at the end of its statement, so the text is on disk
    // when this returns. Writing to an existing path replaces its content, which is how a broken
    // template is mended later.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    // Creation runs as a routine over frames. The wait looks for Ui, the last of the eight kinds;
    // spawning without the wait could meet pools that are not there yet.
    GameObjectPoolManager& CreatedPools() {
        auto& manager = GameObjectPoolManager::Instance();
        manager.StartRoutine(manager.CreateDynamicPool());
        driver.RunUntil([&] { return manager.Pool(GameObjectPoolIds::Ui) != nullptr; }, 60);
        return manager;
    }

    engine::testing::TestDriver driver;
    std::filesystem::path root;
    std::vector<std::string> errors;
    int hook = 0;
};

// A spawn without pools is an error and gives null, while a despawn logs nothing and leaves the
// object active.
TEST_F(ScenePools, BeforeThePoolsExistSpawnsLogAndDespawnsStaySilent) {
    auto& manager = GameObjectPoolManager::Instance();
    EXPECT_EQ(manager.SpawnActorPrefab("Slime", {}), nullptr);
    EXPECT_EQ(manager.SpawnUiPrefab("ItemSlot", nullptr), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "GameObjectPoolManage is not Initialize");
    engine::SceneObject* loose = engine::SceneObject::Create("Loose");
    manager.DespawnActorPrefab(&loose->GetTransform());
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(loose->ActiveSelf());

    // One kind registered by hand: the others report themselves by name.
    auto* actor = manager.Owner().AddComponent<ActorDynamicPool>();
    // Once one kind is registered the general message no longer applies, and the error names the
    // kind that is absent.
    manager.AddDynamicPool(GameObjectPoolIds::Actor, actor);
    EXPECT_EQ(manager.SpawnTilePrefab("Grass", {}), nullptr);
    EXPECT_EQ(errors.back(), "Tile Dynamic pool is not exist");
}

TEST_F(ScenePools, CreateDynamicPoolRegistersEveryKindUnderItsSpawnPool) {
    auto& manager = CreatedPools();
    const std::vector<std::string> names = {"Actor",      "Tile",       "Bg",           "Building",
                                            "Projectile", "AreaEffect", "VisualEffect", "Ui"};
    // The names stand in the order of the enum, so the index doubles as the pool's id.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(names[static_cast<size_t>(i)]);
        auto* pool = dynamic_cast<TemplateDynamicPool*>(manager.Pool(static_cast<GameObjectPoolIds>(i)));
        ASSERT_NE(pool, nullptr);
        // The pool component sits on the manager's own object, while its SpawnPool sits on a child
        // of that object.
        EXPECT_EQ(&pool->Owner(), &manager.Owner());
        EXPECT_EQ(pool->poolName, names[static_cast<size_t>(i)]);
        ASSERT_TRUE(pool->spawnPool);
        EXPECT_EQ(pool->spawnPool->Owner().Parent(), &manager.Owner());
        EXPECT_EQ(pool->GetSpawnPoolTrans(), &pool->spawnPool->GetTransform());
    }
    // Actor templates have a folder each, so the name appears twice in the path; Ui slots lie side
    // by side in one folder.
    EXPECT_EQ(dynamic_cast<TemplateDynamicPool*>(manager.Pool(GameObjectPoolIds::Actor))->TemplatePath("Slime"),
              "Prefab/Actor/Slime/Slime");
    EXPECT_EQ(dynamic_cast<TemplateDynamicPool*>(manager.Pool(GameObjectPoolIds::Ui))->TemplatePath("ItemSlot"),
              "Prefab/Ui/ItemSlot");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScenePools, SpawnedActorsAreDistinctAndReusedAfterDespawn) {
    auto& manager = CreatedPools();
    engine::Transform* a = manager.SpawnActorPrefab("Slime", {10, 20, 0});
    engine::Transform* b = manager.SpawnActorPrefab("Slime", {30, 40, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The child exists only in the template's JSON, so finding it shows that the copy was built
    // from the file.
    EXPECT_NE(a->Owner().Find("Body"), nullptr);
    EXPECT_FLOAT_EQ(a->LocalPosition().x, 10);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 20);

    // Moved away by its user: the pool takes it back under itself.
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    // The pool has to know its copies by identity: this one no longer stands under it when it is
    // returned.
    a->Owner().SetParent(stage);
    manager.DespawnActorPrefab(a);
    auto* actors = manager.Pool(GameObjectPoolIds::Actor);
    EXPECT_EQ(a->Owner().Parent(), &actors->spawnPool->Owner());
    EXPECT_FALSE(a->Owner().ActiveSelf());
    // Another kind ignores a copy it did not spawn.
    manager.DespawnTilePrefab(b);
    EXPECT_TRUE(b->Owner().ActiveSelf());

    engine::Transform* again = manager.SpawnActorPrefab("Slime", {5, 6, 0});
    EXPECT_EQ(again, a);
    EXPECT_FLOAT_EQ(again->LocalPosition().x, 5);
    EXPECT_TRUE(again->Owner().ActiveInHierarchy());
    // Two are out: b, which never went back, and a, handed out again in place of a third copy.
    EXPECT_EQ(actors->spawnPool->SpawnedCount(), 2u);
}

// Covers a template that does not exist and one that cannot be parsed. A failure must leave no
// entry behind, or a template arriving later would never be looked up.
TEST_F(ScenePools, MissingOrBrokenTemplatesSpawnNothingAndAreNotRemembered) {
    auto& manager = CreatedPools();
    auto* tiles = dynamic_cast<TemplateDynamicPool*>(manager.Pool(GameObjectPoolIds::Tile));
    // The second round would show a failure remembered from the first.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(manager.SpawnActorPrefab("Ghost", {}), nullptr);
        EXPECT_EQ(manager.SpawnTilePrefab("Broken", {}), nullptr);
    }
    EXPECT_TRUE(dynamic_cast<TemplateDynamicPool*>(manager.Pool(GameObjectPoolIds::Actor))->_instances.empty());
    EXPECT_TRUE(tiles->_instances.empty());

    // The template turns up later (a bundle arrived): the next spawn finds it.
    Write("Prefab/Actor/Ghost/Ghost.json", R"({"name":"Ghost"})");
    EXPECT_NE(manager.SpawnActorPrefab("Ghost", {}), nullptr);
    // A broken template mended in place is read again.
    Write("Prefab/Tile/Broken/Broken.json", R"({"name":"Broken"})");
    EXPECT_NE(manager.SpawnTilePrefab("Broken", {}), nullptr);
}

// Follows a slot out to its parent and back, then checks that a slot without the interface and an
// unknown name do no harm to the list.
TEST_F(ScenePools, UiSlotsLandUnderTheirParentAndAreClearedOnTheWayBack) {
    auto& manager = CreatedPools();
    engine::SceneObject* list = engine::SceneObject::Create("List");
    // The moved and scaled parent makes the placement visible. A slot that kept its world position
    // 0, 0 and scale 1 would read -50, -25 and 0.5 in local terms; the values expected below are
    // 0, 0 and 1.
    list->GetTransform().SetPosition({100, 50, 0});
    list->GetTransform().SetLocalScale({2, 2, 1});

    engine::Transform* slot = manager.SpawnUiPrefab("ItemSlot", &list->GetTransform());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Owner().Name(), "ItemSlot");
    EXPECT_EQ(slot->Owner().Parent(), list);
    EXPECT_FLOAT_EQ(slot->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(slot->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(slot->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(slot->LocalEulerAngles().z, 0);

    // Added to this one copy at run time, so other slots from the same template do not have it.
    auto* clearable = slot->Owner().AddComponent<ClearableSlot>();
    manager.DespawnUiPrefab(slot);
    EXPECT_EQ(clearable->clears, 1);
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_FALSE(slot->Owner().ActiveSelf());

    // A slot without the interface goes back as it is.
    engine::Transform* plain = manager.SpawnUiPrefab("ItemSlot", &list->GetTransform());
    engine::Transform* second = manager.SpawnUiPrefab("ItemSlot", &list->GetTransform());
    // This is the recycled first slot, which still carries the added component; second is another
    // copy without it, and that is the one returned next.
    EXPECT_EQ(plain, slot);
    manager.DespawnUiPrefab(second);
    EXPECT_FALSE(second->Owner().ActiveSelf());
    EXPECT_EQ(list->ChildCount(), 1u);

    // A failed spawn must not leave an empty child in the list.
    EXPECT_EQ(manager.SpawnUiPrefab("NoSuchSlot", &list->GetTransform()), nullptr);
    EXPECT_EQ(list->ChildCount(), 1u);
}

// The bundled templates have the children Bundled and Icon, which the loose files lack, so finding
// them proves where a copy came from.
TEST_F(ScenePools, UnderBundlesWorldTemplatesComeFromTheirOwnBundleAndUiSlotsFromTheSharedOne) {
    AssetBundleManager::SetUseBundles(true);
    // An actor's bundle bears the template's own name, while Ui slots share uiprefabs. The entry
    // paths inside are in lower case, though the spawns ask for Slime and ItemSlot.
    WriteBundle("slime", "assets/prefab/actor/slime/slime.json", R"({"name":"Slime","children":[{"name":"Bundled"}]})");
    WriteBundle("uiprefabs", "assets/prefab/ui/itemslot.json", R"({"name":"ItemSlot","children":[{"name":"Icon"}]})");
    auto& manager = CreatedPools();
    engine::Transform* slime = manager.SpawnActorPrefab("Slime", {});
    ASSERT_NE(slime, nullptr);
    EXPECT_NE(slime->Owner().Find("Bundled"), nullptr);
    engine::SceneObject* list = engine::SceneObject::Create("List");
    engine::Transform* slot = manager.SpawnUiPrefab("ItemSlot", &list->GetTransform());
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->Owner().Find("Icon"), nullptr);
}

// Both copies are moved to another parent first. As children of the pool they would go along with
// it anyway; from here the pool has to fetch them itself.
TEST_F(ScenePools, DestroyingAPoolTakesBackWhatIsStillOut) {
    auto& manager = CreatedPools();
    engine::Transform* a = manager.SpawnActorPrefab("Slime", {});
    engine::Transform* b = manager.SpawnActorPrefab("Slime", {});
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    a->Owner().SetParent(stage);
    b->Owner().SetParent(stage);
    // The object may be gone after the frame, so it is watched through a Ref that can be tested
    // and not through the raw pointer.
    engine::Ref<engine::SceneObject> aRef(&a->Owner());
    engine::Destroy(manager.Pool(GameObjectPoolIds::Actor));
    driver.Frame();
    // Back in the pool's keeping, inactive, and gone from the stage.
    EXPECT_EQ(stage->ChildCount(), 0u);
    // Holds in both outcomes: the copy is destroyed, or it still exists but is inactive.
    EXPECT_FALSE(aRef && aRef->ActiveSelf());
}

} // namespace
