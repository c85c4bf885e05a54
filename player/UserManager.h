// UserManager: the player data store — the signed-in account, the played character's record and lists, and the
// state derived from them (equip slots, active skills, hide flags, stat block and battle point).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "core/time/DateTime.h"
#include "data/enums/BagType.h"
#include "data/enums/CostumeType.h"
#include "data/enums/EquipType.h"
#include "data/enums/JobType.h"
#include "data/enums/RewardType.h"
#include "data/enums/StatType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "records/NetBagData.h"
#include "records/NetInfoRecords.h"
#include "records/NetPlayerData.h"
#include "records/NetProgressData.h"
#include "records/NetSocialData.h"
#include "player/PlayerNotices.h"
#include "player/PlayerTypes.h"
#include "player/collection/CollectionHandler.h"
#include "player/record/RecordData.h"
#include "player/social/GuildHandler.h"
#include "world/stats/ActorStats.h"
#include "world/view/CostumeLayerHandler.h"

/// Bag lists own their entries, so equip slots, new-entry marks and stat sources keep stable identities.
using BagList = std::vector<std::unique_ptr<NetBagData>>;
template <class T>
using RecordList = std::vector<std::unique_ptr<T>>;


/// One instance for the run (MonoSingleton), main thread only. Screens, worlds and reply handlers read it and
/// change it through its operations. Lists are present (possibly empty) once a snapshot has been applied.
class UserManager : public MonoSingleton<UserManager> {
public:
    static constexpr int32_t HP_POTION_SKILL_ID = 1000;
    static constexpr int32_t MP_POTION_SKILL_ID = 1100;
    static constexpr size_t EQUIP_SLOT_COUNT = static_cast<size_t>(EQUIP_SLOT_TYPE::MAX);
    static constexpr size_t ACTIVE_SKILL_SLOT_COUNT = 4;
    static constexpr size_t COSTUME_HIDE_COUNT = static_cast<size_t>(COSTUME_EQUIP_TYPE::MAX);

    UserManager();
    ~UserManager() override;

    // ---- Account and selection (survive a snapshot) ----
    int64_t Uid = 0;
    std::string Pw;
    int64_t Udid = 0;
    int64_t Pid = 0;
    JOB_TYPE JobType = JOB_TYPE::NONE;
    int32_t ActorId = 0;
    DateTime ServerTime;
    DateTime LastLoginTime;
    int64_t LastUdid = 0;
    int64_t LastPid = 0;
    int32_t UserType = 0;
    /// Absent until first set.
    std::optional<std::vector<LOGIN_PLATFORM_TYPE>> BindedPlatforms;

    // ---- Derived state ----
    std::array<int32_t, COSTUME_HIDE_COUNT> CostumeHideFlags{};
    /// The look of the player's own character per costume slot and layer; the world character and the UI character
    /// are dressed from it.
    CostumeLayerHandler CostumeHandler;
    /// The equipped entry per EQUIP_SLOT_TYPE (null = empty); always an entry owned by EquipmentDatas or CostumeDatas.
    std::array<NetBagData*, EQUIP_SLOT_COUNT> EquipDatas{};
    /// The skill of each active slot (null = empty); always an entry owned by SkillDatas.
    std::array<NetSkillData*, ACTIVE_SKILL_SLOT_COUNT> ActiveSkillData{};

    // ---- The snapshot ----
    /// Null until the first snapshot or cache load.
    std::unique_ptr<NetPlayerData> PlayerData;
    /// The player record, or an empty one while no player is loaded (before the first snapshot, after a clear).
    const NetPlayerData& PlayerOrEmpty() const;
    RecordList<NetStageClearData> StageClearDatas;
    BagList ItemDatas;
    BagList EquipmentDatas;
    BagList CostumeDatas;
    BagList TokenDatas;
    RecordList<NetSkillData> SkillDatas;
    RecordList<NetMasteryData> MasteryDatas;
    RecordList<NetQuestData> QuestDatas;
    RecordList<NetBenefitData> BenefitDatas;
    RecordList<NetMonsterCardData> MonsterCardDatas;
    RecordList<NetBattlePassData> BattlePassDatas;
    RecordList<NetPortraitData> PortraitDatas;
    RecordList<NetBorderData> BorderDatas;
    RecordList<NetCollectionData> CollectionDatas;
    RecordList<NetItemAssembleData> ItemAssembleDatas;
    RecordList<NetPlayHistoryData> PlayHistoryDatas;
    std::unique_ptr<NetDailyQuestData> DailyQuestData;
    std::unique_ptr<NetWeeklyQuestData> WeeklyQuestData;

