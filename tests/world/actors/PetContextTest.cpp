// The pet factory in a stage battle world: where a pet stands, whom it follows, and what a missing template or
// the world's end leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "core/pools/BaseDynamicPool.h"
#include "engine/pool/SpawnPool.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PetContext.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/physics/TeamComponent.h"
#include "world/view/EntityFollowComponent.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"

namespace {

// A pet is made through the pet factory of a running stage battle and its components are read
// back: side, place, follow settings and animation. The tests start the stage first, since
// contexts, client and actor pool belong to the running world. Actor counts taken before and after
// show whether a body was returned. The helpers are public because the owner functions in the case
// table are plain functions outside the class and reach the world through the fixture passed to
// them.
class PetContextTest : public stage_battle::StageBattleTest {
public:
    /// The running world's contexts, for the case tables.
    EcsContexts& Ecs() { return Contexts(); }
    // Returns void because ASSERT_NE leaves its function with a bare return. It is called from the
    // test bodies and not from SetUp, so each test decides when the world begins.
    void StartStage() {
        Store(0, BATTLE_TYPE::STAGE);
        Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
        ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    }
    // Gives 0 when the pool or its spawn pool does not exist, so it can also be asked after the
    // world has been destroyed.
    size_t ActorsOut() {
        auto* pool = GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::Actor);
        return pool && pool->spawnPool ? pool->spawnPool->SpawnedCount() : 0;
    }
};

// One owner and what its pet should take from it. The owner is a function rather than a guid
// because the table is built when the tests are registered, before a world exists.
struct OwnerCase {
    const char* name;
    /// The owner's guid (the empty guid for none), made in the running stage.
    uint32_t (*owner)(PetContextTest&);
    TEAM_TYPE team;
    DIRECTION_TYPE facing;
    Vector2Int at;
};
class PetOwner : public PetContextTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(PetOwner, APetTakesItsOwnersSideAndPlaceAndFollowsIt) {
    StartStage();
    // The owner has to be made, and in the monster's case moved, before the pet, because the pet
    // copies its side, facing and place at creation.
    const uint32_t owner = GetParam().owner(*this);
    Entity* pet = Contexts().Pet().CreatePet("monster_01", 7, owner);
    ASSERT_NE(pet, nullptr);
    const auto* info = pet->GetComponent<InfoComponent>();
    EXPECT_EQ(info->EntityType, ENTITY_TYPE::ACTOR_PET);
    EXPECT_EQ(info->Level, 7);
    EXPECT_EQ(info->ParentGuid, owner);
    EXPECT_EQ(pet->GetComponent<TeamComponent>()->Team, GetParam().team);
    const auto* transform = pet->GetComponent<TransformComponent>();
    EXPECT_EQ(transform->Direction(), GetParam().facing);
    // The pet starts exactly on its owner's spot. The follow offset is only stored at this point:
    // with the client at (200, 0) the pet is at (200, 0) too, not at (0, -100).
    EXPECT_EQ(transform->Position(), GetParam().at);
    const auto* follow = pet->GetComponent<EntityFollowComponent>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->FollowEntityGuid, owner);
    EXPECT_EQ(follow->FollowOffset, Vector2Int(-200, -100));
    EXPECT_TRUE(follow->IsFollowDirection);
    EXPECT_FALSE(follow->IsFollowAngle);
    const SkeletonController* skeleton = pet->GetComponent<SpineComponent>()->Skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetAnimationName(), "run");
    EXPECT_TRUE(skeleton->IsLoop());
    // A pet is no fighter: nothing of the battle acts on it.
    EXPECT_FALSE(pet->HasComponent<StateComponent>());
    EXPECT_FALSE(pet->HasComponent<HpComponent>());
    ASSERT_EQ(Contexts().Pet().GetPets().size(), 1u);
    EXPECT_EQ(Contexts().Pet().GetPets().front(), pet);
}

