// PlayerContext: building player characters, their state sets, the client's skill buttons and their removal.
#include "world/actors/PlayerContext.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/BagType.h"
#include "data/enums/GenderType.h"
#include "data/extensions/Extensions.h"
#include "data/stats/ActorStat.h"
#include "data/stats/ActorStats.h"
#include "data/tables/ActorTables.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "player/battle/BattleDefinition.h"
#include "records/NetBagData.h"
#include "world/actors/PlayerStates.h"
#include "world/actors/TownMoveComponent.h"
#include "world/actors/TownStates.h"
#include "world/battle/AbilityComponent.h"
#include "world/battle/ActorView.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/BuffComponent.h"
#include "world/battle/GameUtil.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/battle/TerrainMoveComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/ClientComponent.h"
#include "world/entity/EquipedItemComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/PlayerComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/UiWorldEvents.h"
#include "world/physics/Box2DComponent.h"
#include "world/physics/TeamComponent.h"
#include "world/stats/StatComponent.h"
#include "world/view/CameraTargetComponent.h"
#include "world/view/CostumeUtil.h"
#include "world/view/RenderComponent.h"
#include "world/view/SkeletonController.h"
#include "world/view/SpineComponent.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"

namespace {

// Builds the player characters of a world, gives them their state sets and removes them again. The
// public Create methods for battle, arena, raid, idle and town go through CreatePlayer, which
// checks the table rows, spawns the view, adds the components, lists the character and announces
// it to the HUD; each then adds its own skills, states or position. The costume preview takes a
// shorter path of its own and is not listed. SetClient has to run before the client is made,
// because its name, look and skill buttons are read from that definition during creation.
// DestroyPlayer undoes the listing, and Clear repeats it until no player is left.
constexpr std::string_view kDummyPrefab = "c_dummy";

/// The weapon class the entries give (the last weapon wins, one-handed without one); false (logged) when an entry
/// names a row the tables lack.
bool ResolveEquipment(std::span<NetBagData* const> equipDatas, WEAPON_EQUIP_TYPE& weapon) {
    const TableManager& tables = TableManager::Instance();
    weapon = WEAPON_EQUIP_TYPE::ONE_HAND;
    for (const NetBagData* entry : equipDatas) {
        // Null entries are skipped, and entries of a bag type other than costume or equipment pass
        // without a table check.
        if (!entry) continue;
        if (entry->type == static_cast<int32_t>(BAG_TYPE::COSTUME)) {
            if (!tables.CostumeTableData()->TryFindData(entry->attr_idx)) {
                engine::Log::Error("player: no costume row " + std::to_string(entry->attr_idx));
                return false;
            }
        } else if (entry->type == static_cast<int32_t>(BAG_TYPE::EQUIPMENT)) {
            const auto* row = tables.EquipmentTableData()->TryFindData(entry->attr_idx);
            if (!row) {
                engine::Log::Error("player: no equipment row " + std::to_string(entry->attr_idx));
                return false;
            }
            if (Extensions::ToEQUIP_CATEGORY_TYPE(row->equip_type) == EQUIP_CATEGORY_TYPE::WEAPON)
                weapon = Extensions::ToWEAPON_EQUIP_TYPE(row->equip_type);
        }
    }
    return true;
}

// Fills every slot a fighting or idle character uses, reusing a StateComponent that is already
// there, so it can also be called on an existing character to switch its set. If both flags were
// on, idle would win, since it is tested first for the death state.
void FillStateSet(Entity& entity, bool arenaDeath, bool idle) {
    auto* states = entity.GetComponent<StateComponent>();
    if (!states) states = entity.AddComponent<StateComponent>();
    states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
    // The stage progress comes from the world's client definition, not from the entity; without a
    // definition it counts as 0, so an idle character then gets IdlePlayerIdleState.
    const ClientDefinition* client = entity.GetContexts().Player().GetClientDefinition();
    if (idle && (client ? client->lastClearStageIndex : 0) == 0)
        states->SetState<IdlePlayerIdleState>(ACTOR_STATE_TYPE::IDLE);
    else
        states->SetState<PlayerIdleState>(ACTOR_STATE_TYPE::IDLE);
    states->SetState<PlayerMoveState>(ACTOR_STATE_TYPE::MOVE);
    states->SetState<PlayerAttackState>(ACTOR_STATE_TYPE::ATTACK);
    states->SetState<ActorSkillState>(ACTOR_STATE_TYPE::SKILL);
    states->SetState<ActorStunState>(ACTOR_STATE_TYPE::STUN);
    if (idle)
        states->SetState<IdlePlayerDeathState>(ACTOR_STATE_TYPE::DEATH);
    else if (arenaDeath)
        states->SetState<ArenaPlayerDeathState>(ACTOR_STATE_TYPE::DEATH);
    else
        states->SetState<PlayerDeathState>(ACTOR_STATE_TYPE::DEATH);
    states->SetState<ActorVictoryState>(ACTOR_STATE_TYPE::VICTORY);
    // Only the idle set fills WAIT; in the battle and arena sets that slot gets no state here, so
    // nothing should send those characters into it.
    if (idle) states->SetState<PlayerWaitState>(ACTOR_STATE_TYPE::WAIT);
    // Asks for IDLE as the first state, and therefore comes after the IDLE slot has been filled.
    states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
}

/// Dresses a character with the player's own look; a look naming rows the tables lack leaves it as far as it got
/// (logged) rather than undoing the character.
void DressAsClient(VisualCostumeComponent& component, CostumeLayerHandler& handler) {
    engine::Log::Guarded("dressing a character",
                         [&] { VisualCostumeManager::Instance().ApplyClientCostume(component, handler); });
}

void Place(Entity* entity, int32_t x, int32_t y) {
    if (entity) entity->GetComponent<TransformComponent>()->SetPosition(x, y);
}

} // namespace