    // ---- Shared state made anew at every snapshot (never null) ----
    std::unique_ptr<CollectionHandler> CostumeCollectionHandler =
        std::make_unique<CollectionHandler>(COLLECTION_TYPE::COSTUME);
    std::unique_ptr<CollectionHandler> CardCollectionHandler =
        std::make_unique<CollectionHandler>(COLLECTION_TYPE::MONSTERCARD);
    std::unique_ptr<::GuildHandler> GuildHandler = std::make_unique<::GuildHandler>();

    // ---- Kept in the player cache ----
    std::array<int32_t, 2> RecentGachaCounts{};
    int32_t ControllerLeft = 0;

    // ---- Stats and battle inputs ----
    ActorStats PlayerStats;
    STAT_TYPE PlayerMainStat = STAT_TYPE::NONE;
    int32_t PlayerTownId = 0;
    ::BattleInfo BattleInfo;
    std::array<NewBagData, static_cast<size_t>(BAG_TYPE::MAX)> NetBagList;
    /// Absent until first set.
    std::optional<std::vector<FreeGachaCount>> FreeGachas;
    std::optional<NetPlayerSnapshotData> ArenaTargetSnapShotData;
    int64_t RaidRandomSeed = 0;
    std::vector<NetGamePlayerInfo> RaidMemberPlayerInfoList;
    WEAPON_EQUIP_TYPE WeaponType = WEAPON_EQUIP_TYPE::ONE_HAND;

