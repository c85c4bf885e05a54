// The player and monster factories and the arena and raid line-ups over the sample tables with a few added rows:
// what a character is made of, where it stands, what happens on a missing row, and the battle kinds' own players.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/stats/ActorStat.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "records/NetBagData.h"
#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StageBattleSupport.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/GameUtil.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/MpComponent.h"
#include "world/ecs/Systems.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/PlayerComponent.h"
#include "world/events/UiWorldEvents.h"
#include "world/physics/LifeTimeComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/stage/ArenaSystem.h"
#include "world/stage/RaidSystem.h"
#include "world/stats/StatComponent.h"

namespace {

// Builds battle worlds from a prepared user store and checks the characters the player and monster
// factories put into them. The fixture adds its own actor and skill rows to the sample tables,
// written as XML by two small helpers. A test first fills the store, then gets the driver, and
// starts the world from a definition built out of that store, so a change to the store has to come
// before the definition is built. Most results are read from an entity's components; deferred
// effects are seen through event observers, captured log lines and single ticks.
std::string ActorRow(int32_t idx, std::string_view prefab, std::string_view attack, std::string_view passives,
                     int32_t durationRatio, int32_t status) {
    // Only the arguments differ between rows. The radius, height, move type and empty active
    // skills are shared, so a difference in outcome comes from the prefab, the attack or passive
    // skills, the duration ratio or the status row.
    return "<row><idx>" + std::to_string(idx) + "</idx><actor_type>MONSTER</actor_type><prefab>" +
           std::string(prefab) + "</prefab><prefab_type>CREATURE</prefab_type><main_stat>STR</main_stat>"
           "<attack_skills>" + std::string(attack) + "</attack_skills><active_skills></active_skills>"
           "<passive_skills>" + std::string(passives) + "</passive_skills><skill_sequence></skill_sequence>"
           "<collider_radius>30</collider_radius><height>120</height><move_type>GROUND</move_type><duration_ratio>" +
           std::to_string(durationRatio) + "</duration_ratio><name>test</name><status_idx>" + std::to_string(status) +
           "</status_idx><costume_idx>0</costume_idx><footstep_auido></footstep_auido><damage_audio></damage_audio>"
           "<death_auido></death_auido></row>\n";
}

// Writes a FIGHTER skill whose job grade ties it to a weapon class: the tests below expect grade 1
// to need a one-handed weapon and grade 2 a two-handed one. The mastery stats are filled in and
// the reward lists left empty.
std::string PlayerSkillRow(int32_t skill, int32_t grade) {
    return "<row><job>FIGHTER</job><skill_idx>" + std::to_string(skill) +
           "</skill_idx><skill_idx_2hd>0</skill_idx_2hd><job_grade>" + std::to_string(grade) +
           "</job_grade><max_level_effect_idx></max_level_effect_idx><mastery_25_stat>[ATK,10]</mastery_25_stat>"
           "<mastery_50_stat>[ATK,20]</mastery_50_stat><mastery_100_stat>[ATK,40]</mastery_100_stat>"
           "<mastery_25_reward_list></mastery_25_reward_list><mastery_50_reward_list></mastery_50_reward_list>"
           "<mastery_100_reward_list></mastery_100_reward_list></row>\n";
}

class ActorFactoryTest : public stage_battle::StageBattleTest {
protected:
    // Rows are keyed by table file name. Suites derived from this fixture inherit them, so an id
    // changed here has to be changed in their case lists too.
    std::map<std::string, std::string> ExtraRows() const override {
        // Rows 1902, 1903 and 1904 each lack one thing a monster needs: a status row, a template
        // and an attack skill. Row 1901 has two passives and a long life; 1905 and 1906 differ
        // only in their duration ratio.
        return {
            {"Actor.xml", ActorRow(1901, "monster_01", "[11001]", "[11901,11002]", 50000, 101) +
                              ActorRow(1902, "monster_01", "[11001]", "", 0, 9999) +
                              ActorRow(1903, "no_such_prefab", "[11001]", "", 0, 101) +
                              ActorRow(1904, "monster_01", "", "", 0, 101) +
                              ActorRow(1905, "monster_01", "[11001]", "", 10000, 101) +
                              ActorRow(1906, "monster_01", "[11001]", "", 333, 101)},
            {"PlayerSkill.xml", PlayerSkillRow(19001, 1) + PlayerSkillRow(19002, 2)},
        };
    }
    /// A stage battle world (stage 1) with its client; the spawner is kept from spawning by the test ticking
    /// only what it needs.
    void StartStage(BATTLE_TYPE battle = BATTLE_TYPE::STAGE) {
        // The store has to hold the battle kind before the definition is built from it on the next
        // line.
        Store(0, battle);
        Driver().PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
        // A fatal assertion returns from this helper only, not from the test that called it, and
        // it needs the helper to return void.
        ASSERT_NE(GameManager::Instance().GetWorld(), nullptr);
    }
    Entity* Client() { return Contexts().Player().GetClient(); }
    // Counts the entities that carry an Info component; one without it would not show in this
    // number.
    size_t EntityCount() {
        std::vector<Entity*> all;
        Contexts().GetEntities().FindAllMatchingEntity(EntityComponentIds::Info, all);
        return all.size();
    }
    static int32_t State(const Entity* e) { return e->GetComponent<StateComponent>()->CurrentState; }
};

// `logged` is a piece of the expected log line, not the whole of it, so the wording around it may
// change.
struct MissCase {
    const char* name;
    int32_t actorId;
    const char* logged;
};
class MonsterMiss : public ActorFactoryTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MonsterMiss, NothingIsBuiltAndTheMissIsLogged) {
    StartStage();
    // The world already holds the client, so the check is for an unchanged count and not for zero.
    const size_t before = EntityCount();
    // Capturing starts after the stage is up, so that messages from the start are kept apart from
    // those of the failed creation.
    LogCapture logs;
    EXPECT_EQ(Contexts().Monster().CreateMonster(GetParam().actorId, 1, GameUtil::EmptyGuid), nullptr);
    EXPECT_EQ(EntityCount(), before) << "no half-built entity is left in the world";
    EXPECT_TRUE(Contexts().Monster().GetMonsters().empty());
    // The fallback to an empty string avoids calling back() on an empty list when nothing was
    // logged.
    EXPECT_TRUE(logs.Contains(GetParam().logged)) << (logs.lines.empty() ? "" : logs.lines.back());
}

