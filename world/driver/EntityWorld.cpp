// EntityWorld and its kinds: system lists, stage systems, actors, the render pass and the teardown order.
#include "world/driver/EntityWorld.h"

#include <string>

#include "core/audio/SoundManager.h"
#include "core/resources/ResourceManager.h"
#include "data/stats/ActorStats.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "world/actors/PetContext.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AreaEffectActiveSystem.h"
#include "world/battle/AreaEffectContext.h"
#include "world/battle/AttackSystem.h"
#include "world/battle/AutoSkillSystem.h"
#include "world/battle/BattleTargetSearchSystem.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/BuffFactory.h"
#include "world/battle/BuffSystem.h"
#include "world/battle/DamageSystem.h"
#include "world/battle/EffectActiveSystem.h"
#include "world/battle/GrabSystem.h"
#include "world/battle/HitSystem.h"
#include "world/battle/KnockbackSystem.h"
#include "world/battle/MonsterContext.h"
#include "world/battle/ProjectileActiveSystem.h"
#include "world/battle/ProjectileContext.h"
#include "world/battle/ProjectileMoveSystem.h"
#include "world/battle/RushMoveSystem.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/battle/SkillAnimationSystem.h"
#include "world/battle/SkillContext.h"
#include "world/battle/SkillCooldownSystem.h"
#include "world/battle/SkillToggleSystem.h"
#include "world/battle/StageResultSystem.h"
#include "world/battle/StanceSystem.h"
#include "world/battle/TerrainMoveSystem.h"
#include "world/battle/VisualEffectContext.h"
#include "world/driver/EntityWorldKinds.h"
#include "world/driver/GameManager.h"
#include "world/driver/WorldContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateMachineSystem.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiEventHold.h"
#include "world/physics/Box2dCollisionSystem.h"
#include "world/physics/LifeTimeSystem.h"
#include "world/stage/ArenaSystem.h"
#include "world/stage/RaidSystem.h"
#include "world/stage/StageIdleRewardSystem.h"
#include "world/stage/StageMonsterSystem.h"
#include "world/stage/StageTimeLimitSystem.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"
#include "world/town/TownDummySystem.h"
#include "world/town/TownMoveSystem.h"
#include "world/town/TownSystem.h"
#include "world/view/BoneFollowSystem.h"
#include "world/view/EntityFollowSystem.h"
#include "world/view/RenderSystem.h"
#include "world/view/SpineAnimationSystem.h"
#include "world/view/StageBgSystem.h"
#include "world/view/StageCameraSystem.h"
#include "world/view/TownBgSystem.h"
#include "world/view/TownCameraSystem.h"
#include "world/view/VisualCostumeEquipSystem.h"

namespace {

// Expands left to right through the comma operator, so systems are created in the order the type
// arguments are written. That order matters (see CreateSystem): moving a name in one of the lists
// below changes behaviour.
template <class... T>
void CreateSystems(Systems& systems) {
    (systems.CreateSystem<T>(), ...);
}

// Takes null so that a creator's result can be passed straight in: CreateTownCharacter returns
// null for a client without an actor, and such a world simply starts with nobody placed.
void PlaceAt(Entity* entity, int32_t x, int32_t y) {
    if (!entity) return;
    if (auto* transform = entity->GetComponent<TransformComponent>()) transform->SetPosition(x, y);
}

// Used by both the arena and the raid world, so changing it changes both. It goes to the same
// SetTimeLimit as the limit_time_ratio of the stage and floor rows, and is therefore in their
// unit.
constexpr int32_t kArenaTimeLimitRatio = 900000;
/// Room in the result systems' lists for the players a battle's end sends to their last state (the client and a
/// party).
constexpr size_t kResultPlayers = 8;

/// The stage row the definition hands in; one the tables lack fails the build as the missing row it is.
const StageTable::StageData& StageRow(const BattleDefinition& battle) {
    return battle.stage ? *battle.stage : TableManager::Instance().StageTableData()->FindData(battle.index);
}

// Same precedence as StageRow: a floor row carried by the definition wins, and `index` is read as
// a tower floor number only when there is none.
const InfiniteTowerTable::InfiniteTowerData& FloorRow(const BattleDefinition& battle) {
    return battle.floor ? *battle.floor : TableManager::Instance().InfiniteTowerTableData()->FindData(battle.index);
}

// Actor id 0 means the client has no character. The result is then null and nothing is created,
// which callers must accept.
Entity* CreateTownCharacter(EcsContexts& contexts, ClientDefinition& client) {
    if (client.actorId == 0) return nullptr;
    return contexts.Player().CreateTownPlayer(client.actorId, client.pid, true, EntryPointers(client.equipment),
                                              client.name, client.guildMark, client.guildName, 0);
}

} // namespace

