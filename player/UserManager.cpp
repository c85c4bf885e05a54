// UserManager: creation, derived values, small setters, new-entry marks, the battle point and UserUtil.
#include "player/UserManager.h"

#include <algorithm>
#include <exception>

#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/loop/Time.h"
#include "engine/text/TextFormat.h"
#include "player/BattlePointUtil.h"
#include "player/PlayerNotices.h"
#include "player/notify/NotificationManager.h"
#include "player/extensions/ExtensionsText.h"

UserManager::UserManager() { RegisterStatsHandler(); }

void UserManager::OnCreate() {
    MonoSingleton<UserManager>::OnCreate();
    // A configuration that cannot be read or written gives no consent: the player is asked.
    bool openTerms = true;
    try {
        openTerms = InitializeConfig();
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "UserManager creation");
    }
    if (!openTerms) return;
    PlayerNotices::Get().OpenTermsPopup();
}

UserManager::~UserManager() = default;

void UserManager::RegisterStatsHandler() {
    PlayerStats.SetOnModifyDelegate([this] { OnChangePlayerStats(); });
}

const NetPlayerData& UserManager::PlayerOrEmpty() const {
    // Before the first snapshot and after a clear there is no player: the values of an empty record stand in.
    static const NetPlayerData kNoPlayer{};
    return PlayerData ? *PlayerData : kNoPlayer;
}

NetPlayerData* UserManager::PlayerToChange(std::string_view what) {
    if (!PlayerData) engine::Log::Warning("player data: no player loaded; " + std::string(what) + " ignored");
    return PlayerData.get();
}

int32_t UserManager::IdleRewardMaxMinutes() const { return PlayerOrEmpty().level / 5 * 60 + 180; }
int32_t UserManager::LimitSkillLevel() const { return std::min(100, PlayerOrEmpty().level / 5 * 5 + 20); }
int32_t UserManager::LimitEquipmentLevel() const { return LimitSkillLevel(); }
int32_t UserManager::LimitQuickBattleCount() const { return std::min(PlayerOrEmpty().level / 5 + 1, 10); }
int64_t UserManager::RedGold() const { return PlayerOrEmpty().red_gold; }
int64_t UserManager::QuorelGold() const { return PlayerOrEmpty().gold; }
int64_t UserManager::LastRecordCount() const { return PlayerOrEmpty().save_count; }
void UserManager::SetLastRecordCount(int64_t value) {
    if (NetPlayerData* p = PlayerToChange("record count")) p->save_count = value;
}
bool UserManager::IsAdSkip() const { return PlayerOrEmpty().advertise_pass == 1; }

int32_t UserManager::BattlePoint() {
    if (_isDirtyBattlePoint) return _battlePoint;
    const auto& ingame = IngameSkillData();
    const NetSkillData* hp = ingame[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::HP)];
    const NetSkillData* mp = ingame[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MP)];
    _battlePoint = BattlePointUtil::CalculateStatBattlePoint(PlayerStats) +
                   BattlePointUtil::CalculateSkillBattlePoint(hp, mp, ActiveSkillData);
    _isDirtyBattlePoint = true;
    return _battlePoint;
}

const std::array<NetSkillData*, static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MAX)>& UserManager::IngameSkillData() {
    if (!_ingameSkillMade) {
        _ingameSkillDatas = {};
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::HP)] = FindSkillData(HP_POTION_SKILL_ID);
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MP)] = FindSkillData(MP_POTION_SKILL_ID);
        _ingameSkillMade = true;
    }
    for (size_t i = 0; i < ACTIVE_SKILL_SLOT_COUNT; ++i)
        _ingameSkillDatas[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::SKILL_0) + i] = ActiveSkillData[i];
    return _ingameSkillDatas;
}

