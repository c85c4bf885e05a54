// How the factories show their characters: the drawing order on the "Actor" layer, the looks they are dressed in,
// and the town's other players, a light dummy until they come near and given back to the pool when they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pools/BaseDynamicPool.h"
#include "core/pools/GameObjectPoolIds.h"
#include "core/pools/GameObjectPoolManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/pool/SpawnPool.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetInfoRecords.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/ecs/Systems.h"
#include "world/events/TownEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/town/TownDummyComponent.h"
#include "world/town/TownSystem.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Battle and town worlds are built from the records held by UserManager, and the characters their
// factories make are then read back through their spine component. A test first fills the store,
// then lets the driver build the world, and after that compares sorting orders, body names and
// skins with what VisualCostumeManager holds. The static helpers follow the entity's skeleton
// without a null check, so an entity has to be asserted before it is handed to them. ActorsOut
// counts the bodies taken from the shared actor pool, which shows whether a body was swapped,
// leaked or returned.
class CharacterLooks : public stage_battle::StageBattleTest {
protected:
    void SetUp() override {
        StageBattleTest::SetUp();
        // The town's visitors come through the server client.
        test_support::MakeManagers<NetManager, NetRequestWatch>();
    }
    static SkeletonController* Skeleton(const Entity* e) { return e->GetComponent<SpineComponent>()->Skeleton(); }
    static int Order(const Entity* e) { return Skeleton(e)->SortingOrder(); }
    static std::string Body(const Entity* e) { return Skeleton(e)->GetSkeletonData()->Name(); }
    static engine::SkinPtr Shown(const Entity* e) { return Skeleton(e)->GetSkeleton()->GetSkin(); }
    static size_t ActorsOut() {
        return GameObjectPoolManager::Instance().Pool(GameObjectPoolIds::Actor)->spawnPool->SpawnedCount();
    }
};

TEST_F(CharacterLooks, EveryActorIsDrawnOnTheActorLayerPlayersByTheirOrder) {
    // The store has to be filled before the battle definition is built, because the definition is
    // made from UserManager's state at that moment.
    Store(0, BATTLE_TYPE::STAGE);
    Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    // The factories are called directly on the running world's contexts, so one stage battle can
    // hold an arena opponent, a raid member and a preview together.
    PlayerContext& players = Contexts().Player();
    const ActorStats& stats = UserManager::Instance().PlayerStats;
    Entity* client = players.GetClient();
    // The last argument sets how far the character is drawn behind the client's 1000: 10 gives
    // 1000 - 10 = 990, and 11 for the raid member gives 989.
    Entity* opponent = players.CreateArenaPlayer(10000, 41, stats, {}, {}, "a", 10);
    Entity* member = players.CreateRaidMemberPlayer(10000, 42, stats, {}, {}, "b", 11);
    Entity* preview = players.CreateCostumeScenePlayer(10000, 0);
    Entity* monster = Contexts().Monster().CreateMonster(1001, 1, GameUtil::EmptyGuid);
    // The pointers are checked together and fatally, since Skeleton and Order below would
    // dereference a null entity.
    ASSERT_TRUE(client && opponent && member && preview && monster);
    EXPECT_EQ(Skeleton(client)->SortingLayer(), "Actor");
    EXPECT_EQ(Skeleton(monster)->SortingLayer(), "Actor");
    EXPECT_EQ(Order(client), 1000);
    EXPECT_EQ(Order(opponent), 990);
    EXPECT_EQ(Order(member), 989);
    EXPECT_EQ(Order(preview), 1000);
    EXPECT_EQ(Order(monster), 999) << "monsters just below the client";
}