// The contexts are later given raw pointers into this definition. `_battle` is declared before
// `_contexts`, so by member order it is destroyed after them; keep that order.
EntityWorld::EntityWorld(BattleDefinition definition)
    : _battle(std::make_unique<BattleDefinition>(std::move(definition))) {}

// Detaches the observer so that no later result event calls into a destroyed world. The null check
// covers a shutdown in which the event manager went first. The ordered teardown is Clear's work
// and is not started from here.
EntityWorld::~EntityWorld() {
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<BattleResultEvent, &EntityWorld::OnBattleResult>(this);
}

void EntityWorld::Initialize() {
    _contexts = std::make_unique<WorldContexts>();
    _currentTick = 0;
    _result = PENDING_RESULT::NONE;
    _contexts->GetBuffFactory().Reset();
    // Virtual, so a town hands over its own definition instead of the battle one. It has to follow
    // the creation of the contexts and come before CreateActor, which relies on the client being
    // set.
    ShareDefinition(*_contexts);
    GameEventManager& events = GameEventManager::Instance();
    // Removing first keeps a single registration when Initialize runs again on the same world;
    // otherwise one result would be reported twice.
    events.RemoveObserver<BattleResultEvent, &EntityWorld::OnBattleResult>(this);
    events.AddObserver<BattleResultEvent, &EntityWorld::OnBattleResult>(this);
}

void EntityWorld::ShareDefinition(EcsContexts& contexts) {
    contexts.SetDefinition(_battle.get());
    contexts.Player().SetClient(&_battle->client, _battle->battleType);
}

// Only records the outcome, because the event can arrive while the systems are still being
// updated; HandOverResults acts on it afterwards. The first one wins: a victory followed by a
// defeat in the same tick stays a victory.
void EntityWorld::OnBattleResult(BattleResultEvent& result) {
    if (_result == PENDING_RESULT::NONE) _result = result.IsVictory ? PENDING_RESULT::VICTORY : PENDING_RESULT::DEFEAT;
}

void EntityWorld::HandOverResults() {
    if (_result == PENDING_RESULT::NONE) return;
    const bool victory = _result == PENDING_RESULT::VICTORY;
    // Reset before the driver is called, so a nested call finds nothing pending and the outcome is
    // handed over once. Without a driver the outcome is dropped here, not kept for later.
    _result = PENDING_RESULT::NONE;
    if (GameManager::IsNull()) return;
    if (victory)
        GameManager::Instance().VictoryGameWorld();
    else
        GameManager::Instance().DefeatGameWorld();
}

void EntityWorld::Create() { CreateSystem(); }

void EntityWorld::CreateBattleSystems() {
    // StateMachineSystem comes first and HitSystem last, with RenderSystem just before it. The
    // idle world keeps its own copy of this list, so a system added here does not reach it.
    CreateSystems<StateMachineSystem, AutoSkillSystem, AttackSystem, StanceSystem, ProjectileActiveSystem,
                  AreaEffectActiveSystem, SkillActiveSystem, EffectActiveSystem, SkillAnimationSystem,
                  SkillToggleSystem, SkillCooldownSystem, DamageSystem, BuffSystem, KnockbackSystem,
                  TerrainMoveSystem, ProjectileMoveSystem, RushMoveSystem, GrabSystem, BattleTargetSortSystem,
                  BattleTargetSearchSystem, VisualCostumeEquipSystem, SpineAnimationSystem, EntityFollowSystem,
                  Box2dCollisionSystem, LifeTimeSystem, BoneFollowSystem, RenderSystem, HitSystem>(
        _contexts->GetSystems());
}

// The stage systems join after the shared battle systems, and CreateStageSystem is virtual: a
// battle kind usually overrides only that step and still gets the shared list and the prepared
// result systems.
void EntityWorld::CreateSystem() {
    CreateBattleSystems();
    CreateStageSystem();
    // The battle's end is made in the middle of the tick that decides it; made ahead (after every other system
    // joined its group), it allocates nothing then.
    Systems& systems = _contexts->GetSystems();
    systems.Prepare<StageClearSystem>(kResultPlayers);
    systems.Prepare<StageFailSystem>(kResultPlayers);
}