// Row 1902 exists but points to status 9999, so the log names the status id and not the actor id.
// Likewise 1903 is reported by its prefab name.
INSTANTIATE_TEST_SUITE_P(Rows, MonsterMiss,
                         ::testing::Values(MissCase{"NoActorRow", 99999, "no actor row 99999"},
                                           MissCase{"NoStatusRow", 1902, "no status row 9999"},
                                           MissCase{"NoTemplate", 1903, "no_such_prefab"},
                                           MissCase{"NoAttackSkill", 1904, "no attack skill"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorFactoryTest, APlayerWithAnUnknownRowIsNotBuilt) {
    StartStage();
    const size_t before = EntityCount();
    LogCapture logs;
    PlayerContext& players = Contexts().Player();
    // First way to fail: the actor row itself is unknown.
    EXPECT_EQ(players.CreateBattlePlayer(99999, 1, false, UserManager::Instance().PlayerStats, {}, {}, "x", 1), nullptr);
    NetBagData unknown;
    unknown.type = static_cast<int32_t>(BAG_TYPE::EQUIPMENT);
    unknown.attr_idx = 999999;
    // Second way to fail: actor 10000 exists, but one worn item has no equipment row. The whole
    // player is refused; it is not built without the item.
    NetBagData* worn[] = {&unknown};
    EXPECT_EQ(players.CreateBattlePlayer(10000, 2, false, UserManager::Instance().PlayerStats, worn, {}, "x", 1),
              nullptr);
    EXPECT_EQ(EntityCount(), before);
    EXPECT_EQ(players.GetPlayers().size(), 1u) << "only the client";
    EXPECT_TRUE(logs.Contains("no actor row 99999"));
    EXPECT_TRUE(logs.Contains("no equipment row 999999"));
}

// Pins down what a stage start gives the player's own character before a single tick has run.
TEST_F(ActorFactoryTest, TheClientIsTheFirstEntityOnTeamAFacingRight) {
    StartStage();
    Entity* client = Client();
    ASSERT_NE(client, nullptr);
    // Guid 0 is a real id here, the client's own. It must not be taken to mean "no entity";
    // GameUtil::EmptyGuid is used for that.
    EXPECT_EQ(client->Guid(), 0u);
    EXPECT_TRUE(client->HasComponent<ClientComponent>());
    EXPECT_EQ(client->GetComponent<TeamComponent>()->Team, TEAM_TYPE::A);
    const auto* t = client->GetComponent<TransformComponent>();
    EXPECT_EQ(t->Direction(), DIRECTION_TYPE::RIGHT);
    EXPECT_EQ(t->Position(), Vector2Int(200, 0));
    EXPECT_EQ(t->CenterOffset(), Vector2Int(0, 100));
    EXPECT_TRUE(t->IsInterpolate());
    EXPECT_EQ(client->GetComponent<PlayerComponent>()->Pid, 7001);
    // Both pools start at the values of a default FighterStats.
    EXPECT_EQ(client->GetComponent<HpComponent>()->Hp, stage_battle::FighterStats{}.hp);
    EXPECT_EQ(client->GetComponent<MpComponent>()->Mp, stage_battle::FighterStats{}.mp);
    // The client is also entered in the lookup by player id, under the same 7001 its
    // PlayerComponent holds.
    EXPECT_EQ(Contexts().Player().FindNetworkPlayerEntity(7001), client);
}

TEST_F(ActorFactoryTest, TwoCharactersOfOnePlayerIdKeepTheFirstInTheMap) {
    StartStage();
    PlayerContext& players = Contexts().Player();
    const ActorStats& stats = UserManager::Instance().PlayerStats;
    // Both characters get player id 42. The arena one stands at x 1500 and the raid member at x
    // 180, so the two are easy to tell apart.
    Entity* first = players.CreateArenaPlayer(10000, 42, stats, {}, {}, "a", 1);
    Entity* second = players.CreateRaidMemberPlayer(10000, 42, stats, {}, {}, "b", 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->GetComponent<TeamComponent>()->Team, TEAM_TYPE::B);
    EXPECT_EQ(second->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::LEFT);
    // A second character with the same id does not overwrite the entry; the lookup goes on
    // returning the first.
    EXPECT_EQ(players.FindNetworkPlayerEntity(42), first);
    EXPECT_EQ(first->GetComponent<TransformComponent>()->Position(), Vector2Int(1500, 0));
    EXPECT_EQ(second->GetComponent<TransformComponent>()->Position(), Vector2Int(180, 0));
    // The second character is the one destroyed, though the map entry points to the first: removal
    // goes by player id and not by entity.
    players.DestroyPlayer(*second);
    EXPECT_FALSE(players.ContainsNetworkPlayer(42)) << "destroying either removes the entry";
    // The client and the first character remain. The first is still in the player list even though
    // the lookup by id no longer finds it.
    EXPECT_EQ(players.GetPlayers().size(), 2u);
}

TEST_F(ActorFactoryTest, SummonsJoinTheirParentsTeamWhereItStandsSpawnedMonstersTeamB) {
    StartStage();
    MonsterContext& monsters = Contexts().Monster();
    // The third argument is the parent's guid and the fourth the skill guid that ends up in the
    // InfoComponent. With a parent given, team, position and direction are taken from it, here the
    // client at x 200 on team A facing right.
    Entity* summon = monsters.CreateMonster(1001, 3, Client()->Guid(), 10042);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->GetComponent<TeamComponent>()->Team, TEAM_TYPE::A);
    EXPECT_EQ(summon->GetComponent<TransformComponent>()->Position(), Vector2Int(200, 0));
    EXPECT_EQ(summon->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::RIGHT);
    const auto* info = summon->GetComponent<InfoComponent>();
    EXPECT_EQ(info->SkillGuid, 10042u);
    EXPECT_EQ(info->Level, 3);
    EXPECT_EQ(info->EntityType, ENTITY_TYPE::ACTOR_MONSTER);
    // EmptyGuid means there is no parent: the monster goes to team B, at the origin, facing left.
    Entity* wild = monsters.CreateMonster(1001, 1, GameUtil::EmptyGuid);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->GetComponent<TeamComponent>()->Team, TEAM_TYPE::B);
    EXPECT_EQ(wild->GetComponent<TransformComponent>()->Position(), Vector2Int(0, 0));
    EXPECT_EQ(wild->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::LEFT);
    // Stats from the status row at the level (HP_MAX 300 grown by 3 % a level).
    EXPECT_GT(summon->GetComponent<HpComponent>()->MaxHp, wild->GetComponent<HpComponent>()->MaxHp);
    EXPECT_EQ(wild->GetComponent<HpComponent>()->Hp, wild->GetComponent<HpComponent>()->MaxHp);
    EXPECT_FALSE(wild->HasComponent<LifeTimeComponent>()) << "duration_ratio 0";
}