TEST_F(CharacterLooks, TheClientWearsThePlayersLookAndThePreviewTheBareFemaleFighter) {
    UserManager& store = Store(0, BATTLE_TYPE::STAGE);
    // The costume is put on before the world exists, so building the client has a changed look to
    // turn into a skin. The dirty flag checked further down tells whether that happened.
    store.CostumeHandler.EquipCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::BODY, "base");
    Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    Entity* client = Contexts().Player().GetClient();
    // Checked for null first: the comparison that follows would also hold if neither the client
    // nor the manager had a skin.
    ASSERT_NE(Shown(client), nullptr);
    EXPECT_EQ(Shown(client), VisualCostumeManager::Instance().ClientPlayerRepackedSkin());
    EXPECT_FALSE(store.CostumeHandler.IsDirty()) << "the player's look was turned into the client's skin";

    // Made while the store's costume still has the "base" body on, so a preview that borrowed the
    // player's layers would show up as "base" instead of the empty name.
    Entity* preview = Contexts().Player().CreateCostumeScenePlayer(10000, 0);
    ASSERT_NE(preview, nullptr);
    const CostumeLayerHandler& look = preview->GetComponent<VisualCostumeComponent>()->GetCostumeLayerHandler();
    EXPECT_EQ(look.GenderType(), GENDER_TYPE::FEMALE);
    EXPECT_EQ(look.GetCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::BODY), "")
        << "the preview's layers are its own; only the gender is copied into the component";
    // Empty costume layers still have to give a skin; the preview must not end up with none at
    // all.
    EXPECT_NE(Shown(preview), nullptr);
}

TEST_F(CharacterLooks, TheArenaOpponentIsDressedOnTheFemaleBodyWithoutTakingTheClientsSkin) {
    UserManager& store = Store(0, BATTLE_TYPE::ARENA);
    store.CostumeHandler.EquipCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::BODY, "base");
    // The snapshot carries no gender and no costume, so the female body, the "base" body costume
    // and the "base_female" hair expected below come from how the opponent is dressed, not from
    // this record.
    NetPlayerSnapshotData rival;
    rival.pid = 8001;
    rival.name = "rival";
    rival.job = 1;
    rival.active_skill_list = "[10101,2]";
    // Must come before the battle is built: the opponent is looked up afterwards by the pid given
    // here, 8001.
    store.SetArenaTargetSnapShotData(rival);
    Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    Entity* opponent = Contexts().Player().FindNetworkPlayerEntity(8001);
    Entity* client = Contexts().Player().GetClient();
    ASSERT_TRUE(opponent && client);
    const CostumeLayerHandler& look = opponent->GetComponent<VisualCostumeComponent>()->GetCostumeLayerHandler();
    EXPECT_EQ(look.GenderType(), GENDER_TYPE::FEMALE);
    // The client wears a "base" body as well, so this name alone cannot tell the two looks apart;
    // the skin comparisons at the end do that.
    EXPECT_EQ(look.GetCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::BODY), "base");
    EXPECT_EQ(look.GetCostume(COSTUME_LAYER_TYPE::BASE, COSTUME_EQUIP_TYPE::HAIR), "base_female");
    ASSERT_NE(Shown(opponent), nullptr);
    EXPECT_EQ(Shown(opponent), VisualCostumeManager::Instance().FindNetworkPlayerSkin(8001));
    EXPECT_EQ(Shown(client), VisualCostumeManager::Instance().ClientPlayerRepackedSkin());
    // Two characters with the same body costume still hold separate skins. If the opponent were
    // dressed through the client's skin, this would be the line to fail.
    EXPECT_NE(Shown(client), Shown(opponent));
}

TEST_F(CharacterLooks, ARaidMemberIsDressedAsItselfWhateverItsGender) {
    UserManager& store = Store(0, BATTLE_TYPE::RAID);
    // Emptied first so that the raid is made up of just the two members pushed below.
    store.RaidMemberPlayerInfoList.clear();
    // One member is plain, with gender 0 and no equipment. The other has gender 5, outside the
    // known values, and an equipment list, so the odd gender is met together with real costume
    // work.
    for (auto [pid, gender, equip] : {std::tuple{9001, 0, ""}, std::tuple{9002, 5, "[1,101001]"}}) {
        NetGamePlayerInfo member;
        member.pid = pid;
        member.job_idx = 1;
        member.gender = gender;
        member.equip_list = equip;
        store.RaidMemberPlayerInfoList.push_back(member);
    }
    Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    for (int64_t pid : {9001, 9002}) {
        Entity* member = Contexts().Player().FindNetworkPlayerEntity(pid);
        ASSERT_NE(member, nullptr) << pid;
        EXPECT_NE(Shown(member), nullptr) << pid;
        // The skin is looked up by the member's own pid, so two members sharing one skin entry, or
        // a skin stored under the wrong pid, would not pass unnoticed for both.
        EXPECT_EQ(Shown(member), VisualCostumeManager::Instance().FindNetworkPlayerSkin(pid)) << pid;
    }
    const Entity* odd = Contexts().Player().FindNetworkPlayerEntity(9002);
    EXPECT_EQ(odd->GetComponent<VisualCostumeComponent>()->GetCostumeLayerHandler().GenderType(), GENDER_TYPE::FEMALE)
        << "a gender out of range is dressed on the female body";
}

