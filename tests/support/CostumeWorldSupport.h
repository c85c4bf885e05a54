// Test support of the costume rules: a running Application over the sample game's tables, a bare world with the
// costume equip system, and characters on fresh copies of the sample player skeleton.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/tables/TableManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "records/NetBagData.h"
#include "tests/support/SampleContent.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/math/RandomSource.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeEquipSystem.h"
#include "world/view/VisualCostumeManager.h"
#include "tests/support/Managers.h"
#include "world/ecs/GameEventManager.h"
#include "core/audio/SoundManager.h"
#include "core/pools/GameObjectPoolManager.h"
#include "core/resources/DataLoadManager.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "player/UserManager.h"

namespace costume_world {

/// A fresh copy of a sample skeleton ("player_fighter", "npc_human", ...): each copy has its own setup names.
inline engine::SkeletonDataPtr SampleSkeleton(const std::string& name) {
    std::string text;
    const auto path = test_support::SampleContent() / "Prefab/Actor" / name / (name + ".skel");
    EXPECT_TRUE(engine::ReadWholeFile(path, text)) << path;
    auto data = engine::SkeletonData::FromJson(text, name);
    EXPECT_TRUE(data.Ok()) << data.Error();
    return data.Ok() ? data.Value() : nullptr;
}

/// A bag entry of a table id.
inline NetBagData Bag(BAG_TYPE type, int32_t attrIdx) {
    NetBagData entry;
    entry.type = static_cast<int32_t>(type);
    entry.attr_idx = attrIdx;
    return entry;
}

class CostumeWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        folder = std::filesystem::temp_directory_path() /
                 ("costume_world_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        TableManager::Instance().Initialize();
        GameManagerDef def;
        def.renderClock = std::make_shared<engine::testing::ManualClock>();
        def.animationClock = std::make_shared<engine::testing::ManualClock>();
        def.random = std::make_shared<SeededRandomSource>(7);
        test_support::MakeManagers<NetManager, NetRequestWatch, DataLoadManager, SoundManager, GameEventManager,
                                   DelayActionManager, UserManager, GameObjectPoolManager>();
        GameManager::Create(std::move(def));
        DelayActionManager::Instance().Initialize();
        VisualCostumeManager::CreateInstance(ManagerDef());
        contexts = std::make_unique<WorldContexts>();
        contexts->GetSystems().CreateSystem<VisualCostumeEquipSystem>();
    }
    void TearDown() override {
        contexts.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    virtual VisualCostumeManagerDef ManagerDef() const { return {}; }

    /// An entity with a scene object, a controller over `data`, a render and a spine component, and (added last,
    /// as the factories do) a visual costume component.
    Entity* MakeCharacter(const engine::SkeletonDataPtr& data) {
        Entity* e = contexts->GetEntities().CreateEntity();
        e->AddComponent<TransformComponent>()->Initialize({0, 0});
        engine::SceneObject* object = engine::SceneObject::Create("character_" + std::to_string(e->Guid()));
        auto* controller = object->AddComponent<SkeletonController>();
        controller->SetSkeletonData(data);
        auto* render = e->AddComponent<RenderComponent>();
        render->SetThisTransform(&object->GetTransform());
        render->SetRenderer(controller);
        e->AddComponent<SpineComponent>()->SetSkeleton(controller);
        e->AddComponent<VisualCostumeComponent>();
        return e;
    }
    static VisualCostumeComponent& Costume(const Entity& e) { return *e.GetComponent<VisualCostumeComponent>(); }
    static engine::Skeleton& SkeletonOf(const Entity& e) {
        return *e.GetComponent<SpineComponent>()->Skeleton()->GetSkeleton();
    }
    static VisualCostumeManager& Manager() { return VisualCostumeManager::Instance(); }
    /// The setup attachment name of a slot of the entity's skeleton data ("<no slot>" when it has none).
    static std::string SetupName(const Entity& e, std::string_view slot) {
        const engine::SlotData* s = SkeletonOf(e).Data().FindSlot(slot);
        return s ? s->attachmentName : "<no slot>";
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::unique_ptr<EcsContexts> contexts;
};

} // namespace costume_world