int32_t UserManager::GetLastClearStageIndex() const {
    int32_t best = 0;
    for (const auto& s : StageClearDatas) best = std::max(best, s->attr_idx);
    return best;
}
int32_t UserManager::GetCurrentActiveStageIndex() const { return GetLastClearStageIndex() + 1; }
int32_t UserManager::GetCurrentInfiniteTowerIndex() const { return PlayerOrEmpty().infinite_tower_step + 1; }
bool UserManager::IsJoinGuild() const { return PlayerOrEmpty().guild_id != 0; }

void UserManager::SetBattleInfo(BATTLE_TYPE battleType, int32_t tableId) {
    BattleInfo.BattleType = battleType;
    BattleInfo.TableId = tableId;
}
void UserManager::SetArenaTargetSnapShotData(const NetPlayerSnapshotData& data) { ArenaTargetSnapShotData = data; }
void UserManager::SetRaidInitInfo(int64_t randomSeed, std::vector<NetGamePlayerInfo> playerInfoList) {
    RaidRandomSeed = randomSeed;
    RaidMemberPlayerInfoList = std::move(playerInfoList);
}
void UserManager::SetFreeGacha(const FreeGachaCount& freeGachaCount) {
    if (!FreeGachas) FreeGachas.emplace();
    for (FreeGachaCount& f : *FreeGachas)
        if (f.AttrIdx == freeGachaCount.AttrIdx) {
            f = freeGachaCount;
            return;
        }
    FreeGachas->push_back(freeGachaCount);
}
void UserManager::SetPlayerTownId() {
    const auto* towns = TableManager::Instance().TownTableData();
    if (towns->Infos.empty()) throw TableKeyNotFound(towns->TableName(), "first row");
    PlayerTownId = towns->Infos.front().idx;
}

void UserManager::SetServerTime(DateTime value) {
    ServerTime = value;
    TimeManager& clock = TimeManager::Instance();
    clock.ServerTime = value;
    clock.ServerRealTime = engine::Time::RealtimeSinceStartup();
    clock.StartTimer();
}
void UserManager::SetLastLoginTime(DateTime value) { LastLoginTime = value; }
void UserManager::SetLastUdid(int64_t value) { LastUdid = value; }
void UserManager::SetUserType(int32_t value) { UserType = value; }
void UserManager::SetPid(int64_t value) { Pid = value; }

void UserManager::AddBindedPlatform(int32_t platformType) {
    if (!BindedPlatforms) BindedPlatforms.emplace();
    if (platformType != static_cast<int32_t>(LOGIN_PLATFORM_TYPE::GOOGLEPLAY)) return;
    if (std::find(BindedPlatforms->begin(), BindedPlatforms->end(), LOGIN_PLATFORM_TYPE::GOOGLEPLAY) == BindedPlatforms->end())
        BindedPlatforms->push_back(LOGIN_PLATFORM_TYPE::GOOGLEPLAY);
}
void UserManager::SetBindedPlatforms(const std::vector<int32_t>& platformTypes) {
    if (!BindedPlatforms) BindedPlatforms.emplace();
    BindedPlatforms->clear();
    for (int32_t t : platformTypes)
        if (t == static_cast<int32_t>(LOGIN_PLATFORM_TYPE::GOOGLEPLAY)) BindedPlatforms->push_back(LOGIN_PLATFORM_TYPE::GOOGLEPLAY);
}
bool UserManager::IsBindedPlatformType(LOGIN_PLATFORM_TYPE platformType) const {
    return BindedPlatforms && std::find(BindedPlatforms->begin(), BindedPlatforms->end(), platformType) != BindedPlatforms->end();
}

void UserManager::SetGuildData(int64_t guildId, std::string_view guildName, int32_t guildMark) {
    NetPlayerData* p = PlayerToChange("guild");
    if (!p) return;
    p->guild_id = guildId;
    p->guild_name = std::string(guildName);
    p->guild_mark = guildMark;
}
void UserManager::SetGuildData(const NetGuildData* data) {
    if (data) SetGuildData(data->guild_id, data->name, data->mark);
    else SetGuildData(0, "", 0);
    if (data) GuildHandler->NetMyGuildData = *data;
    else GuildHandler->NetMyGuildData.reset();
}

