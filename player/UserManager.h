// UserManager: the player data store's facade: its parts (account, record and lists, bags, wallet, loadout, stat
// sheet, saves, battle inputs) and the rules that span them and the player rules: rewards, collections, equipping
// with stats, experience and clears, the snapshot's apply sequence and the cached player's load.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/enums/EquipType.h"
#include "data/enums/StatType.h"
#include "data/stats/ActorStats.h"
#include "data/values/Reward.h"
#include "player/collection/CollectionHandler.h"
#include "player/notices/PlayerNotices.h"
#include "player/record/RecordData.h"
#include "player/social/GuildHandler.h"
#include "player/store/PlayerStore.h"
#include "player/store/UserUtil.h"
#include "records/NetBagData.h"
#include "records/NetSocialData.h"

/// One instance for the run (MonoSingleton), main thread only. Screens, worlds and reply handlers read it and
/// change it through its operations; the player rules below it read its parts through PlayerStore::Current().
class UserManager final : public MonoSingleton<UserManager>, public PlayerStore {
public:
    UserManager();
    ~UserManager() override;

    // ---- Shared state made anew at every snapshot (never null) ----
    std::unique_ptr<CollectionHandler> CostumeCollectionHandler =
        std::make_unique<CollectionHandler>(COLLECTION_TYPE::COSTUME);
    std::unique_ptr<CollectionHandler> CardCollectionHandler =
        std::make_unique<CollectionHandler>(COLLECTION_TYPE::MONSTERCARD);
    std::unique_ptr<::GuildHandler> GuildHandler = std::make_unique<::GuildHandler>();

    /// The cached battle point, recomputed when stale.
    int32_t BattlePoint();
    /// Marks the battle point stale and shows the change toast when it moved (not from 0).
    void OnChangeBattlePoint();

    // ---- Guild fields of the record ----
    void SetGuildData(int64_t guildId, std::string_view guildName, int32_t guildMark);
    /// With a guild writes its id, name and mark; with none 0, "" and 0; then keeps `data` (or none) as the guild
    /// handler's own guild.
    void SetGuildData(const NetGuildData* data);
    ::GuildHandler& GetGuildHandler() { return *GuildHandler; }

    // ======== Snapshot ========
    void ApplyCollectionData();
    void ApplyAchieveData();
    void ApplyQuestData();
    void ApplyBattlePass();
    void ApplyGuildData();
    /// The whole apply sequence, each step guarded: a step that fails on a missing table row is logged and the
    /// remaining steps still run, so the store is never left half-applied.
    void ApplyAll();
    /// The whole snapshot: every setter in order, then ApplyAll.
    void ApplySnapshot(struct NetFullPlayerData&& snapshot);

    // ======== Deltas ========
    void InsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void InsertObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void AddInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void UpdatedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void DeleateObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void ModifyInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    /// A held entry of the same serial code is brought up to date, never added twice.
    void AddBagData(const NetBagData& data);

    // ======== Rewards and collections ========
    void AddReward(REWARD_EVENT_TYPE rewardEventType, const Reward& reward);
    void AddRewards(REWARD_EVENT_TYPE rewardEventType, const std::vector<Reward>& rewards) override;
    static std::vector<Reward> SortRewards(const std::vector<Reward>& rewards);
    /// Marked new, added to the costume collection and badged.
    NetBagData& AddCostume(const NetBagData& bagData);
    NetBagData& AddCostume(REWARD_EVENT_TYPE rewardEventType, int32_t id);
    void AddCollectionData(int32_t tableId);
    void AddMonsterCardData(int32_t tableId);
    void OnChangeCollectionData();

    // ======== Equipment, skills and stats ========
    void SetEquip(NetBagData& equipmentData, EQUIP_SLOT_TYPE slot, int32_t level);
    void SetUnequip(EQUIP_SLOT_TYPE slot);
    /// The best entry the job may wear in every slot, each change recorded right after its slot changed.
    void SetEquipmentAutoEquip();
    void SetSkillSlot(NetSkillData* skillData, SKILL_SLOT_TYPE slot);
    void SetEmptySkillSlot(SKILL_SLOT_TYPE slot);
    /// The whole stat sheet anew: job, base, record points, equipment, skills, collections, masteries.
    void ApplyPlayerStat();
    void ApplyJobType();
    void ApplyPlayerBaseStat();
    void ApplyPlayerBaseStat(int32_t actorId, ActorStats& stats) const;
    void ApplyPlayerLevelUpStat();
    void ApplyPlayerEquipStat();
    /// The stats of `equipDatas` at the store's mastery levels; an entry counts only while the store wears it.
    void ApplyPlayerEquipStat(ActorStats& playerStats, const std::array<NetBagData*, EQUIP_SLOT_COUNT>& equipDatas) const;
    void ApplyPlayerSkillStat();
    void ApplyPlayerMasteryStat();
    void ApplyPlayerCollectionStat();
    void ApplyEquipmentStat(NetBagData& equipmentData);
    void ApplySkillStats(NetSkillData& skillData);
    void ApplyMasteryStats(NetMasteryData* masteryData);
    void AddStat(MAIN_STAT_TYPE statType, int32_t value);
    void ResetStatPoint();

    // ======== Record data of entries ========
    BagRecordData GetBagRecordData(const NetBagData* bagData) const;
    EquipmentRecordData GetEquipmentRecordData(const NetBagData* equipmentData) const;
    EquipmentRecordData GetEquipmentRecordData(int64_t equipmentSerialCode) const;

    // ======== Player cache ========
    /// Restores the last player from the cache; false (logged, store emptied) when there is no usable cache.
    bool LoadLastPlayerData();

    // ======== Experience and clears ========
    /// Adds experience and levels up while the next level row exists.
    void AddPlayerExp(int32_t value);
    void LevelUpPlayer();
    void AddStageClear(int32_t stageId, int32_t clearTimeStamp, DateTime clearDate);
    void AddInfiniteTowerClear(int32_t floorId, int32_t clearTimeStamp, DateTime clearDate);

    /// What the last AddPlayerExp that gained levels told the level-up popup (read by the popup and tests).
    using LevelUpNotice = ::LevelUpNotice;
    std::optional<LevelUpNotice> LastLevelUpNotice;
    /// The rewards the last stage or tower clear handed to the clear popup.
    std::optional<std::vector<Reward>> LastClearRewards;
    /// The last battle point toast text ("전투력 : {0} {1}"), for the toast window and tests.
    std::optional<std::string> LastBattlePointToast;

    /// Empties every list and the derived state (a store with no player).
    void ClearPlayerState();

protected:
    /// Creation: InitializeConfig, then the terms popup when it says so.
    void OnCreate() override;

private:
    // The collection set bonuses are tagged with these objects: they outlive the handlers replaced at every
    // snapshot, so a new handler's address can never meet an old handler's modifiers.
    char _costumeCollectionSource = 0;
    char _cardCollectionSource = 0;
};