TEST_F(ActorFactoryTest, PassiveSkillsStartAtTheNextDelayedPassInTheRowsOrder) {
    StartStage();
    std::vector<std::string> passives;
    // The observer is registered before the monster is created, so a passive started too early,
    // during creation, would be recorded and fail the emptiness check.
    GameEventManager::Instance().AddObserver<SkillActiveEvent>(
        ObserverKey::Of(this, 20), SkillActiveEvent::TypedNotifyCallback([&](SkillActiveEvent& e) {
            // The guid goes into the text as well, so a passive started by another entity could
            // not pass for this monster's.
            if (e.IsPassive) passives.push_back(std::to_string(e.EntityGuid) + ":" + std::to_string(e.SkillId));
        }));
    Entity* monster = Contexts().Monster().CreateMonster(1901, 1, GameUtil::EmptyGuid);
    ASSERT_NE(monster, nullptr);
    EXPECT_TRUE(passives.empty());
    // The ratio counts ten-thousandths of a second and the world runs 30 ticks a second: 50000 is
    // 5 s, or 150 ticks.
    EXPECT_EQ(monster->GetComponent<LifeTimeComponent>()->DurationTick, 150) << "50000 is five seconds";
    // Creation only queues the passives; this pass runs the queue, with no world tick needed.
    DelayActionManager::Instance().Execute();
    const std::string g = std::to_string(monster->Guid());
    EXPECT_EQ(passives, (std::vector<std::string>{g + ":11901", g + ":11002"}));
}