// Only stores the two values. The pointer is not copied, so the definition must stay alive as long
// as this factory uses it, and a call made after the client exists does not raise its skill
// buttons again.
void PlayerContext::SetClient(ClientDefinition* client, BATTLE_TYPE battle) {
    _clientDefinition = client;
    _battleType = battle;
}

Entity* PlayerContext::FindNetworkPlayerEntity(int64_t pid) const {
    auto it = _networkPlayers.find(pid);
    return it == _networkPlayers.end() ? nullptr : it->second;
}

// Works in two halves. Up to the entity's creation each failure returns nullptr with nothing left
// over; after it no step returns early, so callers may rely on the components added here. No
// StateComponent is added, which is why the callers set the states themselves.
Entity* PlayerContext::CreatePlayer(int32_t actorId, int64_t pid, bool isClient, bool isArena,
                                    const ActorStats* stats, std::span<NetBagData* const> equipDatas,
                                    std::string_view playerName, int32_t guildMark, std::string_view guildName,
                                    int32_t order) {
    const TableManager& tables = TableManager::Instance();
    const auto* row = tables.ActorTableData()->TryFindData(actorId);
    if (!row) {
        engine::Log::Error("player: no actor row " + std::to_string(actorId));
        return nullptr;
    }
    WEAPON_EQUIP_TYPE weapon = WEAPON_EQUIP_TYPE::ONE_HAND;
    if (!ResolveEquipment(equipDatas, weapon)) return nullptr;
    // The weapon class doubles as the index into the row's attack skills. With two skills in the
    // row, class 1 picks the second and class 2 is out of range, which gives a null attack and
    // ends the call just below.
    const size_t attackIndex = static_cast<size_t>(weapon);
    const auto* attack = attackIndex < row->attack_skills.size()
                             ? tables.SkillTableData()->TryFindData(row->attack_skills[attackIndex])
                             : nullptr;
    if (!attack) {
        engine::Log::Error("player " + std::to_string(actorId) + ": no attack skill for weapon class " +
                           std::to_string(attackIndex));
        return nullptr;
    }
    // Only the client and characters with their own look get the row's template. Other players
    // start as the shared dummy, which DummyToCharacter can later replace.
    const ActorView view = SpawnActorView(isClient || isArena ? row->prefab : std::string(kDummyPrefab));
    if (!view) return nullptr;
    Entity* entity = CreateEntity();
    if (!entity) {
        // The view was already taken from the pool, so it has to go back when there is no entity
        // to own it.
        DespawnActorView(view);
        return nullptr;
    }

    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::ACTOR_PLAYER);
    info->SetTableId(actorId);
    auto* team = entity->AddComponent<TeamComponent>();
    team->SetTeam(isClient ? TEAM_TYPE::A : TEAM_TYPE::B);
    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});
    transform->SetCenterOffset({0, 100});
    // Taken from the team once and used for both the transform and the movement component, so the
    // two start out agreeing.
    const DIRECTION_TYPE facing = team->Team == TEAM_TYPE::A ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
    transform->SetDirection(facing);

    auto* body = entity->AddComponent<Box2DComponent>();
    body->SetAutoSleeping(false);
    const float radius = static_cast<float>(row->collider_radius);
    body->AddCircleCollider(ENTITY_TYPE::ACTOR_PLAYER, COLLIDER_TYPE::HIT, radius, 0.0f, radius,
                            std::span<const ENTITY_TYPE>{}, false);
    // A higher order gives a lower sorting value: order 0 is drawn at ClientSortingOrder itself,
    // order 3 at three below it.
    AttachActorView(*entity, view, ClientSortingOrder - order);

    auto* stat = entity->AddComponent<StatComponent>();
    stat->InitializeActorStats();
    stat->SetMainStatType(row->main_stat);
    // Has to come before the HP and MP components, whose maxima are read from this stat block on
    // the next lines. Without stats the maxima come from the freshly initialised block.
    if (stats) stat->ApplyStats(*stats);
    entity->AddComponent<HpComponent>()->SetMaxHp(stat->Stats->FindStat(STAT_TYPE::HP_MAX).Value());
    entity->AddComponent<MpComponent>()->SetMaxMp(stat->Stats->FindStat(STAT_TYPE::MP_MAX).Value());
    entity->AddComponent<PlayerComponent>()->SetPid(pid);
    entity->AddComponent<EquipedItemComponent>()->EquipDatas(equipDatas);
    // The attack row was checked before the entity was made, so it is not null here.
    entity->AddComponent<AttackComponent>()->SetAttackSkill(attack);
    entity->AddComponent<BuffComponent>();
    entity->AddComponent<BattleTargetComponent>()->SetRadiusSize(row->collider_radius);
    auto* move = entity->AddComponent<TerrainMoveComponent>();
    move->SetDirection(facing);
    move->SetSpeedRatio(0);
    entity->AddComponent<AbilityComponent>();

    if (isClient) {
        // Set before ClientComponent is added, so a system reacting to that component can already
        // reach the character through GetClient.
        _client = entity;
        entity->AddComponent<CameraTargetComponent>();
        // The systems triggered by the client (arena, raid) hear of it here, before it is listed.
        entity->AddComponent<ClientComponent>();
        transform->SetIsInterpolate(true);
        // Raises the button events even when no definition was set. The empty definition owns no
        // skills, so the four slotted buttons come out disabled.
        SetClientSkill(_clientDefinition ? *_clientDefinition : ClientDefinition{}, _battleType);
        CostumeLayerHandler bare{};
        DressAsClient(*entity->AddComponent<VisualCostumeComponent>(),
                      _clientDefinition && _clientDefinition->look ? *_clientDefinition->look : bare);
    } else if (isArena) {
        // Left bare: the arena and raid systems dress it with its own look right after. Dressing it first with the
        // player's look would make this character's skin the one the client's character is later given.
        entity->AddComponent<VisualCostumeComponent>();
    }

    _players.push_back(entity);
    // Ids of 0 or below are never registered, so several such characters can exist and are
    // reachable only through GetPlayers. For a repeated id the first character stays the one
    // found: with two of id 7, both are in _players but the lookup returns the older.
    if (pid > 0 && !_networkPlayers.contains(pid)) _networkPlayers.emplace(pid, entity);

    std::string name(playerName);
    // The fallback does not look at isClient: any character created with an empty name is shown
    // under the client definition's name. CreateIdlePlayer relies on this.
    if (name.empty() && _clientDefinition) name = _clientDefinition->name;
    // Raised last, when the character is complete and listed, so a listener that looks it up by
    // guid or player id finds it finished. DestroyPlayer raises the matching removal event.
    GameEventManager::Instance()
        .GetGameEvent<UiAddHudEvent>()
        .SetGuid(entity->Guid())
        .SetName(std::move(name))
        .SetActorType(ACTOR_TYPE::PLAYER)
        .SetHeight(row->height)
        .SetTeam(team->Team)
        .SetIsClient(isClient)
        .SetGuildMark(guildMark)
        .SetGuildName(std::string(guildName))
        .Notify();
    return entity;
}