void EntityWorld::CreateStageSystem() {
    Systems& systems = _contexts->GetSystems();
    const auto& stage = StageRow(*_battle);
    SoundManager::Instance().PlayBGM(stage.bgm_idx);
    systems.CreateSystem<StageCameraSystem>();
    systems.CreateSystem<StageBgSystem>().CreateBg(stage.bg_name);
    systems.CreateSystem<StageTimeLimitSystem>().SetTimeLimit(stage.limit_time_ratio);
    // Every stage type other than SCENARIO gets the rush spawner, so a newly added type falls into
    // that branch unless it is given its own.
    if (stage.stage_type == STAGE_TYPE::SCENARIO)
        systems.CreateSystem<StageMonsterScenarioSystem>();
    else
        systems.CreateSystem<StageMonsterRushSystem>();
}

void EntityWorld::CreateActor() {
    ClientDefinition& client = _battle->client;
    // Stands in when the definition carries no stats, so the player is then created from
    // default-constructed values.
    const ActorStats bare;
    Entity* player = _contexts->Player().CreateBattlePlayer(
        client.actorId, client.pid, true, client.stats ? *client.stats : bare, EntryPointers(client.equipment),
        EntryPointers(client.battleSkills), "", 0);
    PlaceAt(player, 200, 0);
}

// The holds are nested scopes, and their ends set the order: systems run, UI events go out, the
// tick is counted, the folder notices are released, and only then is the outcome handed over.
// Systems and UI listeners therefore still see the old tick number: the first update runs as tick
// 0 and leaves 1.
void EntityWorld::Update() {
    {
        const ResourceManager::FolderNoticeHold notices;
        {
            // What the tick shows on the screens reaches them once its systems are done, in the order raised.
            const UiEventHold events;
            _contexts->GetSystems().Update();
        }
        ++_currentTick;
    }
    // Kept last, outside both holds, so the driver reacts to a finished tick whose UI events have
    // already been delivered.
    HandOverResults();
}

void EntityWorld::Render() {
    // There are no contexts before Initialize or after Clear, and a frame may then draw nothing.
    // The null checks below serve kinds that lack a system, such as the costume world without
    // camera or background.
    if (!_contexts) return;
    Systems& systems = _contexts->GetSystems();
    // Called through the interface: a system that overrides only its per-entity step hides the plain one.
    if (auto* render = systems.GetSystem<RenderSystem>()) {
        // Interpolation is on for this extra pass only. It is switched off again so that the
        // render system's run within the next tick works without it.
        render->SetInterpolate(true);
        static_cast<IEntitySystem&>(*render).Execute();
        render->SetInterpolate(false);
    }
    if (auto* camera = systems.GetSystem<StageCameraSystem>()) static_cast<IEntitySystem&>(*camera).Execute();
    if (auto* bg = systems.GetSystem<StageBgSystem>()) static_cast<IEntitySystem&>(*bg).Execute();
}

void EntityWorld::Clear() {
    // Done before the contexts check, so the observer is removed even when there is nothing left
    // to tear down.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<BattleResultEvent, &EntityWorld::OnBattleResult>(this);
    if (!_contexts) return;
    EcsContexts& contexts = *_contexts;
    // Effect items refer to an owner entity, so they go while the actors still exist. The entity
    // store follows once the factories are empty, and the systems outlast it. Resetting the
    // contexts at the end turns a second Clear and a later Render into no-ops.
    contexts.VisualEffect().Clear();
    contexts.AreaEffect().Clear();
    contexts.Projectile().Clear();
    contexts.Building().Clear();
    contexts.Npc().Clear();
    contexts.Pet().Clear();
    contexts.Monster().Clear();
    contexts.Player().Clear();
    contexts.Skill().Clear();
    contexts.GetEntities().Destroy();
    contexts.GetSystems().Destroy();
    // Assets are reference-counted: what only this world held is released with its objects.
    _contexts.reset();
}

// Goes through the virtual Clear, so a kind's own teardown is used. The definition is kept; only
// the contexts go.
void EntityWorld::Destroy() { Clear(); }

void EntityInfiniteTowerWorld::CreateStageSystem() {
    Systems& systems = Contexts()->GetSystems();
    systems.CreateSystem<StageCameraSystem>();
    const auto& floor = FloorRow(Battle());
    SoundManager::Instance().PlayBGM(floor.bgm_idx);
    systems.CreateSystem<StageBgSystem>().CreateBg("bg_tower");
    systems.CreateSystem<StageTimeLimitSystem>().SetTimeLimit(floor.limit_time_ratio);
    // Only a RUSH floor gets a spawner here; a floor of another type runs with camera, background
    // and time limit alone.
    if (floor.stage_type == STAGE_TYPE::RUSH) systems.CreateSystem<InfiniteTowerMonsterRushSystem>();
}