// A monster row and the tick at which its death is expected.
struct LifeCase {
    const char* name;
    int32_t actorId;
    /// The tick (of the world's count before it) whose state-machine step begins DEATH.
    int32_t deathTick;
};
class LifeTime : public ActorFactoryTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LifeTime, ALifeTimedMonsterDiesOnceWhenItsTimeIsUp) {
    StartStage();
    int32_t deathsOfIt = 0;
    Entity* monster = Contexts().Monster().CreateMonster(GetParam().actorId, 1, GameUtil::EmptyGuid);
    ASSERT_NE(monster, nullptr);
    const uint32_t guid = monster->Guid();
    // Placed far from the client, which starts at x 200, so that the timer and not the fighting
    // ends its life.
    monster->GetComponent<TransformComponent>()->SetPosition(50000, 0);
    GameEventManager::Instance().AddObserver<ActorDeathEvent>(
        ObserverKey::Of(this, 21),
        ActorDeathEvent::TypedNotifyCallback([&](ActorDeathEvent& e) { deathsOfIt += e.Guid == guid; }));
    int32_t deathAt = -1;
    // 80 ticks run well past the longer case's 30, so a death raised again after the first would
    // show up in the count.
    for (int32_t i = 0; i < 80; ++i) {
        // The tick is read before stepping, because `deathTick` is given as the world's count
        // before the step in which the death happens.
        const int32_t tick = World().GetCurrentTick();
        Tick();
        if (deathAt < 0 && deathsOfIt > 0) deathAt = tick;
    }
    EXPECT_EQ(deathAt, GetParam().deathTick);
    EXPECT_EQ(deathsOfIt, 1);
    // An expired timer that made a new death request on each tick would leave a growing queue
    // behind; the bound rules that out.
    EXPECT_LE(DelayActionManager::Instance().GetPendingCount(), 2u) << "no death request piles up";
}

