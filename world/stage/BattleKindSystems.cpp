// The arena and the raid: other players built from the server's parameter texts, and the arena's decision.
#include <span>
#include <string>
#include <vector>

#include "core/extensions/Extensions.h"
#include "data/costume/CostumeLayerHandler.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"
#include "data/stats/ActorStats.h"
#include "data/values/PlayerParam.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetBagData.h"
#include "records/NetInfoRecords.h"
#include "records/NetPlayerData.h"
#include "records/NetSocialData.h"
#include "world/actors/PlayerContext.h"
#include "world/battle/AutoSkillComponent.h"
#include "world/battle/GameUtil.h"
#include "world/driver/GameManager.h"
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

/// What another player is built with, parsed from the server's texts of bracketed pairs.
struct NetworkPlayer {
    int32_t actorId = 0;
    ActorStats stats;
    std::vector<NetBagData> equipment;
    std::vector<NetSkillData> activeSkills;
    std::vector<NetSkillData> passiveSkills;
    std::vector<NetBagData*> equipmentRefs;
    std::vector<NetSkillData*> skillRefs;
};

std::vector<PlayerParam> Pairs(std::string_view text) {
    // A malformed pair is logged and skipped by the parser; the other pairs still count.
    return GameUtil::ParsePlayerParams(text).value_or(std::vector<PlayerParam>{});
}

/// The job's actor row id, or 0 (logged) for a job outside FIGHTER .. MAGE.
int32_t ActorIdOf(int32_t job, std::string_view who) {
    if (job <= static_cast<int32_t>(JOB_TYPE::NONE) || job >= static_cast<int32_t>(JOB_TYPE::MAX)) {
        engine::Log::Error(std::string(who) + ": job " + std::to_string(job) + " is not a job");
        return 0;
    }
    return Extensions::ToActorId(static_cast<JOB_TYPE>(job));
}

/// Steps 1 to 4 and 6 of building another player: the job's base stats at the client's own level, the lists, the
/// stat pairs (an id outside the stat types is logged and skipped). False when the job is unknown.
bool ReadNetworkPlayer(int32_t job, std::string_view equipList, std::string_view activeList,
                       std::string_view passiveList, std::string_view statList, std::string_view who,
                       NetworkPlayer& out) {
    out.actorId = ActorIdOf(job, who);
    if (out.actorId == 0) return false;
    UserManager::Instance().ApplyPlayerBaseStat(out.actorId, out.stats);
    const std::vector<PlayerParam> equip = Pairs(equipList);
    const std::vector<PlayerParam> active = Pairs(activeList);
    const std::vector<PlayerParam> passive = Pairs(passiveList);
    if (auto bags = Extensions::ToBagDatas(&equip)) out.equipment = std::move(*bags);
    if (auto skills = Extensions::ToSkillDatas(&active)) out.activeSkills = std::move(*skills);
    if (auto skills = Extensions::ToSkillDatas(&passive)) out.passiveSkills = std::move(*skills);
    for (const PlayerParam& p : Pairs(statList)) {
        const auto type = static_cast<STAT_TYPE>(p.Param0);
        if (!ActorStats::IsValidStatType(type)) {
            engine::Log::Error(std::string(who) + ": stat id " + std::to_string(p.Param0) + " is not a stat");
            continue;
        }
        out.stats.AddStat(type, p.Param1, STAT_MODE_TYPE::ADD, &out.stats);
    }
    for (NetBagData& bag : out.equipment) out.equipmentRefs.push_back(&bag);
    for (NetSkillData& skill : out.activeSkills) out.skillRefs.push_back(&skill);
    return true;
}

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

/// The passive skills' stats, as the player's own are added; a skill whose effect rows the tables lack adds what it
/// got to (logged) and the character is still built.
void ApplyPassiveSkillStats(NetworkPlayer& player) {
    for (const NetSkillData& skill : player.passiveSkills)
        engine::Log::Guarded("another player's passive skill stats",
                             [&] { Extensions::AddSkillStats(player.stats, skill); });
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
    const auto& snapshot = UserManager::Instance().ArenaTargetSnapShotData;
    if (snapshot) CreateArenaPlayer(*snapshot);
    // Both sides are known now: the client against its opponent, the world sized for what they can show at once.
    if (_arenaTarget)
        ReserveFightStock(GetContexts(), FightLineUp{{UserManager::Instance().ActorId},
                                                     {_arenaTarget->GetComponent<InfoComponent>()->TableId}});
    if (!_arenaTarget) {
        // Without an opponent the battle cannot be fought: it is lost at once rather than run out its clock.
        // The client arrives while the world is still being built: the loss is handed over at the first
        // delayed-action pass, once the battle runs.
        engine::Log::Error("arena: no opponent to fight");
        DelayActionManager::Instance().AddDelayAction<&ArenaSystem::LoseWithoutOpponent>(this, 1);
    }
}