// Built from fixed values: no stage row is looked up and no background music is started here.
void EntityArenaWorld::CreateStageSystem() {
    Systems& systems = Contexts()->GetSystems();
    systems.CreateSystem<StageCameraSystem>();
    systems.CreateSystem<StageBgSystem>().CreateBg("bg_arena");
    systems.CreateSystem<StageTimeLimitSystem>().SetTimeLimit(kArenaTimeLimitRatio);
    systems.CreateSystem<ArenaSystem>();
}

void EntityRaidWorld::CreateStageSystem() {
    Systems& systems = Contexts()->GetSystems();
    systems.CreateSystem<StageCameraSystem>();
    systems.CreateSystem<StageBgSystem>().CreateBg("Town");
    systems.CreateSystem<StageTimeLimitSystem>().SetTimeLimit(kArenaTimeLimitRatio);
    systems.CreateSystem<RaidSystem>();
}

// Replaces the whole of CreateSystem, so CreateStageSystem is not called: the field has no time
// limit and no prepared clear or fail system. Compared with the battle list it leaves out
// AutoSkillSystem, SkillToggleSystem and GrabSystem; the shared ones keep their relative order.
void EntityIdleWorld::CreateSystem() {
    Systems& systems = Contexts()->GetSystems();
    CreateSystems<StateMachineSystem, AttackSystem, StanceSystem, ProjectileActiveSystem, AreaEffectActiveSystem,
                  SkillActiveSystem, EffectActiveSystem, SkillAnimationSystem, SkillCooldownSystem, DamageSystem,
                  BuffSystem, KnockbackSystem, TerrainMoveSystem, ProjectileMoveSystem, RushMoveSystem,
                  BattleTargetSortSystem, BattleTargetSearchSystem, VisualCostumeEquipSystem, SpineAnimationSystem,
                  EntityFollowSystem, Box2dCollisionSystem, LifeTimeSystem, BoneFollowSystem, RenderSystem,
                  HitSystem, StageCameraSystem, StageIdleRewardSystem>(systems);
    const TableManager& tables = TableManager::Instance();
    const auto& stage = StageRow(Battle());
    StageBgSystem& bg = systems.CreateSystem<StageBgSystem>();
    // Idle stage 0 is a stage without an idle field: no row to look up, no background.
    if (stage.idle_stage_idx != 0) bg.CreateBg(tables.IdleStageTableData()->FindData(stage.idle_stage_idx).bg_name);
    systems.CreateSystem<StageMonsterIdleSystem>();
}

// Unlike the battle player, this one is created without handing over stats, equipment or skills
// from the definition.
void EntityIdleWorld::CreateActor() {
    const ClientDefinition& client = Battle().client;
    PlaceAt(Contexts()->Player().CreateIdlePlayer(client.actorId, client.pid, true), 200, 0);
}

// The base is built with an empty battle definition, so Battle() tells nothing about a town; read
// `_town` instead.
EntityTownWorld::EntityTownWorld(TownDefinition definition) : _town(std::move(definition)) {}

void EntityTownWorld::ShareDefinition(EcsContexts& contexts) {
    contexts.SetDefinition(&_town);
    // A town has no battle type of its own, so STAGE is passed as a fixed value.
    contexts.Player().SetClient(&_town.client, BATTLE_TYPE::STAGE);
}

void EntityTownWorld::CreateSystem() {
    CreateSystems<StateMachineSystem, Box2dCollisionSystem, VisualCostumeEquipSystem, SpineAnimationSystem,
                  RenderSystem, TownCameraSystem, TownBgSystem, TownSystem, TownMoveSystem, TownDummySystem>(
        Contexts()->GetSystems());
}

void EntityTownWorld::CreateActor() { PlaceAt(CreateTownCharacter(*Contexts(), _town.client), 5000, 0); }

// The town's list without TownSystem and TownDummySystem, in the same order.
void EntityTownPreviewWorld::CreateSystem() {
    CreateSystems<StateMachineSystem, Box2dCollisionSystem, VisualCostumeEquipSystem, SpineAnimationSystem,
                  RenderSystem, TownCameraSystem, TownBgSystem, TownMoveSystem>(Contexts()->GetSystems());
}

void EntityTownPreviewWorld::CreateActor() { PlaceAt(CreateTownCharacter(*Contexts(), _town.client), 0, 0); }

// No state machine, camera or background system is created, so Render comes down to the render
// system alone.
void EntityCostumeWorld::CreateSystem() {
    CreateSystems<Box2dCollisionSystem, VisualCostumeEquipSystem, SpineAnimationSystem, RenderSystem>(
        Contexts()->GetSystems());
}

// The character comes from fixed arguments, not from the definition's client.
void EntityCostumeWorld::CreateActor() { PlaceAt(Contexts()->Player().CreateCostumeScenePlayer(10000, 0), 0, 0); }