TEST_F(CharacterLooks, AVisitorIsADummyUntilNearThenTheJobsBodyAndGoesBackToThePoolOnLeaving) {
    Store(0, BATTLE_TYPE::STAGE);
    UserManager::Instance().PlayerTownId = 0; // no layout row: an empty street
    Driver().PlayTownWorld(BattleDefinitionBuilder::Town(UserManager::Instance()));
    ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    auto* town = Contexts().GetSystems().GetSystem<TownSystem>();
    ASSERT_NE(town, nullptr);
    // Taken once the town is up, so the actors it already holds, the client among them, drop out
    // of the later comparisons.
    const size_t before = ActorsOut();

    // The event is given a pointer to this local record, so the record has to outlive the Notify
    // call.
    NetGamePlayerInfo info;
    info.pid = 42;
    info.job_idx = 1;
    info.gender = 1;
    info.position = 5200; // the client stands at 5000
    info.name = "visitor";
    info.equip_list = "[1,101001]";
    // The visitor is expected as soon as Notify returns, without a tick, which is why the dummy
    // can be examined before anything promotes it.
    GameEventManager::Instance().GetGameEvent<TownPlayerEnterEvent>().SetPlayerInfo(&info).Notify();
    Entity* visitor = town->FindVisitor(42);
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(Body(visitor), "c_dummy");
    EXPECT_FALSE(visitor->HasComponent<VisualCostumeComponent>()) << "a dummy shows no costume";
    EXPECT_EQ(ActorsOut(), before + 1);
    // Copied by value before the promotion, since the transform may change under the ticks and the
    // test needs the old spot to compare with.
    const Vector2Int at = visitor->GetComponent<TransformComponent>()->Position();

    // Stops at the first tick that removes the dummy component. The limit of five turns a
    // promotion that never comes into a failed check instead of an endless loop.
    for (int i = 0; i < 5 && visitor->HasComponent<TownDummyComponent>(); ++i) Tick();
    EXPECT_FALSE(visitor->HasComponent<TownDummyComponent>()) << "promoted once near the client";
    EXPECT_EQ(Body(visitor), "player_fighter");
    EXPECT_EQ(Order(visitor), 990) << "drawn where the dummy was";
    EXPECT_EQ(visitor->GetComponent<TransformComponent>()->Position(), at);
    EXPECT_EQ(Shown(visitor), VisualCostumeManager::Instance().FindNetworkPlayerSkin(42));
    // Still one more than at the start: the fighter's body was taken and the dummy's given back.
    // Without that return the count would be before + 2.
    EXPECT_EQ(ActorsOut(), before + 1) << "the dummy's body went back to the pool";

    // Collects the guids of removed name plates. The observer is added only now, so plates removed
    // during the promotion are not counted and exactly one entry is expected.
    std::vector<uint32_t> plates;
    int key = 0;
    GameEventManager::Instance().AddObserver<UiRemoveHudEvent>(
        ObserverKey::Of(&key, 1),
        UiRemoveHudEvent::TypedNotifyCallback([&](UiRemoveHudEvent& e) { plates.push_back(e.Guid); }));
    // Read while the visitor still exists; after the leave event the entity is gone and its
    // pointer must not be used.
    const uint32_t guid = visitor->Guid();
    GameEventManager::Instance().GetGameEvent<TownPlayerLeaveEvent>().SetPid(42).Notify();
    // Leaving has to clear each place that knew the visitor: the town's list, the entity table and
    // the network player map. A leftover in one of them would point at a destroyed entity.
    EXPECT_EQ(town->FindVisitor(42), nullptr);
    EXPECT_EQ(Contexts().GetEntities().FindEntity(guid), nullptr);
    EXPECT_FALSE(Contexts().Player().ContainsNetworkPlayer(42));
    EXPECT_EQ(plates, std::vector<uint32_t>{guid}) << "its name plate goes";
    EXPECT_EQ(ActorsOut(), before) << "its body went back to the pool";
}

} // namespace