// The monster lives from tick 0: its 30th life-time tick is tick 29; the death lands before tick 30. A ratio of
// 333 is 0 ticks: the request is made on the first life-time tick.
INSTANTIATE_TEST_SUITE_P(Durations, LifeTime,
                         ::testing::Values(LifeCase{"OneSecond", 1905, 30}, LifeCase{"Ratio333IsZeroTicks", 1906, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorFactoryTest, ADeadMonstersPlateGoesAtOnceAndItsCorpseAfterTheDeathClip) {
    StartStage();
    std::vector<uint32_t> plates;
    // The observer has to be in place before the state change, since the plate's removal is
    // announced as an event.
    GameEventManager::Instance().AddObserver<UiRemoveHudEvent>(
        ObserverKey::Of(this, 22),
        UiRemoveHudEvent::TypedNotifyCallback([&](UiRemoveHudEvent& e) { plates.push_back(e.Guid); }));
    Entity* monster = Contexts().Monster().CreateMonster(1001, 1, GameUtil::EmptyGuid);
    ASSERT_NE(monster, nullptr);
    const uint32_t guid = monster->Guid();
    monster->GetComponent<TransformComponent>()->SetPosition(50000, 0);
    // One ordinary tick passes before the death is forced, so the monster has already been through
    // the systems alive.
    Tick();
    StateExtensions::ChangeState(*monster->GetComponent<StateComponent>(), ACTOR_STATE_TYPE::DEATH, true);
    Tick();
    EXPECT_EQ(plates, std::vector<uint32_t>{guid});
    int32_t ticks = 0;
    // The search compares pointers and does not read the monster, so it can still be called after
    // the entity has gone.
    auto listed = [&] {
        const auto& list = Contexts().Monster().GetMonsters();
        return std::find(list.begin(), list.end(), monster) != list.end();
    };
    // The entity is looked up by guid on each pass, because the pointer may no longer be used once
    // the corpse is removed. The limit of 100 keeps the test from hanging if it never goes.
    while (Contexts().GetEntities().FindEntity(guid) && ticks < 100) {
        EXPECT_TRUE(listed()) << "the corpse stays listed until it goes";
        Tick();
        ++ticks;
    }
    // monster_01's death clip is 0.8 s, 24 ticks.
    EXPECT_EQ(ticks, 24);
    EXPECT_FALSE(listed());
}

TEST_F(ActorFactoryTest, TheClientsSkillButtonsFollowOwnershipWeaponClassAndTheArena) {
    struct Button {
        int32_t id, level;
        bool enabled;
    };
    std::vector<Button> buttons;
    // Empties the list and registers the observer. It is called once, so the events of the later
    // arena pass are added behind those of the stage pass.
    auto record = [&] {
        buttons.clear();
        GameEventManager::Instance().AddObserver<UiChangeSkillEvent>(
            ObserverKey::Of(this, 23), UiChangeSkillEvent::TypedNotifyCallback([&](UiChangeSkillEvent& e) {
                buttons.push_back({e.SkillId, e.SkillLevel, e.Enabled});
            }));
    };
    UserManager& store = Store(0, BATTLE_TYPE::STAGE);
    store.SkillDatas.clear();
    // Owned skills as pairs of id and level. 10102 is left out although it is put into a slot
    // below.
    for (auto [id, level] : {std::pair{10101, 3}, std::pair{19002, 2}, std::pair{1000, 5}}) {
        auto skill = std::make_unique<NetSkillData>();
        skill->attr_idx = id;
        skill->level = level;
        store.SkillDatas.push_back(std::move(skill));
    }
    // The four slots cover one case each: an owned skill, an owned skill of the two-handed grade,
    // a skill not owned, and an empty slot.
    store.PlayerData->active_skill_idx_0 = 10101;
    store.PlayerData->active_skill_idx_1 = 19002;
    store.PlayerData->active_skill_idx_2 = 10102;
    store.PlayerData->active_skill_idx_3 = 0;
    store.WeaponType = WEAPON_EQUIP_TYPE::ONE_HAND;
    Driver();
    record();
    // The buttons are computed from the client definition and the battle kind alone; no world has
    // been started here.
    PlayerContext::SetClientSkill(BattleDefinitionBuilder::Client(store), store.BattleInfo.BattleType);
    ASSERT_EQ(buttons.size(), 6u);
    // Two basic attacks come first, then the four slots. 19002 is off because the weapon is
    // one-handed, 10102 because it is not owned, and id 0 because the slot is empty. A skill
    // without an owned entry is reported at level 1; basic attack 1100 is such a one and yet stays
    // enabled.
    const std::vector<std::tuple<int32_t, int32_t, bool>> stage = {
        {1000, 5, true}, {1100, 1, true}, {10101, 3, true}, {19002, 2, false}, {10102, 1, false}, {0, 1, false}};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(std::make_tuple(buttons[i].id, buttons[i].level, buttons[i].enabled), stage[i]) << "slot " << i;
    // Only the battle kind changes, so any button that was on before and is off now was switched
    // off by the arena.
    store.SetBattleInfo(BATTLE_TYPE::ARENA, 0);
    PlayerContext::SetClientSkill(BattleDefinitionBuilder::Client(store), store.BattleInfo.BattleType);
    // The list was not cleared, so the new events are entries 6 to 11.
    ASSERT_EQ(buttons.size(), 12u);
    for (size_t i = 6; i < 12; ++i) EXPECT_FALSE(buttons[i].enabled) << "every button is off in the arena";
}

struct WeaponCase {
    int32_t skill;
    WEAPON_EQUIP_TYPE weapon;
    bool usable;
};
class WeaponSkill : public ActorFactoryTest, public ::testing::WithParamInterface<WeaponCase> {};

// The job is fixed to FIGHTER, matching the job in the added skill rows; only the skill and the
// weapon class vary.
TEST_P(WeaponSkill, AJobGradeBindsASkillToAWeaponClass) {
    Store(0, BATTLE_TYPE::STAGE);
    const WeaponCase& c = GetParam();
    EXPECT_EQ(PlayerContext::IsWeaponSkill(c.skill, JOB_TYPE::FIGHTER, c.weapon), c.usable);
}

// 10101 works with both weapon classes, while grade 1 and grade 2 skills each work with one. 77777
// has no row and is refused instead of being let through.
INSTANTIATE_TEST_SUITE_P(Grades, WeaponSkill,
                         ::testing::Values(WeaponCase{10101, WEAPON_EQUIP_TYPE::ONE_HAND, true},
                                           WeaponCase{10101, WEAPON_EQUIP_TYPE::TWO_HAND, true},
                                           WeaponCase{19001, WEAPON_EQUIP_TYPE::ONE_HAND, true},
                                           WeaponCase{19001, WEAPON_EQUIP_TYPE::TWO_HAND, false},
                                           WeaponCase{19002, WEAPON_EQUIP_TYPE::ONE_HAND, false},
                                           WeaponCase{19002, WEAPON_EQUIP_TYPE::TWO_HAND, true},
                                           WeaponCase{77777, WEAPON_EQUIP_TYPE::ONE_HAND, false}));

// ---- Arena and raid ----

NetPlayerSnapshotData Snapshot(int32_t job, std::string statList) {
    // The level of 99 differs from the client's 10, which lets a test tell whose level the stats
    // follow. The lists are text made of bracketed pairs; for skills a pair is id and level.
    NetPlayerSnapshotData data;
    data.pid = 8001;
    data.name = "rival";
    data.job = job;
    data.level = 99;
    data.active_skill_list = "[10101,2]";
    data.stat_list = std::move(statList);
    return data;
}

TEST_F(ActorFactoryTest, TheArenaOpponentIsBuiltFromTheSnapshotAtTheClientsLevel) {
    UserManager& store = Store(0, BATTLE_TYPE::ARENA);
    // The first pair is valid and adds 500 to stat 7, which is ATK. The second has no numeric id
    // and the third an unknown one, so the parser has to carry on past both.
    store.SetArenaTargetSnapShotData(Snapshot(1, "[7,500][x,1][999,5]"));
    std::vector<std::string> info;
    GameManager& gm = Driver();
    // Registered between getting the driver and starting the world, because the battle info event
    // is sent while the world is being started.
    GameEventManager::Instance().AddObserver<UiSetBattleInfoEvent>(
        ObserverKey::Of(this, 24), UiSetBattleInfoEvent::TypedNotifyCallback([&](UiSetBattleInfoEvent& e) {
            info.push_back(std::to_string(static_cast<int32_t>(e.BattleType)) + (e.IsBoss ? " boss " : " ") +
                           std::to_string(e.Time));
        }));
    LogCapture logs;
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    auto* arena = Contexts().GetSystems().GetSystem<ArenaSystem>();
    ASSERT_NE(arena, nullptr);
    Entity* rival = arena->GetArenaTarget();
    ASSERT_NE(rival, nullptr) << "a malformed pair and an unknown stat id are skipped, not fatal";
    EXPECT_TRUE(logs.Contains("stat id 999"));
    // Exactly one event is expected: battle type 2, not a boss battle, with a time of 90.
    EXPECT_EQ(info, std::vector<std::string>{"2 90"});
    EXPECT_EQ(rival->GetComponent<TeamComponent>()->Team, TEAM_TYPE::B);
    EXPECT_EQ(rival->GetComponent<TransformComponent>()->Position(), Vector2Int(1500, 0));
    EXPECT_EQ(rival->GetComponent<TransformComponent>()->Direction(), DIRECTION_TYPE::LEFT);
    // In the arena both sides use their skills automatically, the client as well as the opponent.
    EXPECT_TRUE(rival->HasComponent<AutoSkillComponent>());
    EXPECT_TRUE(Client()->HasComponent<AutoSkillComponent>());
    EXPECT_EQ(rival->GetComponent<PlayerComponent>()->Pid, 8001);
    // The opponent's base stats follow the client's own level (10), not the snapshot's (99): ATK is the client's
    // base ATK of the fighter row plus the snapshot's flat 500.
    ActorStats base;
    // The expected base is computed for the same actor row from the client's own store, so the
    // check holds even if the fighter row's numbers change.
    store.ApplyPlayerBaseStat(10000, base);
    EXPECT_EQ(rival->GetComponent<StatComponent>()->Stats->FindStat(STAT_TYPE::ATK).Value(),
              base.FindStat(STAT_TYPE::ATK).Value() + 500);
}

/// Another player's passive skill 11901 adds DEF 50 at level 1, in the arena as in the raid.
class PassiveStats : public ActorFactoryTest, public ::testing::WithParamInterface<BATTLE_TYPE> {};

TEST_P(PassiveStats, AnotherPlayersPassiveSkillsAddTheirStats) {
    UserManager& store = Store(0, GetParam());
    // The same passive list goes into the arena snapshot and the raid member list. Whichever of
    // the two the battle kind reads, it finds the same player.
    NetPlayerSnapshotData rival = Snapshot(1, "");
    rival.passive_skill_list = "[11901,1]";
    store.SetArenaTargetSnapShotData(rival);
    // Leaves the member added below as the only one in the room.
    store.RaidMemberPlayerInfoList.clear();
    NetGamePlayerInfo member;
    member.pid = rival.pid;
    member.job_idx = 1;
    member.passive_skill_list = rival.passive_skill_list;
    store.RaidMemberPlayerInfoList.push_back(member);
    GameManager& gm = Driver();
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    // The lookup by player id works for both kinds, so the test need not ask the arena or the raid
    // system.
    Entity* other = Contexts().Player().FindNetworkPlayerEntity(rival.pid);
    ASSERT_NE(other, nullptr);
    ActorStats base;
    store.ApplyPlayerBaseStat(10000, base);
    // The other stat sources are empty in both records, so the 50 can only come from the passive
    // skill.
    EXPECT_EQ(other->GetComponent<StatComponent>()->Stats->FindStat(STAT_TYPE::DEF).Value(),
              base.FindStat(STAT_TYPE::DEF).Value() + 50);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassiveStats, ::testing::Values(BATTLE_TYPE::ARENA, BATTLE_TYPE::RAID),
                         [](const auto& info) { return info.param == BATTLE_TYPE::ARENA ? "Arena" : "Raid"; });

// `job` matters only when `stored` is true; without a snapshot it is not read.
struct ArenaMissCase {
    const char* name;
    bool stored;
    int32_t job;
};
class ArenaWithoutOpponent : public ActorFactoryTest, public ::testing::WithParamInterface<ArenaMissCase> {};

TEST_P(ArenaWithoutOpponent, IsHandedOverAsLostAtOnce) {
    UserManager& store = Store(0, BATTLE_TYPE::ARENA);
    // Clears any snapshot the store may already hold, so that the case without one really starts
    // from none.
    store.ArenaTargetSnapShotData.reset();
    if (GetParam().stored) store.SetArenaTargetSnapShotData(Snapshot(GetParam().job, ""));
    GameManager& gm = Driver();
    LogCapture logs;
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    // The world is built all the same; only the opponent is absent, and the battle is then ended
    // by the first tick.
    EXPECT_EQ(Contexts().GetSystems().GetSystem<ArenaSystem>()->GetArenaTarget(), nullptr);
    Tick();
    EXPECT_TRUE(gm.IsGameEnd()) << "lost at the first tick";
    // The world keeps being ticked after the battle has ended, before the result is handed over.
    for (int32_t i = 0; i < 30; ++i) Tick();
    EXPECT_TRUE(logs.Contains("arena: no opponent"));
    // The hand-over is run explicitly, and the notices are compared only after it.
    RunHandOver();
    // The world start ends the loading screen; the lost arena puts it up again and stays there.
    EXPECT_EQ(notices->calls, (std::vector<std::string>{"end", "begin"}));
}

// A stored snapshot whose job is 7 or 0 has the same outcome as no snapshot at all.
INSTANTIATE_TEST_SUITE_P(Snapshots, ArenaWithoutOpponent,
                         ::testing::Values(ArenaMissCase{"NoneStored", false, 1},
                                           ArenaMissCase{"JobOutOfRange", true, 7},
                                           ArenaMissCase{"NoJob", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorFactoryTest, ARaidRoomsMembersStandOnTeamBInListOrderAndABadOneIsSkipped) {
    UserManager& store = Store(0, BATTLE_TYPE::RAID);
    store.RaidMemberPlayerInfoList.clear();
    // Tuples of player id, job and gender. 9002 has a job that does not exist and 9003 a gender
    // that does not; the other two are valid.
    for (auto [pid, job, gender] : {std::tuple{9001, 1, 0}, std::tuple{9002, 12, 1}, std::tuple{9003, 3, 5},
                                    std::tuple{9004, 2, 1}}) {
        NetGamePlayerInfo member;
        member.pid = pid;
        member.job_idx = job;
        member.gender = gender;
        member.name = "m" + std::to_string(pid);
        member.active_skill_list = "[10201,1]";
        member.stat_list = "[8,20]";
        store.RaidMemberPlayerInfoList.push_back(member);
    }
    GameManager& gm = Driver();
    LogCapture logs;
    gm.PlayBattleWorld(BattleDefinitionBuilder::Battle(UserManager::Instance()));
    ASSERT_NE(gm.GetWorld(), nullptr);
    EXPECT_FALSE(gm.IsPlaying()) << "a raid waits for the server's start";
    const auto& members = Contexts().GetSystems().GetSystem<RaidSystem>()->GetMemberPlayers();
    // An unknown job drops the member because no character can be chosen for it, while an unknown
    // gender is only logged and 9003 is still built.
    ASSERT_EQ(members.size(), 3u) << "the member with job 12 is skipped, the others are built";
    EXPECT_TRUE(logs.Contains("job 12"));
    EXPECT_TRUE(logs.Contains("gender 5"));
    std::vector<int64_t> pids;
    for (const Entity* m : members) {
        pids.push_back(m->GetComponent<PlayerComponent>()->Pid);
        EXPECT_EQ(m->GetComponent<TeamComponent>()->Team, TEAM_TYPE::B);
        // Members share one starting point; their place in the list does not shift them.
        EXPECT_EQ(m->GetComponent<TransformComponent>()->Position(), Vector2Int(180, 0));
        EXPECT_TRUE(m->HasComponent<AutoSkillComponent>());
    }
    // The order of the room list is kept and the skipped 9002 leaves no gap.
    EXPECT_EQ(pids, (std::vector<int64_t>{9001, 9003, 9004}));
    EXPECT_FALSE(Client()->HasComponent<AutoSkillComponent>()) << "the raid gives the client no automatic skills";
}

} // namespace
