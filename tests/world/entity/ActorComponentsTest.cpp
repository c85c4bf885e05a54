// The core actor components: transform marks, owner fallback, teams, worn equipment, the arc.
#include <gtest/gtest.h>

#include <vector>

#include "data/tables/CostumeTables.h"
#include "data/tables/TableKeyNotFound.h"
#include "records/NetBagData.h"
#include "tests/support/WorldTestSupport.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/entity/EquipedItemComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/math/Parabola.h"
#include "world/physics/TeamComponent.h"

namespace {

// Exercises components on entities made through a WorldContexts, which each test gets afresh from
// its fixture. The transform tests clear the change marks by hand, as a render pass would, and
// then watch which setters raise them again. WornItems adds the data tables, since
// EquipedItemComponent looks up bag entries there by type and id. The arc test calls
// Parabola::Move alone and needs no entity.
class ComponentTest : public ::testing::Test {
protected:
    WorldContexts contexts;
    Entity* entity = contexts.GetEntities().CreateEntity();
};

TEST_F(ComponentTest, PrevPositionKeepsThePositionOfTheLastRenderPass) {
    auto* t = entity->AddComponent<TransformComponent>();
    EXPECT_TRUE(t->IsTranslate() && t->IsRotate() && t->IsScale()) << "a new transform is drawn once";
    t->Initialize({100, 0});
    t->SetIsTranslate(false); // a render pass placed it
    t->SetPosition(120, 0);
    // The translate mark is still up from the move before, so this one leaves PrevPosition at 100,
    // 0 and does not take 120, 0.
    t->SetPosition(150, 5);
    EXPECT_EQ(t->PrevPosition(), Vector2Int(100, 0));
    EXPECT_EQ(t->Position(), Vector2Int(150, 5));
    t->SetIsTranslate(false);
    t->SetPosition(160, 0);
    EXPECT_EQ(t->PrevPosition(), Vector2Int(150, 5));
    t->SetCenterOffset({0, 80});
    EXPECT_EQ(t->CenterPosition(), Vector2Int(160, 80));
    EXPECT_EQ(t->LocalToWorld(), Vector2Int(0, 0));
}

TEST_F(ComponentTest, RotationAndScaleAreMarkedOnlyWhenTheyChange) {
    auto* t = entity->AddComponent<TransformComponent>();
    t->SetIsRotate(false);
    t->SetIsScale(false);
    t->SetDirection(DIRECTION_TYPE::RIGHT);
    // RIGHT and 0 are the values a new transform already holds, so neither setter raises the mark.
    t->SetAngle(0.0f);
    EXPECT_FALSE(t->IsRotate());
    // The difference of about 1e-6 squares to about 1e-12, below the limit, so the new scale is
    // dropped and not just left unmarked.
    t->SetScale({1.000001f, 1.0f});
    EXPECT_FALSE(t->IsScale()) << "within 1e-10 squared of the current scale";
    EXPECT_EQ(t->Scale(), engine::Vector2(1, 1));
    t->SetDirection(DIRECTION_TYPE::LEFT);
    EXPECT_TRUE(t->IsRotate());
    t->SetScale({-1.0f, 1.0f});
    EXPECT_TRUE(t->IsScale());
    t->SetIsTranslate(false);
    t->SetZDepth(3);
    EXPECT_TRUE(t->IsTranslate() && t->IsChangeLayer());
}

TEST_F(ComponentTest, InfoReportsItsOwnGuidUntilAnOwnerIsSetAndTeamsMirror) {
    entity = contexts.GetEntities().CreateEntity();
    auto* info = entity->AddComponent<InfoComponent>();
    EXPECT_EQ(info->OwnerGuid(), entity->Guid());
    info->SetOwnerGuid(7);
    EXPECT_EQ(info->OwnerGuid(), 7u);
    EXPECT_EQ(info->ParentGuid, InfoComponent::EmptyGuid);
    info->AddChildGuid(3);
    info->AddChildGuid(4);
    info->AddChildGuid(3);
    // Only the first 3 goes. Duplicates are kept, so 3, 4, 3 becomes 4, 3.
    info->RemoveChildGuid(3);
    EXPECT_EQ(info->ChildGuids, (std::vector<uint32_t>{4, 3}));
    info->SetAlive(false);
    EXPECT_TRUE(info->IsDead());

    auto* team = entity->AddComponent<TeamComponent>();
    team->SetTeam(TEAM_TYPE::B);
    EXPECT_EQ(team->EnemyTeam, TEAM_TYPE::A);
    team->SetTeam(TEAM_TYPE::A);
    EXPECT_EQ(team->EnemyTeam, TEAM_TYPE::B);
}

TEST(Parabola, TheArcRisesByItsHeightAtTheMiddle) {
    // The expected values fit a height of 4 * h * t * (1 - t) on top of the straight line: 300 at
    // 0.5, 225 at 0.25, and 0 at the end, which leaves the target's own y of 20.
    const engine::Vector2 mid = Parabola::Move({0, 0}, {10, 0}, 300, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5.0f);
    EXPECT_FLOAT_EQ(mid.y, 300.0f);
    EXPECT_FLOAT_EQ(Parabola::Move({0, 0}, {10, 0}, 300, 0.25f).y, 225.0f);
    EXPECT_FLOAT_EQ(Parabola::Move({0, 0}, {10, 20}, 300, 1.0f).y, 20.0f);
}

class WornItems : public world_test::WorldTablesTest {
protected:
    // The type is stored as a plain integer, so a test can also pass a value such as 99.
    NetBagData Bag(BAG_TYPE type, int32_t id) {
        NetBagData bag;
        bag.type = static_cast<int32_t>(type);
        bag.attr_idx = id;
        return bag;
    }
    WorldContexts contexts;
};

TEST_F(WornItems, TheLastWeaponSetsTheWeaponClassAndOtherKindsAreSkipped) {
    Entity* e = contexts.GetEntities().CreateEntity();
    auto* worn = e->AddComponent<EquipedItemComponent>();
    NetBagData twoHand = Bag(BAG_TYPE::EQUIPMENT, 102001), sword = Bag(BAG_TYPE::EQUIPMENT, 101001),
               head = Bag(BAG_TYPE::EQUIPMENT, 201001), hair = Bag(BAG_TYPE::COSTUME, 20101),
               item = Bag(BAG_TYPE::ITEM, 5), strange = Bag(static_cast<BAG_TYPE>(99), 5),
               crossbow = Bag(BAG_TYPE::EQUIPMENT, 103001);
    // The null, the ITEM entry and type 99 are passed over without an error, which leaves two
    // equipments and one costume.
    std::vector<NetBagData*> entries{&twoHand, nullptr, &sword, &hair, &item, &strange};
    worn->EquipDatas(entries);
    EXPECT_EQ(worn->WeaponEquipType, WEAPON_EQUIP_TYPE::ONE_HAND) << "the two-hand sword, then a sword";
    EXPECT_EQ(worn->Equipments.size(), 2u);
    ASSERT_EQ(worn->Costumes.size(), 1u);
    EXPECT_EQ(worn->Costumes[0].CostumeData->costume_name, "c_hair_1");

    std::vector<NetBagData*> more{&head};
    worn->EquipDatas(more);
    EXPECT_EQ(worn->WeaponEquipType, WEAPON_EQUIP_TYPE::ONE_HAND) << "armour leaves the weapon class";
    std::vector<NetBagData*> bow{&crossbow};
    worn->EquipDatas(bow);
    EXPECT_EQ(worn->WeaponEquipType, WEAPON_EQUIP_TYPE::TWO_HAND);
    EXPECT_EQ(worn->Equipments.size(), 4u) << "entries are appended";

    NetBagData missing = Bag(BAG_TYPE::EQUIPMENT, 1);
    // The head is appended before the unknown id 1 throws, which takes the count from 4 to 5. The
    // sword behind it is not reached.
    std::vector<NetBagData*> bad{&head, &missing, &sword};
    EXPECT_THROW(worn->EquipDatas(bad), TableKeyNotFound);
    EXPECT_EQ(worn->Equipments.size(), 5u) << "the entries before the miss stay";
    worn->EquipDatas({});
    e->RemoveComponent<EquipedItemComponent>();
    EXPECT_TRUE(worn->Equipments.empty() && worn->Costumes.empty());
}

} // namespace
