// BattleDefinitionBuilder: copies of the store's character values and the rows of the battle it is set to.
#include "player/battle/BattleDefinitionBuilder.h"

#include <array>
#include <string>
#include <string_view>

#include "data/extensions/Extensions.h"
#include "data/stats/ActorStats.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/values/PlayerParam.h"
#include "engine/base/Log.h"
#include "player/UserManager.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetInfoRecords.h"
#include "records/NetPlayerData.h"
#include "records/NetSocialData.h"

namespace {

// A text that yields no list at all counts as an empty one, so callers simply have nothing to loop
// over.
std::vector<PlayerParam> Pairs(std::string_view text) {
    // A malformed pair is logged and skipped by the parser; the other pairs still count.
    return PlayerParam::ParsePlayerParams(text).value_or(std::vector<PlayerParam>{});
}

/// The job's actor row id, or 0 (logged) for a job outside FIGHTER .. MAGE.
int32_t ActorIdOf(int32_t job, std::string_view who) {
    // Both bounds are excluded: NONE and MAX are themselves refused.
    if (job <= static_cast<int32_t>(JOB_TYPE::NONE) || job >= static_cast<int32_t>(JOB_TYPE::MAX)) {
        engine::Log::Error(std::string(who) + ": job " + std::to_string(job) + " is not a job");
        return 0;
    }
    return Extensions::ToActorId(static_cast<JOB_TYPE>(job));
}

/// What the server's texts say of another player.
struct OtherPlayerTexts {
    int32_t job = 0;
    // These views borrow the caller's strings, which must stay alive until ReadOtherPlayer
    // returns.
    std::string_view equip, active, passive, stat;
};

/// Another player: the job's base stats at the player's own level, the lists, the stat pairs (an id outside the
/// stat types is logged and skipped), the equipment's stats when `equipStats` (with the player's own masteries),
/// then the passive skills' stats, as the player's own are added (a skill whose effect rows the tables lack adds
/// what it got to, logged). None when the job is unknown.
std::optional<OtherPlayerDefinition> ReadOtherPlayer(const UserManager& store, const OtherPlayerTexts& texts,
                                                     bool equipStats, std::string_view who) {
    OtherPlayerDefinition out;
    out.job = texts.job;
    out.actorId = ActorIdOf(texts.job, who);
    // Actor id 0 marks an unusable job and ends the build before any stats are computed. The arena
    // is then left without an opponent, and a raid member is left out.
    if (out.actorId == 0) return std::nullopt;
    auto stats = std::make_shared<ActorStats>();
    // The base values go in first; the pairs, equipment and passive skills are then added to the
    // same sheet.
    store.ApplyPlayerBaseStat(out.actorId, *stats);
    const std::vector<PlayerParam> equip = Pairs(texts.equip);
    const std::vector<PlayerParam> active = Pairs(texts.active);
    const std::vector<PlayerParam> passive = Pairs(texts.passive);
    std::vector<NetSkillData> passiveSkills;
    if (auto bags = Extensions::ToBagDatas(&equip)) out.equipment = std::move(*bags);
    if (auto skills = Extensions::ToSkillDatas(&active)) out.activeSkills = std::move(*skills);
    if (auto skills = Extensions::ToSkillDatas(&passive)) passiveSkills = std::move(*skills);
    for (const PlayerParam& p : Pairs(texts.stat)) {
        const auto type = static_cast<STAT_TYPE>(p.Param0);
        if (!ActorStats::IsValidStatType(type)) {
            engine::Log::Error(std::string(who) + ": stat id " + std::to_string(p.Param0) + " is not a stat");
            continue;
        }
        // Param0 names the stat and Param1 the amount: a pair of 3 and 50 adds 50 to stat 3, if
        // that is a valid type.
        stats->AddStat(type, p.Param1, STAT_MODE_TYPE::ADD, stats.get());
    }
    if (equipStats) {
        // Slots are filled by list position. Entries beyond EQUIP_SLOT_COUNT stay in the equipment
        // list but give no stats, and unfilled slots stay null. The pointers refer into
        // out.equipment, so that vector must not change size before the call returns.
        std::array<NetBagData*, UserManager::EQUIP_SLOT_COUNT> worn{};
        for (size_t i = 0; i < out.equipment.size() && i < worn.size(); ++i) worn[i] = &out.equipment[i];
        store.ApplyPlayerEquipStat(*stats, worn);
    }
    // Each skill is guarded on its own, so one that fails does not keep the following ones from
    // being added.
    for (const NetSkillData& skill : passiveSkills)
        engine::Log::Guarded("another player's passive skill stats", [&] { Extensions::AddSkillStats(*stats, skill); });
    out.stats = std::move(stats);
    return out;
}

} // namespace