// The skills are set before the states, so the character has them by the time its first state is
// requested. No guild data is passed on: the mark is 0 and the guild name empty.
Entity* PlayerContext::CreateBattlePlayer(int32_t actorId, int64_t pid, bool isClient, const ActorStats& stats,
                                          std::span<NetBagData* const> equipDatas,
                                          std::span<NetSkillData* const> skillDatas, std::string_view name,
                                          int32_t order) {
    Entity* entity = CreatePlayer(actorId, pid, isClient, false, &stats, equipDatas, name, 0, {}, order);
    if (!entity) return nullptr;
    GameUtil::SetActorSkill(*entity, skillDatas);
    SetBattleState(*entity);
    return entity;
}

// Passing isClient false and isArena true gives team B, facing left, the row's full template and
// an undressed costume component for the caller to fill.
Entity* PlayerContext::CreateArenaPlayer(int32_t actorId, int64_t pid, const ActorStats& stats,
                                         std::span<NetBagData* const> equipDatas,
                                         std::span<NetSkillData* const> skillDatas, std::string_view name,
                                         int32_t order) {
    Entity* entity = CreatePlayer(actorId, pid, false, true, &stats, equipDatas, name, 0, {}, order);
    if (!entity) return nullptr;
    GameUtil::SetActorSkill(*entity, skillDatas);
    SetArenaState(*entity);
    Place(entity, 1500, 0);
    return entity;
}