void UserManager::SetIdleRewardTime(DateTime utcTime) {
    NetPlayerData* p = PlayerToChange("idle reward time");
    if (!p) return;
    p->last_idle_reward_date = utcTime;
    NotificationManager::Instance().AddIdleRewardNotification(utcTime, IdleRewardMaxMinutes());
}

void UserManager::ClearNewBagMark(BAG_TYPE type) {
    const auto i = static_cast<size_t>(type);
    if (i < NetBagList.size()) NetBagList[i].BagDataList.clear();
}
void UserManager::ClearNewBagMark() {
    for (BAG_TYPE t : {BAG_TYPE::ITEM, BAG_TYPE::EQUIPMENT, BAG_TYPE::COSTUME, BAG_TYPE::TOKEN}) ClearNewBagMark(t);
}
void UserManager::RemoveNewBagData(const NetBagData& data) {
    const auto i = static_cast<size_t>(data.type);
    if (i >= NetBagList.size()) return;
    auto& list = NetBagList[i].BagDataList;
    list.erase(std::remove(list.begin(), list.end(), &data), list.end());
}
bool UserManager::IsNewBagData(const NetBagData& data) const {
    const auto i = static_cast<size_t>(data.type);
    if (i >= NetBagList.size()) return false;
    const auto& list = NetBagList[i].BagDataList;
    return std::find(list.begin(), list.end(), &data) != list.end();
}
void UserManager::RemoveMarksOf(BAG_TYPE type) { ClearNewBagMark(type); }

void UserManager::OnChangePlayerStats() { _isDirtyBattlePoint = false; }
void UserManager::OnChangePlayerSkills() { _isDirtyBattlePoint = false; }

void UserManager::OnChangeBattlePoint() {
    const int32_t before = _battlePoint;
    const int32_t now = BattlePoint();
    if (before == 0 || before == now) return;
    const std::string diff = now < before ? Extensions::ToColor(engine::Format("(-{0})", before - now), "red")
                                          : Extensions::ToColor(engine::Format("(+{0})", now - before), "green");
    LastBattlePointToast = engine::Format("전투력 : {0} {1}", now, diff);
    PlayerNotices::Get().SetSimpleMessage(*LastBattlePointToast, 1.5f);
}

void UserManager::ClearPlayerState() {
    EquipDatas = {};
    ActiveSkillData = {};
    _ingameSkillMade = false;
    _ingameSkillDatas = {};
    ClearNewBagMark();
    PlayerData.reset();
    StageClearDatas.clear();
    ItemDatas.clear();
    EquipmentDatas.clear();
    CostumeDatas.clear();
    TokenDatas.clear();
    SkillDatas.clear();
    MasteryDatas.clear();
    QuestDatas.clear();
    BenefitDatas.clear();
    MonsterCardDatas.clear();
    BattlePassDatas.clear();
    PortraitDatas.clear();
    BorderDatas.clear();
    CollectionDatas.clear();
    ItemAssembleDatas.clear();
    PlayHistoryDatas.clear();
    DailyQuestData.reset();
    WeeklyQuestData.reset();
    CostumeHideFlags = {};
    PlayerStats.Clear();
    for (auto& s : PlayerStats.Stats) s.BaseValue = 0;
    RegisterStatsHandler();
    _isDirtyBattlePoint = false;
    _battlePoint = 0;
}

int32_t UserUtil::GetDayCount() {
    const DateTime today = TimeManager::Instance().UTCNow().Date();
    return DateUtil::GetDaysDiff(today, GetRegistDate().Date());
}
int32_t UserUtil::GetWeekCount() {
    const DateTime today = TimeManager::Instance().UTCNow().Date();
    return DateUtil::GetWeeksDiff(today, GetRegistDate().Date());
}
DateTime UserUtil::GetRegistDate() { return UserManager::Instance().PlayerOrEmpty().reg_date; }
NetPlayerData* UserUtil::GetPlayerData() { return UserManager::Instance().PlayerData.get(); }