    // ======== Derived values ========
    /// level / 5 x 60 + 180 minutes.
    int32_t IdleRewardMaxMinutes() const;
    /// min(100, level / 5 x 5 + 20).
    int32_t LimitSkillLevel() const;
    /// The equipment mastery cap, same formula as LimitSkillLevel.
    int32_t LimitEquipmentLevel() const;
    /// min(level / 5 + 1, 10).
    int32_t LimitQuickBattleCount() const;
    int64_t RedGold() const;
    int64_t QuorelGold() const;
    /// The record's save_count: the number of the last action record made for this player.
    int64_t LastRecordCount() const;
    void SetLastRecordCount(int64_t value);
    bool IsAdSkip() const;
    /// The cached battle point, recomputed when stale.
    int32_t BattlePoint();
    /// The skills handed to battle: potions found on first use, active slots refreshed on every read.
    const std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)>& IngameSkillData();
    int32_t GetLastClearStageIndex() const;
    int32_t GetCurrentActiveStageIndex() const;
    int32_t GetCurrentInfiniteTowerIndex() const;
    bool IsJoinGuild() const;

    // ---- Setters for the coming battle and transient inputs ----
    void SetBattleInfo(BATTLE_TYPE battleType, int32_t tableId);
    void SetArenaTargetSnapShotData(const NetPlayerSnapshotData& data);
    void SetRaidInitInfo(int64_t randomSeed, std::vector<NetGamePlayerInfo> playerInfoList);
    void SetFreeGacha(const FreeGachaCount& freeGachaCount);
    /// The first row of the town table; throws TableKeyNotFound when the table is empty.
    void SetPlayerTownId();

    // ---- Login values ----
    void SetServerTime(DateTime value);
    void SetLastLoginTime(DateTime value);
    void SetLastUdid(int64_t value);
    void SetUserType(int32_t value);
    void SetPid(int64_t value);

    // ---- Bound platforms ----
    void AddBindedPlatform(int32_t platformType);
    void SetBindedPlatforms(const std::vector<int32_t>& platformTypes);
    bool IsBindedPlatformType(LOGIN_PLATFORM_TYPE platformType) const;

    // ---- Guild fields of the record ----
    void SetGuildData(int64_t guildId, std::string_view guildName, int32_t guildMark);
    /// With a guild writes its id, name and mark; with none 0, "" and 0; then keeps `data` (or none) as the guild
    /// handler's own guild.
    void SetGuildData(const NetGuildData* data);
    ::GuildHandler& GetGuildHandler() { return *GuildHandler; }

    void SetIdleRewardTime(DateTime utcTime);

    // ---- New-entry marks ----
    void ClearNewBagMark(BAG_TYPE type);
    void ClearNewBagMark();
    void RemoveNewBagData(const NetBagData& data);
    bool IsNewBagData(const NetBagData& data) const;

    /// Marks the battle point stale and shows the change toast when it moved (not from 0).
    void OnChangeBattlePoint();
    /// Marks the battle point stale.
    void OnChangePlayerStats();
    void OnChangePlayerSkills();

    // ======== Snapshot ========
    void SetPlayerData(const NetPlayerData& value);
    /// Sorted by time_stamp ascending.
    void SetStageClearData(std::vector<NetStageClearData> value);
    void SetItemData(std::vector<NetBagData> value);
    void SetEquipmentData(std::vector<NetBagData> value);
    void SetCostumeData(std::vector<NetBagData> value);
    void SetTokenData(std::vector<NetBagData> value);
    void SetSkillData(std::vector<NetSkillData> value);
    void SetMasteryData(std::vector<NetMasteryData> value);
    void SetMonsterCardData(std::vector<NetMonsterCardData> value);
    void SetQuestData(std::vector<NetQuestData> value);
    void SetDailyQuestData(const NetDailyQuestData& value);
    void SetWeeklyQuestData(const NetWeeklyQuestData& value);
    void SetBenefitData(std::vector<NetBenefitData> value);
    void SetBattlePassData(std::vector<NetBattlePassData> value);
    void SetCollectionData(std::vector<NetCollectionData> value);
    void SetBorderData(std::vector<NetBorderData> value);
    void SetPortraitData(std::vector<NetPortraitData> value);
    void SetItemAssembleData(std::vector<NetItemAssembleData> value);
    void SetPlayHistoryData(std::vector<NetPlayHistoryData> value);

    void ApplyEquipData();
    void ApplyActiveSkillData();
    void ApplyCollectionData();
    void ApplyCostumeHideOption();
    void ApplyAchieveData();
    void ApplyQuestData();
    void ApplyBattlePass();
    void ApplyGuildData();
    /// The whole apply sequence, each step guarded: a step that fails on a missing table row is logged and the
    /// remaining steps still run, so the store is never left half-applied.
    void ApplyAll();
    /// The whole snapshot: every setter in order, then ApplyAll.
    void ApplySnapshot(struct NetFullPlayerData&& snapshot);

    void ResetDailyQuest();
    void ResetWeeklyQueset();
    void SetDailyQuestData(DAILY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete);
    void SetWeeklyQuestData(WEEKLY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete);

    // ======== Deltas ========
    void InsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void InsertObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void AddInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void UpdatedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void DeleateObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void ModifyInsertedObjects(const std::vector<std::unique_ptr<NetData>>& list);
    void AddBagData(const NetBagData& data);
    void UpdateBagData(const NetBagData& data);
    void RemoveBagData(const NetBagData& data);
    void ModifyBagData(const NetBagData& data);
    void UpdatePlayerProperties(const std::vector<NetIntStringPairInfo>& list);
    /// A value that does not parse as the field's integer is logged and skipped.
    void UpdatePlayerProperty(PLAYER_PROPERTY_TYPE propertyType, std::string_view data);

    // ======== Rewards, costs and currencies ========
    void AddReward(REWARD_EVENT_TYPE rewardEventType, const Reward& reward);
    void AddRewards(REWARD_EVENT_TYPE rewardEventType, const std::vector<Reward>& rewards);
    static std::vector<Reward> SortRewards(const std::vector<Reward>& rewards);
    /// tradeable 3 for the server-made kinds of reward (gacha, mixes, boxes), 0 otherwise.
    static int32_t ToTradeable(REWARD_EVENT_TYPE rewardEventType);
    NetBagData CreateBagData(REWARD_EVENT_TYPE rewardEventType, BAG_TYPE bagType, int32_t id, int32_t amount) const;
    NetSkillData CreateSkillData(int32_t id, int32_t level) const;
    NetBagData& AddItem(const NetBagData& data);
    NetBagData& AddItem(REWARD_EVENT_TYPE rewardEventType, int32_t id, int32_t amount);
    NetBagData& AddEquipment(const NetBagData& bagData);
    NetBagData& AddEquipment(REWARD_EVENT_TYPE rewardEventType, int32_t id);
    NetBagData& AddCostume(const NetBagData& bagData);
    NetBagData& AddCostume(REWARD_EVENT_TYPE rewardEventType, int32_t id);
    NetBagData& AddToken(const NetBagData& bagData);
    NetBagData& AddToken(REWARD_EVENT_TYPE rewardEventType, int32_t id, int32_t amount);
    void AddSkill(int32_t id);
    void AddMastery(int32_t attrIdx);
    void AddBenefit(int32_t idx, int32_t minute);
    void AddQuestData(int32_t groupId, int32_t sequence);
    void AddBattlePassData(int32_t passId);
    void AddCollectionData(int32_t tableId);
    void AddMonsterCardData(int32_t tableId);
    void OnChangeCollectionData();
    void RemoveItem(const NetBagData& data);
    void RemoveEquipment(const NetBagData& data);
    void RemoveCostume(const NetBagData& data);
    void RemoveToken(const NetBagData& data);
    void ConsumeItem(const NetBagData* data, int32_t amount);
    void ConsumeToken(const NetBagData* data, int32_t amount);
    void ConsumeEquipment(NetBagData* data, int32_t amount);
    void ConsumeCostume(NetBagData* data, int32_t amount);
    /// Takes `amount` of the item from its stacks in list order.
    void ConstumeItem(int32_t tableId, int32_t amount);
    /// Takes `amount` of the token from its stacks in list order.
    void ConsumeToken(int32_t tableId, int32_t amount);
    /// Currencies and points; for ITEM and TOKEN the sum over every stack of the table id.
    int64_t GetRewardAmount(REWARD_TYPE type, int32_t tableId) const;
    bool IsEnoughCost(const Cost& cost) const;
    bool IsEnoughCost(const std::vector<Cost>* cost) const;
    /// Never lowers gold: gold changes only by a server value.
    void ConsumeCost(const Cost& cost);
    void ConsumeCosts(const std::vector<Cost>& costs);
    void AddRedGold(int32_t value);
    void UseRedGold(int32_t value);
    void AddQuorelGold(int32_t value);
    void SetQuorelGold(int64_t value);
    void AddDiamond(int32_t value);
    void ConsumeDiamond(int32_t value);
    void AddSkillPoint(int32_t value);
    void UseSkillPoint(int32_t value);
    void AddStatPoint(int32_t value);
    void UseStatPoint(int32_t value);

    // ======== Equipment, skills, costumes and stats ========
    void SetEquip(NetBagData& equipmentData, EQUIP_SLOT_TYPE slot, int32_t level);
    void SetUnequip(EQUIP_SLOT_TYPE slot);
    void OnChangeEquipDatas();
    /// A new costume layer set from the equipped entries, the record's gender and the job.
    void RebuildCostumeHandler();
    void SetEquipmentAutoEquip();
    bool IsBetterEquipment(const NetBagData* currentEquipment, const NetBagData* otherEquipment) const;
    void SetSkillSlot(NetSkillData* skillData, SKILL_SLOT_TYPE slot);
    void SetEmptySkillSlot(SKILL_SLOT_TYPE slot);
    void SetCostumeHideFlag(COSTUME_EQUIP_TYPE equipType, bool isHide);
    bool IsCostumeHide(COSTUME_EQUIP_TYPE equipType) const;
    void ApplyPlayerStat();
    void ApplyJobType();
    void ApplyPlayerBaseStat();
    void ApplyPlayerBaseStat(int32_t actorId, ActorStats& stats) const;
    void ApplyPlayerLevelUpStat();
    void ApplyPlayerEquipStat();
    void ApplyPlayerEquipStat(ActorStats& playerStats, const std::array<NetBagData*, EQUIP_SLOT_COUNT>& equipDatas) const;
    void ApplyPlayerSkillStat();
    void ApplyPlayerMasteryStat();
    void ApplyPlayerCollectionStat();
    void ApplyEquipmentStat(NetBagData& equipmentData);
    void ApplySkillStats(NetSkillData& skillData);
    void ApplyMasteryStats(NetMasteryData* masteryData);
    void AddStat(MAIN_STAT_TYPE statType, int32_t value);
    void ResetStatPoint();

    // ======== Lookups ========
    NetBagData* FindItemData(int32_t tableId) const;
    NetBagData* FindItemDataBySerial(int64_t serialcode) const;
    NetBagData* FindTokenData(int32_t tableId) const;
    /// Logs "Not Exist SerialCode" for a serial other than 0 that is not held.
    NetBagData* FindEquipmentData(int64_t equipmentSerialCode) const;
    NetBagData* FindCostumeData(int64_t costumeSerialCode) const;
    NetBagData* FindCostumeDataById(int32_t attrId) const;
    NetBagData* FindBagData(const NetBagData& bagData) const;
    NetBagData* FindBagData(int64_t serialCode, BAG_TYPE bagType) const;
    NetCollectionData* FindCollectionData(int32_t attrId) const;
    NetMonsterCardData* FindMonsterCardData(int32_t attrId) const;
    NetQuestData* FindNetQuestData(int32_t gruopId, int32_t sequence) const;
    NetSkillData* FindSkillData(int64_t skillAttrId) const;
    int32_t FindMasteryLevel(int32_t idx) const;
    NetBattlePassData* FindBattlePass(int32_t tableId) const;
    bool FindBattlePassStepPaid(int32_t tableId) const;
    int32_t FindBattlePassPoint(int32_t tableId) const;
    NetBagData* FindEquipBagData(EQUIP_SLOT_TYPE slot) const;
    EQUIP_SLOT_TYPE FindEquipSlot(const NetBagData& target) const;
    EQUIP_SLOT_TYPE FindEquipSlot(int64_t serialCode) const;
    bool IsEquiped(const NetBagData* target, EQUIP_SLOT_TYPE slotType) const;
    int32_t FindActiveSkill(SKILL_SLOT_TYPE type) const;
    int32_t FindActiveSkillIndex(int32_t skillAttrId) const;
    NetSkillData* FindActiveSkillById(int64_t skillAttrId) const;
    bool IsActiveSkillSlot(int32_t slotIndex) const;
    int64_t FindSkillSlot(SKILL_SLOT_TYPE slot) const;
    BagRecordData GetBagRecordData(const NetBagData* bagData) const;
    EquipmentRecordData GetEquipmentRecordData(const NetBagData* equipmentData) const;
    EquipmentRecordData GetEquipmentRecordData(int64_t equipmentSerialCode) const;
    /// The list of a bag type; null for any other value.
    BagList* BagListOf(BAG_TYPE type);
    const BagList* BagListOf(BAG_TYPE type) const;

    // ======== Local configuration and player cache ========
    static int64_t GetSavedUid();
    static int64_t GetSavedUdid();
    static int64_t GetSavedLastPid();
    static std::string GetSavedPw();
    static void SaveUid(int64_t uid);
    static void SaveUdid(int64_t udid);
    static void SaveLastPid(int64_t value);
    static void SavePw(std::string_view pw);
    void SetUid(int64_t uid);
    void SetPw(std::string_view pw);
    /// Whether a server's reply names an account that may replace the stored one: an id above 0 and a password.
    /// Anything else would leave the device with no account to log in to on its next start.
    static bool IsIssuedIdentity(int64_t uid, std::string_view pw) { return uid > 0 && !pw.empty(); }
    void SetUdid(int64_t udid);
    void SetLastPid(int64_t value);
    static void SaveAgree(int32_t agree);
    static int32_t LoadAgree();
    /// Moves a password an earlier version left in "_GameConfig" into credential storage; writes the first-run
    /// values when the file does not exist yet. Returns whether the terms popup should open.
    bool InitializeConfig();
    void AddGachaCount(GACHA_TYPE gachaType, int32_t count);
    void SetControllerLeft(int32_t value);
    void LoadRecentGachaCounts();
    void SaveRecentGachaCounts() const;
    void LoadControllerToggle();
    void SaveControllerToggle() const;
    void LoadEquipmentData();
    void LoadCostumeData();
    void LoadActiveSkillData();
    void LoadEquipData();
    /// Saves every cached list of the player under `LastPid`.
    void SavePlayerCache() const;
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
    /// The player record to change, or null (logged) while no player is loaded.
    NetPlayerData* PlayerToChange(std::string_view what);
    void RegisterStatsHandler();
    void RemoveMarksOf(BAG_TYPE type);
    void RemoveEntry(BagList& list, const NetBagData& data, bool compareSerial);
    void ConsumeFromStacks(BagList& list, int32_t tableId, int32_t amount, BAG_TYPE type);
    bool EquipSlotReady(EQUIP_SLOT_TYPE slot) const;

    bool _isDirtyBattlePoint = false;
    int32_t _battlePoint = 0;
    bool _ingameSkillMade = false;
    std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)> _ingameSkillDatas{};
    // The collection set bonuses are tagged with these objects: they outlive the handlers replaced at every
    // snapshot, so a new handler's address can never meet an old handler's modifiers.
    char _costumeCollectionSource = 0;
    char _cardCollectionSource = 0;
};

/// The player's day and week counts since registration and shortcuts to the store.
class UserUtil {
public:
    UserUtil() = delete;
    /// Whole UTC calendar days from the registration date to today (game clock).
    static int32_t GetDayCount();
    /// Whole weeks between the same two dates.
    static int32_t GetWeekCount();
    static DateTime GetRegistDate();
    static NetPlayerData* GetPlayerData();
};