Entity* PlayerContext::CreateRaidMemberPlayer(int32_t actorId, int64_t pid, const ActorStats& stats,
                                              std::span<NetBagData* const> equipDatas,
                                              std::span<NetSkillData* const> skillDatas, std::string_view name,
                                              int32_t order) {
    // Takes the same isArena path as the arena opponent to get the full template instead of the
    // dummy. It differs afterwards, in the state set and the position.
    Entity* entity = CreatePlayer(actorId, pid, false, true, &stats, equipDatas, name, 0, {}, order);
    if (!entity) return nullptr;
    GameUtil::SetActorSkill(*entity, skillDatas);
    SetBattleState(*entity);
    Place(entity, 180, 0);
    return entity;
}

Entity* PlayerContext::CreateIdlePlayer(int32_t actorId, int64_t pid, bool isClient) {
    std::vector<NetBagData*> equipment;
    // The pointers lead into the definition's own list, and the vector holding them lives only for
    // this call.
    if (_clientDefinition) equipment = EntryPointers(_clientDefinition->equipment);
    // Stands in when there is no definition or it has no stats. A local is enough, because
    // CreatePlayer copies the stats into the character's own block.
    const ActorStats bare;
    const ActorStats* stats = _clientDefinition && _clientDefinition->stats ? _clientDefinition->stats.get() : &bare;
    Entity* entity = CreatePlayer(actorId, pid, isClient, false, stats, equipment, {}, 0, {}, 0);
    if (!entity) return nullptr;
    // HpComponent is certain to exist, because CreatePlayer adds it to every character it returns.
    entity->GetComponent<HpComponent>()->SetInvincible(true);
    SetIdleState(*entity);
    return entity;
}

// Passes no stats, so HP and MP come from the initialised stat block alone. A visitor that is not
// the client gets the dummy template, since isArena is false.
Entity* PlayerContext::CreateTownPlayer(int32_t actorId, int64_t pid, bool isClient,
                                        std::span<NetBagData* const> equipDatas, std::string_view playerName,
                                        int32_t guildMark, std::string_view guildName, int32_t order) {
    Entity* entity =
        CreatePlayer(actorId, pid, isClient, false, nullptr, equipDatas, playerName, guildMark, guildName, order);
    if (!entity) return nullptr;
    // Added without looking for an existing one, because CreatePlayer adds no StateComponent. Only
    // IDLE and MOVE are filled, so a town character must not be sent into an attack, skill or
    // death state.
    auto* states = entity->AddComponent<StateComponent>();
    states->SetStateCount(static_cast<int32_t>(ACTOR_STATE_TYPE::MAX));
    states->SetState<TownIdleState>(ACTOR_STATE_TYPE::IDLE);
    states->SetState<TownMoveState>(ACTOR_STATE_TYPE::MOVE);
    states->NextState = static_cast<int32_t>(ACTOR_STATE_TYPE::IDLE);
    entity->AddComponent<TownMoveComponent>();
    // Switches off again the interpolation that CreatePlayer turned on for the client.
    entity->GetComponent<TransformComponent>()->SetIsInterpolate(false);
    return entity;
}