// Takes the store as non-const because look points at the store's own CostumeHandler; the
// definition must therefore not be used for its look after the store is gone. Without a player
// record the name, guild and skill slots keep their defaults, while the rest is still filled in.
ClientDefinition BattleDefinitionBuilder::Client(UserManager& store) {
    ClientDefinition client;
    client.actorId = store.ActorId;
    client.pid = store.Pid;
    if (const NetPlayerData* data = store.PlayerData.get()) {
        client.name = data->name;
        client.guildMark = data->guild_mark;
        client.guildName = data->guild_name;
        client.slottedSkills = {data->active_skill_idx_0, data->active_skill_idx_1, data->active_skill_idx_2,
                                data->active_skill_idx_3};
    }
    client.jobType = store.JobType;
    client.weaponType = store.WeaponType;
    // A separate copy, so later stat changes in the store do not reach a world already made from
    // this definition.
    auto stats = std::make_shared<ActorStats>();
    stats->CopyFrom(store.PlayerStats);
    client.stats = std::move(stats);
    // Empty slots are dropped and the list closes up: slots A, empty, B give A, B. A position in
    // the list is therefore not a slot number.
    for (const NetBagData* entry : store.EquipDatas)
        if (entry) client.equipment.push_back(*entry);
    for (const NetSkillData* skill : store.IngameSkillData())
        if (skill) client.battleSkills.push_back(*skill);
    for (const auto& skill : store.SkillDatas)
        if (skill) client.ownedSkills.push_back(*skill);
    client.look = &store.CostumeHandler;
    client.lastClearStageIndex = store.GetLastClearStageIndex();
    return client;
}

BattleDefinition BattleDefinitionBuilder::Battle(UserManager& store) {
    return Battle(store, store.BattleInfo.BattleType);
}

// The kind is the caller's and may differ from the one the store is set to; selection still
// reports the store's choice.
BattleDefinition BattleDefinitionBuilder::Battle(UserManager& store, BATTLE_TYPE battleType) {
    BattleDefinition battle;
    battle.battleType = battleType;
    // Arena, raid and boss battles keep this table id, while the stage and tower cases replace it
    // with the player's current stage or floor.
    battle.index = store.BattleInfo.TableId;
    const TableManager& tables = TableManager::Instance();
    switch (battle.battleType) {
        case BATTLE_TYPE::STAGE:
            battle.index = store.GetCurrentActiveStageIndex();
            battle.stage = tables.StageTableData()->TryFindData(battle.index);
            break;
        case BATTLE_TYPE::INFINITE_TOWER:
            battle.index = store.GetCurrentInfiniteTowerIndex();
            battle.floor = tables.InfiniteTowerTableData()->TryFindData(battle.index);
            break;
        case BATTLE_TYPE::ARENA:
            if (const auto& snapshot = store.ArenaTargetSnapShotData) {
                battle.arenaOpponent =
                    ReadOtherPlayer(store,
                                    {snapshot->job, snapshot->equip_list, snapshot->active_skill_list,
                                     snapshot->passive_skill_list, snapshot->stat_list},
                                    true, "arena opponent");
                if (battle.arenaOpponent) {
                    // The parsed texts carry neither pid nor name, so these are copied once the
                    // opponent has been built.
                    battle.arenaOpponent->pid = snapshot->pid;
                    battle.arenaOpponent->name = snapshot->name;
                }
            }
            break;
        case BATTLE_TYPE::RAID:
            // Members get no equipment stats, only their passive skills'.
            for (const NetGamePlayerInfo& info : store.RaidMemberPlayerInfoList) {
                auto member = ReadOtherPlayer(store,
                                              {info.job_idx, info.equip_list, info.active_skill_list,
                                               info.passive_skill_list, info.stat_list},
                                              false, "raid member");
                // Skipping closes the gap: if the second of three members has an unknown job, two
                // entries remain and the third moves to index 1. Positions in raidMembers must not
                // be used to index the room's list.
                if (!member) continue;
                member->pid = info.pid;
                member->name = info.name;
                member->gender = info.gender;
                battle.raidMembers.push_back(std::move(*member));
            }
            break;
        case BATTLE_TYPE::BOSS: break;
    }
    battle.client = Client(store);
    // Captures nothing and asks the singleton when called, so it sees a selection changed after
    // this definition was built and does not depend on the store reference passed in. With no
    // UserManager left, it answers STAGE.
    battle.selection = [] {
        return UserManager::IsNull() ? BATTLE_TYPE::STAGE : UserManager::Instance().BattleInfo.BattleType;
    };
    return battle;
}

// Uses the same row lookup as a stage battle but leaves selection unset, so this definition's own
// STAGE kind applies whatever battle the store is set to.
BattleDefinition BattleDefinitionBuilder::Idle(UserManager& store) {
    BattleDefinition idle;
    idle.battleType = BATTLE_TYPE::STAGE;
    idle.index = store.GetCurrentActiveStageIndex();
    idle.stage = TableManager::Instance().StageTableData()->TryFindData(idle.index);
    idle.client = Client(store);
    return idle;
}

// The town receives the full client, including battle skills and stats, through the same Client
// call as the battles, so a change there affects all three kinds of world.
TownDefinition BattleDefinitionBuilder::Town(UserManager& store) {
    TownDefinition town;
    town.client = Client(store);
    town.townId = store.PlayerTownId;
    return town;
}
