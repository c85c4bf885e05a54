// The town world built as the game builds it, over the sample content and its real pools: the sample street's
// buildings and NPCs where the layout puts them, another player entering as a dummy, walking to where the server says,
// being dressed once the client is near, and leaving.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetInfoRecords.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/actors/TownMoveComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/events/TownEvents.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"
#include "world/town/TownDummyComponent.h"
#include "world/town/TownSystem.h"
#include "world/view/ParallaxBg.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/StageBgSystem.h"
#include "world/view/TownBgSystem.h"
#include "world/view/VisualCostumeComponent.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Builds the town world through the driver's own entry point and looks at what stands in it and
// how another player's visit runs. SetUp adds the network managers, stores the player's data and
// selects town 1 before the definition is made from the user manager, so that order has to stay.
// Visits are driven by the enter, move and leave events, and the town system turns them into an
// entity that can be found by its pid. The visitor stays a dummy while it is far off or walking,
// and gets its outfit once it stands near the client. Time passes only through Tick.
class TownWorld : public stage_battle::StageBattleTest {
protected:
    void SetUp() override {
        StageBattleTest::SetUp();
        // The town's visitors come through the server client.
        test_support::MakeManagers<NetManager, NetRequestWatch>();
        Store(0, BATTLE_TYPE::STAGE);
        UserManager::Instance().PlayerTownId = 1;
        Driver().PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
        // The later helpers reach straight into the world's contexts, so a world that was not
        // built has to end the test here.
        ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    }
    static int32_t X(const Entity& e) { return e.GetComponent<TransformComponent>()->Position().x; }
    TownSystem& Town() { return *Contexts().GetSystems().GetSystem<TownSystem>(); }
    void Enter(int64_t pid, int32_t position) {
        // The event carries only a pointer to this local record. That works because Notify runs
        // its observers before it returns; an observer that kept the pointer would be left with a
        // dead one.
        NetGamePlayerInfo info;
        info.pid = pid;
        info.name = "visitor";
        info.job_idx = static_cast<int32_t>(JOB_TYPE::FIGHTER);
        info.gender = 0;
        info.position = position;
        info.equip_list = "[0,101001]"; // a sword in the main hand
        GameEventManager::Instance().GetGameEvent<TownPlayerEnterEvent>().SetPlayerInfo(&info).Notify();
    }
};

TEST_F(TownWorld, TheSampleStreetStandsWhereItsLayoutPutsIt) {
    // Sets are compared, so the order in which the buildings were made does not matter, but two
    // buildings at one place would count once.
    const std::set<int32_t> buildingsAt{300, 900, 1500, 2100, 2700, 3300};
    std::set<int32_t> built;
    for (uint32_t guid : Contexts().Building().Buildings()) {
        // The building context holds guids, not pointers, and each one must still resolve to a
        // living entity.
        const Entity* building = Contexts().GetEntities().FindEntity(guid);
        ASSERT_NE(building, nullptr);
        built.insert(X(*building));
        const auto* render = building->GetComponent<RenderComponent>();
        ASSERT_NE(render, nullptr) << "each building has its template from the pool";
    }
    EXPECT_EQ(built, buildingsAt);
    // Seven service NPCs, one per category, and the guest.
    const std::pair<NPC_CATEGORY_TYPE, int32_t> npcs[] = {
        {NPC_CATEGORY_TYPE::BLACKSMITH, 350}, {NPC_CATEGORY_TYPE::ALCHEMIST, 950}, {NPC_CATEGORY_TYPE::FORTUNE_TELLER, 1550},
        {NPC_CATEGORY_TYPE::TAILOR, 2150},    {NPC_CATEGORY_TYPE::MERCHANT, 2750},  {NPC_CATEGORY_TYPE::TRADING_AGENT, 3350},
        {NPC_CATEGORY_TYPE::GODDESS, 3950},
    };
    // Six of them stand 50 units to the right of a building, for example 350 beside 300. The
    // GODDESS at 3950 has no building of her own.
    for (const auto& [category, x] : npcs) {
        const Entity* npc = Contexts().Npc().FindNpc(category);
        ASSERT_NE(npc, nullptr) << static_cast<int>(category);
        EXPECT_EQ(X(*npc), x) << static_cast<int>(category);
    }
    // The list also counts the guest, which is not among the categories looked up above.
    EXPECT_EQ(Contexts().Npc().Npcs().size(), 8u);
    // The town's own background from its pool.
    const auto* bg = Contexts().GetSystems().GetSystem<TownBgSystem>();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->BackgroundTransform(), nullptr);
    EXPECT_EQ(bg->BackgroundTransform()->Owner().Name(), "Town");
    EXPECT_NE(bg->Background(), nullptr);
}