// Repeats the first steps of CreatePlayer instead of calling it, so the preview enters neither
// _players nor the player id map and raises no HUD event. Clear's loop therefore does not reach
// it; it is left to BaseContext::Clear.
Entity* PlayerContext::CreateCostumeScenePlayer(int32_t actorId, int64_t pid) {
    const auto* row = TableManager::Instance().ActorTableData()->TryFindData(actorId);
    if (!row) {
        engine::Log::Error("costume preview: no actor row " + std::to_string(actorId));
        return nullptr;
    }
    const ActorView view = SpawnActorView(row->prefab);
    if (!view) return nullptr;
    Entity* entity = CreateEntity();
    if (!entity) {
        DespawnActorView(view);
        return nullptr;
    }
    auto* info = entity->AddComponent<InfoComponent>();
    info->SetEntityType(ENTITY_TYPE::ACTOR_PLAYER);
    info->SetTableId(actorId);
    auto* transform = entity->AddComponent<TransformComponent>();
    transform->Initialize({0, 0});
    transform->SetCenterOffset({0, 100});
    AttachActorView(*entity, view, ClientSortingOrder);
    entity->AddComponent<PlayerComponent>()->SetPid(pid);
    // The preview starts from the bare female fighter; the costume screen dresses it from there.
    CostumeLayerHandler handler{};  // braces: clang 14 (the fuzz build) crashes on the plain declaration here
    const bool built = engine::Log::Guarded("the costume preview's base look", [&] {
        CostumeUtil::SetCostumeLayerHandler(handler, std::span<NetBagData* const>{}, GENDER_TYPE::FEMALE,
                                            JOB_TYPE::FIGHTER);
    });
    // A handler whose setup failed may be half filled, so it is not applied. The component is
    // added either way, so the costume screen finds one to dress.
    if (built) DressAsClient(*entity->AddComponent<VisualCostumeComponent>(), handler);
    else entity->AddComponent<VisualCostumeComponent>();
    return entity;
}

void PlayerContext::SetBattleState(Entity& entity) { FillStateSet(entity, false, false); }
// Differs from the battle set only in the death state.
void PlayerContext::SetArenaState(Entity& entity) { FillStateSet(entity, true, false); }
void PlayerContext::SetIdleState(Entity& entity) { FillStateSet(entity, false, true); }

// Raises one event for each of six buttons: HP, MP and the four slotted skills. It needs only the
// definition and the tables, not the client entity.
void PlayerContext::SetClientSkill(const ClientDefinition& client, BATTLE_TYPE battle) {
    const bool arena = battle == BATTLE_TYPE::ARENA;
    const std::array<int64_t, 4>& slotted = client.slottedSkills;
    const auto* skills = TableManager::Instance().SkillTableData();
    auto raise = [&](ACTIVE_SKILL_SLOT_TYPE slot, int32_t skillId, bool weaponCheck) {
        const NetSkillData* owned = nullptr;
        for (const NetSkillData& entry : client.ownedSkills)
            if (entry.attr_idx == skillId) {
                owned = &entry;
                break;
            }
        // The table is consulted only for owned skills. A skill the client does not own is
        // reported at level 1 with active type MAX.
        const auto* row = owned ? skills->TryFindData(skillId) : nullptr;
        bool enabled = !arena;
        // Slotted skills must also be owned and fit the weapon. The HP and MP buttons skip this
        // test, so outside the arena they are on even when the client owns no such entry.
        if (weaponCheck) enabled = enabled && owned && IsWeaponSkill(skillId, client.jobType, client.weaponType);
        GameEventManager::Instance()
            .GetGameEvent<UiChangeSkillEvent>()
            .SetSkillSlotType(slot)
            .SetSkillId(skillId)
            .SetSkillLevel(owned ? owned->level : 1)
            .SetEnabled(enabled)
            .SetSkillActiveType(row ? row->active_type : SKILL_ACTIVE_TYPE::MAX)
            .Notify();
    };
    raise(ACTIVE_SKILL_SLOT_TYPE::HP, 1000, false);
    raise(ACTIVE_SKILL_SLOT_TYPE::MP, 1100, false);
    // Relies on the four skill slots being consecutive enumerators from SKILL_0: i = 2 fills the
    // third slot with slotted[2].
    for (int32_t i = 0; i < 4; ++i)
        raise(static_cast<ACTIVE_SKILL_SLOT_TYPE>(static_cast<int32_t>(ACTIVE_SKILL_SLOT_TYPE::SKILL_0) + i),
              static_cast<int32_t>(slotted[i]), true);
}