INSTANTIATE_TEST_SUITE_P(
    Stage, PetOwner,
    ::testing::Values(
        OwnerCase{"TheCharacter", [](PetContextTest& t) { return t.Ecs().Player().GetClient()->Guid(); },
                  TEAM_TYPE::A, DIRECTION_TYPE::RIGHT, Vector2Int(200, 0)},
        OwnerCase{"AMonster",
                  [](PetContextTest& t) {
                      Entity* m = t.Ecs().Monster().CreateMonster(1001, 1, GameUtil::EmptyGuid);
                      // Moved to 900 so the expected place can only come from this monster, not
                      // from the client at 200 or the default of 0.
                      m->GetComponent<TransformComponent>()->SetPosition(900, 0);
                      return m->Guid();
                  },
                  TEAM_TYPE::B, DIRECTION_TYPE::LEFT, Vector2Int(900, 0)},
        OwnerCase{"Nobody", [](PetContextTest&) { return GameUtil::EmptyGuid; }, TEAM_TYPE::A,
                  DIRECTION_TYPE::RIGHT, Vector2Int(0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetContextTest, APetWithoutATemplateIsNotBuilt) {
    StartStage();
    const size_t out = ActorsOut();
    // Has to be alive before the call, so that the message naming the missing template is caught.
    LogCapture logs;
    EXPECT_EQ(Contexts().Pet().CreatePet("no_such_pet", 1, Contexts().Player().GetClient()->Guid()), nullptr);
    EXPECT_TRUE(Contexts().Pet().GetPets().empty());
    // An unchanged count means the failed creation left no body taken from the pool.
    EXPECT_EQ(ActorsOut(), out);
    EXPECT_TRUE(logs.Contains("no_such_pet"));
}

TEST_F(PetContextTest, PetsGoBackToThePoolWhenDestroyedAndWithTheWorld) {
    StartStage();
    const size_t out = ActorsOut();
    const uint32_t owner = Contexts().Player().GetClient()->Guid();
    PetContext& pets = Contexts().Pet();
    Entity* first = pets.CreatePet("monster_01", 1, owner);
    Entity* second = pets.CreatePet("monster_02", 1, owner);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ActorsOut(), out + 2);
    // Saved before the pet is destroyed, since the entity can no longer be asked for it
    // afterwards.
    const uint32_t firstGuid = first->Guid();
    pets.DestroyPet(*first);
    EXPECT_EQ(ActorsOut(), out + 1);
    EXPECT_EQ(Contexts().GetEntities().FindEntity(firstGuid), nullptr);
    ASSERT_EQ(pets.GetPets().size(), 1u);
    EXPECT_EQ(pets.GetPets().front(), second);
    // Brings the number of living pets back to two, so the world's end has more than one pet to
    // clear as well as the client.
    pets.CreatePet("monster_01", 1, owner);
    GameManager::Instance().DestroyWorld();
    EXPECT_EQ(ActorsOut(), 0u) << "the world's clear returns every actor";
}

TEST_F(PetContextTest, APetKeepsTwoHundredUnitsBehindTheWalkingCharacterOnTheGround) {
    StartStage();
    Entity* client = Contexts().Player().GetClient();
    Entity* pet = Contexts().Pet().CreatePet("monster_01", 1, client->Guid());
    ASSERT_NE(pet, nullptr);
    // Enough ticks for the character to leave its starting x of 200, so the pet's place is the
    // result of following and not of its creation.
    for (int i = 0; i < 30; ++i) Tick();
    const Vector2Int owner = client->GetComponent<TransformComponent>()->Position();
    EXPECT_GT(owner.x, 200) << "the character walked on";
    // Only the x part of the (-200, -100) offset shows in the position. With the owner at (700, 0)
    // the pet is at (500, 0), on the same ground height.
    EXPECT_EQ(pet->GetComponent<TransformComponent>()->Position(), Vector2Int(owner.x - 200, owner.y));
}

} // namespace