Entity* ArenaSystem::CreateArenaPlayer(const NetPlayerSnapshotData& data) {
    NetworkPlayer player;
    if (!ReadNetworkPlayer(data.job, data.equip_list, data.active_skill_list, data.passive_skill_list,
                           data.stat_list, "arena opponent", player))
        return nullptr;
    std::array<NetBagData*, UserManager::EQUIP_SLOT_COUNT> worn{};
    for (size_t i = 0; i < player.equipmentRefs.size() && i < worn.size(); ++i) worn[i] = player.equipmentRefs[i];
    UserManager::Instance().ApplyPlayerEquipStat(player.stats, worn);
    ApplyPassiveSkillStats(player);
    Entity* opponent = GetContexts().Player().CreateArenaPlayer(
        player.actorId, data.pid, player.stats, player.equipmentRefs, player.skillRefs, data.name, _playerOrder);
    ++_playerOrder;
    if (!opponent) return nullptr;
    // Always the female base body, whatever the snapshot's character, with its own equipment and costumes on top.
    DressNetworkPlayer(*opponent, player.equipmentRefs, true, GENDER_TYPE::FEMALE, static_cast<JOB_TYPE>(data.job),
                       data.pid);
    _arenaTarget = opponent;
    opponent->AddComponent<AutoSkillComponent>();
    return opponent;
}

void ArenaSystem::LoseWithoutOpponent() {
    if (!GameManager::IsNull()) GameManager::Instance().DefeatGameWorld();
}

void ArenaSystem::OnDeathPlayer(ActorDeathEvent& ev) {
    if (GameManager::IsNull()) return;
    if (_client && ev.Guid == _client->Guid()) {
        Request(_arenaTarget, ACTOR_STATE_TYPE::VICTORY);
        GameManager::Instance().DefeatGameWorld();
    } else if (_arenaTarget && ev.Guid == _arenaTarget->Guid()) {
        Request(_client, ACTOR_STATE_TYPE::VICTORY);
        GameManager::Instance().VictoryGameWorld();
    }
}

void ArenaSystem::Clear() {
    // At shut-down the manager may already be gone; asking for it then would make a new one mid-teardown.
    if (!DelayActionManager::IsNull())
        DelayActionManager::Instance().RemoveDelayAction(DelayActionKey::Of<&ArenaSystem::LoseWithoutOpponent>(this));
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
    for (const NetGamePlayerInfo& info : UserManager::Instance().RaidMemberPlayerInfoList) CreateMemberPlayer(info);
    // The room is complete: the client on its side, the members built on the other.
    FightLineUp lineUp{{UserManager::Instance().ActorId}, {}};
    for (const Entity* member : _memberPlayerList)
        lineUp.sideB.push_back(member->GetComponent<InfoComponent>()->TableId);
    ReserveFightStock(GetContexts(), lineUp);
}

Entity* RaidSystem::CreateMemberPlayer(const NetGamePlayerInfo& data) {
    NetworkPlayer player;
    if (!ReadNetworkPlayer(data.job_idx, data.equip_list, data.active_skill_list, data.passive_skill_list,
                           data.stat_list, "raid member", player))
        return nullptr;
    // Members get no equipment stats, only their passive skills'.
    ApplyPassiveSkillStats(player);
    Entity* member = GetContexts().Player().CreateRaidMemberPlayer(
        player.actorId, data.pid, player.stats, player.equipmentRefs, player.skillRefs, data.name, _playerOrder);
    ++_playerOrder;
    if (!member) return nullptr;
    GENDER_TYPE gender = static_cast<GENDER_TYPE>(data.gender);
    if (data.gender < 0 || data.gender >= static_cast<int32_t>(GENDER_TYPE::MAX)) {
        // The base look is chosen by gender: one out of range is dressed on the female body, as the arena does.
        engine::Log::Error("raid member: gender " + std::to_string(data.gender) + " is not a gender");
        gender = GENDER_TYPE::FEMALE;
    }
    // Without entries the member keeps its costume's own, freshly initialised layers.
    DressNetworkPlayer(*member, player.equipmentRefs, !player.equipmentRefs.empty(), gender,
                       static_cast<JOB_TYPE>(data.job_idx), data.pid);
    member->AddComponent<AutoSkillComponent>();
    _memberPlayerList.push_back(member);
    return member;
}

void RaidSystem::OnDeathPlayer(ActorDeathEvent&) {}

void RaidSystem::Clear() {
    GameEventManager::Instance().RemoveObserver<ActorDeathEvent, &RaidSystem::OnDeathPlayer>(this);
    ReactiveSystem::Clear();
    _client = nullptr;
    _memberPlayerList.clear();
}