// A job and skill pair without a row is refused, and so is every weapon class other than the two
// tested, even for grade 0. A grade 2 skill, for example, passes with TWO_HAND and fails with
// ONE_HAND.
bool PlayerContext::IsWeaponSkill(int32_t skillIdx, JOB_TYPE jobType, WEAPON_EQUIP_TYPE weaponType) {
    const auto* row = TableManager::Instance().PlayerSkillTableData()->TryFindData(jobType, skillIdx);
    if (!row) return false;
    if (weaponType == WEAPON_EQUIP_TYPE::TWO_HAND) return row->job_grade == 0 || row->job_grade == 2;
    if (weaponType == WEAPON_EQUIP_TYPE::ONE_HAND) return row->job_grade == 0 || row->job_grade == 1;
    return false;
}

// Swaps only the scene object and keeps the entity, so its guid, its components and its places in
// the player lists stay valid. The new view is taken before the old one is released, so a failure
// leaves the dummy as it was.
bool PlayerContext::DummyToCharacter(Entity& entity, JOB_TYPE jobType) {
    const int32_t actorId = Extensions::ToActorId(jobType);
    const auto* row = TableManager::Instance().ActorTableData()->TryFindData(actorId);
    if (!row) {
        engine::Log::Error("town dummy: no actor row for job " + std::to_string(static_cast<int32_t>(jobType)));
        return false;
    }
    const ActorView view = SpawnActorView(row->prefab);
    if (!view) return false;
    auto* spine = entity.GetComponent<SpineComponent>();
    // Copied into a string now, because the dummy's skeleton is given up below, before the clip is
    // started on the new one.
    const std::string clip = spine && spine->Skeleton() ? spine->Skeleton()->GetAnimationName() : std::string();
    // The character is drawn where the dummy was, among the other players.
    const int order = spine && spine->Skeleton() ? spine->Skeleton()->SortingOrder() : ClientSortingOrder;
    if (view.skeleton) view.skeleton->SetSorting(std::string(ActorSortingLayer), order);
    // Comes after the clip and sorting order have been read from the old skeleton, and before the
    // render and spine components are pointed at the new one.
    DespawnActorOf(entity);
    auto* render = entity.GetComponent<RenderComponent>();
    render->SetThisTransform(view.transform);
    render->SetRenderer(view.skeleton);
    auto* transform = entity.GetComponent<TransformComponent>();
    // Assigns the position the transform already has, now that the render component holds the new
    // scene object; the entity itself does not move.
    transform->SetPosition(transform->Position());
    spine->SetSkeleton(view.skeleton);
    if (view.skeleton) view.skeleton->PlayAnimation(clip, true, 0.0f);
    return true;
}

// Reaches only characters registered under a positive id. The client is registered like the
// others, so its own id destroys it too.
void PlayerContext::DestroyPlayer(int64_t pid) {
    if (Entity* entity = FindNetworkPlayerEntity(pid)) DestroyPlayer(*entity);
}

// The entity itself goes last, since its guid and PlayerComponent are still read on the way.
// Everything this factory holds on it is dropped first.
void PlayerContext::DestroyPlayer(Entity& entity) {
    // A world destroyed at shut-down may outlive the event manager.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().GetGameEvent<UiRemoveHudEvent>().SetGuid(entity.Guid()).Notify();
    DespawnActorOf(entity);
    std::erase(_players, &entity);
    if (const auto* player = entity.GetComponent<PlayerComponent>()) {
        _networkPlayers.erase(player->Pid);
    }
    // Keeps GetClient from returning a destroyed entity; removing another player leaves the client
    // as it is.
    if (_client == &entity) _client = nullptr;
    DestroyEntity(entity.Guid());
}

// Each DestroyPlayer takes the last element out of _players, which is what ends the loop. Going
// through it, rather than straight to the base class, also raises the HUD removals and returns the
// scene objects.
void PlayerContext::Clear() {
    while (!_players.empty()) DestroyPlayer(*_players.back());
    BaseContext::Clear();
    _client = nullptr;
    _networkPlayers.clear();
}
