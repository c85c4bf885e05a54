// The arena and the raid: the other players of the battle's definition, and the arena's decision.
#include <span>
#include <string>
#include <vector>

#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "data/stats/ActorStats.h"
#include "engine/base/Log.h"
#include "player/battle/BattleDefinition.h"
#include "records/NetBagData.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/ecs/ActorStateType.h"
#include "world/ecs/DelayActionManager.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/StateComponent.h"
#include "world/entity/InfoComponent.h"
#include "world/events/BattleEvents.h"
#include "world/events/UiWorldEvents.h"
#include "world/stage/ArenaSystem.h"
#include "world/stage/FightStock.h"
#include "world/stage/RaidSystem.h"
#include "world/view/CostumeUtil.h"
#include "world/view/VisualCostumeComponent.h"
#include "world/view/VisualCostumeManager.h"

namespace {

/// Another player's entries copied for the factory, with the pointers it takes them by.
struct OtherPlayerEntries {
    explicit OtherPlayerEntries(const OtherPlayerDefinition& player)
        : equipment(player.equipment),
          skills(player.activeSkills),
          equipmentRefs(EntryPointers(equipment)),
          skillRefs(EntryPointers(skills)) {}
    std::vector<NetBagData> equipment;
    std::vector<NetSkillData> skills;
    std::vector<NetBagData*> equipmentRefs;
    std::vector<NetSkillData*> skillRefs;
};

/// Dresses another player from its own entries on `gender`'s base look, or (without `entries`) from its costume's
/// own handler as it stands. A look naming rows the tables lack leaves the character as far as it got (logged): it
/// still fights.
void DressNetworkPlayer(Entity& entity, std::span<NetBagData* const> entries, bool fillLayers, GENDER_TYPE gender,
                        JOB_TYPE job, int64_t pid) {
    auto* costume = entity.GetComponent<VisualCostumeComponent>();
    if (!costume) return;
    engine::Log::Guarded("dressing another player", [&] {
        CostumeLayerHandler& handler = costume->GetCostumeLayerHandler();
        if (fillLayers) CostumeUtil::SetCostumeLayerHandler(handler, entries, gender, job);
        VisualCostumeManager::Instance().ApplyNetworkPlayerCostume(*costume, handler, pid);
    });
}

/// The arena's outcome, for the world driver to hand over once the tick is done.
void RaiseResult(bool isVictory) {
    GameEventManager::Instance().GetGameEvent<BattleResultEvent>().SetIsVictory(isVictory).Notify();
}

void Request(Entity* entity, ACTOR_STATE_TYPE state) {
    if (!entity) return;
    if (auto* states = entity->GetComponent<StateComponent>()) StateExtensions::ChangeState(*states, state);
}

} // namespace

// ---- Arena ----

void ArenaSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _playerOrder = 10;
    GameEventManager::Instance().AddObserver<ActorDeathEvent, &ArenaSystem::OnDeathPlayer>(this);
    GameEventManager::Instance()
        .GetGameEvent<UiSetBattleInfoEvent>()
        .SetBattleType(BATTLE_TYPE::ARENA)
        .SetIsBoss(false)
        .SetTime(TimeLimitSecond)
        .Notify();
}

void ArenaSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    _client = &entity;
    entity.AddComponent<AutoSkillComponent>();
    const BattleDefinition* battle = GetContexts().GetDefinition<BattleDefinition>();
    if (battle && battle->arenaOpponent) CreateArenaPlayer(*battle->arenaOpponent);
    // Both sides are known now: the client against its opponent, the world sized for what they can show at once.
    if (_arenaTarget)
        ReserveFightStock(GetContexts(), FightLineUp{{battle->client.actorId},
                                                     {_arenaTarget->GetComponent<InfoComponent>()->TableId}});
    if (!_arenaTarget) {
        // Without an opponent the battle cannot be fought: it is lost at once rather than run out its clock.
        // The client arrives while the world is still being built: the loss is handed over at the first
        // delayed-action pass, once the battle runs.
        engine::Log::Error("arena: no opponent to fight");
        DelayActionManager::Instance().AddDelayAction<&ArenaSystem::LoseWithoutOpponent>(this, 1);
    }
}