TEST_F(TownWorld, AVisitorEntersWalksToTheServersPlaceIsDressedNearTheClientAndLeaves) {
    Entity* client = Contexts().Player().GetClient();
    ASSERT_NE(client, nullptr);
    // The distances below are measured from here: 2000 for a visitor at 3000, and 200 for one at
    // 4800.
    EXPECT_EQ(X(*client), 5000);

    Enter(42, 3000);
    Entity* visitor = Town().FindVisitor(42);
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(X(*visitor), 3000);
    EXPECT_TRUE(visitor->HasComponent<TownDummyComponent>()) << "a visitor arrives as a dummy";
    // A few ticks give the town the chance to dress the visitor, so that its staying a dummy is
    // due to the distance and not to lack of time.
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_TRUE(visitor->HasComponent<TownDummyComponent>()) << "2000 from the client: left a dummy";

    GameEventManager::Instance().GetGameEvent<TownPlayerMoveEvent>().SetPid(42).SetOldPosition(3000).SetNewPosition(4800).Notify();
    const auto* move = visitor->GetComponent<TownMoveComponent>();
    ASSERT_NE(move, nullptr);
    // The target is set by the event itself, before any tick.
    EXPECT_EQ(move->TargetPosition, 4800);
    EXPECT_EQ(move->Direction, DIRECTION_TYPE::RIGHT) << "facing the way it walks";
    int ticks = 0;
    // NoTarget marks the end of the walk. The limit of 600 keeps the loop from running for ever if
    // the visitor does not arrive, and the check after the loop then reports it.
    while (move->TargetPosition != TownMoveComponent::NoTarget && ticks < 600) {
        Tick();
        ++ticks;
        // Checked after each tick, the arriving one included: coming near the client is not enough
        // while the visitor still walks.
        EXPECT_TRUE(visitor->HasComponent<TownDummyComponent>()) << "a walking dummy is left alone, tick " << ticks;
    }
    EXPECT_EQ(move->TargetPosition, TownMoveComponent::NoTarget) << "arrived";
    EXPECT_EQ(X(*visitor), 4800) << "stands where the server put it, after " << ticks << " ticks";

    // Arrived within reach of the client: dressed, and no longer a dummy one tick later.
    for (int t = 0; t < 3 && visitor->HasComponent<TownDummyComponent>(); ++t) Tick();
    EXPECT_FALSE(visitor->HasComponent<TownDummyComponent>());
    const auto* costume = visitor->GetComponent<VisualCostumeComponent>();
    ASSERT_NE(costume, nullptr);
    EXPECT_FALSE(costume->Attachments.empty()) << "dressed in its outfit";

    // The guid is kept because the entity is gone after the leave event and its pointer must not
    // be used again.
    const uint32_t guid = visitor->Guid();
    GameEventManager::Instance().GetGameEvent<TownPlayerLeaveEvent>().SetPid(42).Notify();
    EXPECT_EQ(Town().FindVisitor(42), nullptr);
    // Leaving takes the visitor out of the town's own lookup and also destroys the entity, at once
    // and without a tick.
    EXPECT_EQ(Contexts().GetEntities().FindEntity(guid), nullptr);
}

} // namespace