Entity* ArenaSystem::CreateArenaPlayer(const OtherPlayerDefinition& data) {
    const OtherPlayerEntries entries(data);
    const ActorStats bare;
    Entity* opponent = GetContexts().Player().CreateArenaPlayer(data.actorId, data.pid,
                                                                data.stats ? *data.stats : bare, entries.equipmentRefs,
                                                                entries.skillRefs, data.name, _playerOrder);
    ++_playerOrder;
    if (!opponent) return nullptr;
    // Always the female base body, whatever the snapshot's character, with its own equipment and costumes on top.
    DressNetworkPlayer(*opponent, entries.equipmentRefs, true, GENDER_TYPE::FEMALE, static_cast<JOB_TYPE>(data.job),
                       data.pid);
    _arenaTarget = opponent;
    opponent->AddComponent<AutoSkillComponent>();
    return opponent;
}

void ArenaSystem::LoseWithoutOpponent() {
    RaiseResult(false);
}

void ArenaSystem::OnDeathPlayer(ActorDeathEvent& ev) {
    if (_client && ev.Guid == _client->Guid()) {
        Request(_arenaTarget, ACTOR_STATE_TYPE::VICTORY);
        RaiseResult(false);
    } else if (_arenaTarget && ev.Guid == _arenaTarget->Guid()) {
        Request(_client, ACTOR_STATE_TYPE::VICTORY);
        RaiseResult(true);
    }
}

void ArenaSystem::Clear() {
    // At shut-down the manager may already be gone; asking for it then would make a new one mid-teardown.
    if (!DelayActionManager::IsNull())
        DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of<&ArenaSystem::LoseWithoutOpponent>(this));
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &ArenaSystem::OnDeathPlayer>(this);
    ReactiveSystem::Clear();
    _client = nullptr;
    _arenaTarget = nullptr;
}

// ---- Raid ----

void RaidSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    _playerOrder = 10;
    GameEventManager::Instance().AddObserver<ActorDeathEvent, &RaidSystem::OnDeathPlayer>(this);
}

void RaidSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    _client = &entity;
    const BattleDefinition* battle = GetContexts().GetDefinition<BattleDefinition>();
    if (battle)
        for (const OtherPlayerDefinition& member : battle->raidMembers) CreateMemberPlayer(member);
    // The room is complete: the client on its side, the members built on the other.
    FightLineUp lineUp{{battle ? battle->client.actorId : 0}, {}};
    for (const Entity* member : _memberPlayerList)
        lineUp.sideB.push_back(member->GetComponent<InfoComponent>()->TableId);
    ReserveFightStock(GetContexts(), lineUp);
}

Entity* RaidSystem::CreateMemberPlayer(const OtherPlayerDefinition& data) {
    const OtherPlayerEntries entries(data);
    const ActorStats bare;
    Entity* member = GetContexts().Player().CreateRaidMemberPlayer(data.actorId, data.pid,
                                                                   data.stats ? *data.stats : bare,
                                                                   entries.equipmentRefs, entries.skillRefs, data.name,
                                                                   _playerOrder);
    ++_playerOrder;
    if (!member) return nullptr;
    GENDER_TYPE gender = static_cast<GENDER_TYPE>(data.gender);
    if (data.gender < 0 || data.gender >= static_cast<int32_t>(GENDER_TYPE::MAX)) {
        // The base look is chosen by gender: one out of range is dressed on the female body, as the arena does.
        engine::Log::Error("raid member: gender " + std::to_string(data.gender) + " is not a gender");
        gender = GENDER_TYPE::FEMALE;
    }
    // Without entries the member keeps its costume's own, freshly initialised layers.
    DressNetworkPlayer(*member, entries.equipmentRefs, !entries.equipmentRefs.empty(), gender,
                       static_cast<JOB_TYPE>(data.job), data.pid);
    member->AddComponent<AutoSkillComponent>();
    _memberPlayerList.push_back(member);
    return member;
}

void RaidSystem::OnDeathPlayer(ActorDeathEvent&) {}

void RaidSystem::Clear() {
    // At shut-down the event manager may already be gone.
    if (!GameEventManager::IsNull())
        GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &RaidSystem::OnDeathPlayer>(this);
    ReactiveSystem::Clear();
    _client = nullptr;
    _memberPlayerList.clear();
}
