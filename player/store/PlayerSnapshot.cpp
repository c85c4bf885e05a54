// PlayerSnapshot: the record's values, the snapshot setters, the repeat quest records, the lookups, the entries the
// client makes itself and the changed player properties of replies.
#include "player/store/PlayerSnapshot.h"

#include <algorithm>
#include <charconv>

#include "core/time/TimeManager.h"
#include "engine/base/Log.h"
#include "player/notices/PlayerNotices.h"
#include "player/notify/NotificationManager.h"
#include "player/store/PlayerLoadout.h"
#include "player/store/PlayerStatSheet.h"
#include "player/store/UserUtil.h"

namespace {


// Accepts only text that is a whole number from first to last character: "120" parses, while "",
// "12a", " 12" and a value too large for T fail. On "12a" `out` has already received 12 when false
// is returned, so callers pass a temporary and not the field itself.
template <class T>
bool ParseDecimal(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Works for the daily and the weekly record alike, since both name their fields progress_1 to
// progress_10 and complete_1 to complete_10; ZERO_STEP pastes the number onto the names. Fields
// outside the steps and the reward count keep their values.
template <class Q>
void ZeroSteps(Q& q) {
    q.reward_count = 0;
#define ZERO_STEP(N) q.progress_##N = 0; q.complete_##N = 0;
    ZERO_STEP(1) ZERO_STEP(2) ZERO_STEP(3) ZERO_STEP(4) ZERO_STEP(5)
    ZERO_STEP(6) ZERO_STEP(7) ZERO_STEP(8) ZERO_STEP(9) ZERO_STEP(10)
#undef ZERO_STEP
}

// Replaces the step's progress, it does not add to it, and stores completion as 1 or 0. Step 3
// with progress 5 and true gives progress_3 = 5 and complete_3 = 1. A step outside 1 to 10 changes
// nothing, and reward_count is left to others.
template <class Q>
void SetStep(Q& q, int32_t step, int32_t progress, bool isComplete) {
    const int32_t c = isComplete ? 1 : 0;
    switch (step) {
#define SET_STEP(N) case N: q.progress_##N = progress; q.complete_##N = c; break;
        SET_STEP(1) SET_STEP(2) SET_STEP(3) SET_STEP(4) SET_STEP(5)
        SET_STEP(6) SET_STEP(7) SET_STEP(8) SET_STEP(9) SET_STEP(10)
#undef SET_STEP
    default: break;
    }
}

} // namespace

// Only binds the references. In PlayerStore this base is constructed before the stat sheet and the
// loadout, so neither may be called from here.
PlayerSnapshot::PlayerSnapshot(PlayerLoadout& loadout, PlayerStatSheet& sheet) : _loadout(loadout), _sheet(sheet) {}

const NetPlayerData& PlayerSnapshot::PlayerOrEmpty() const {
    // Before the first snapshot and after a clear there is no player: the values of an empty record stand in.
    static const NetPlayerData kNoPlayer{};
    // The reference is good only until SetPlayerData or ClearSnapshot replaces the record; don't
    // keep it across a snapshot.
    return PlayerData ? *PlayerData : kNoPlayer;
}

// Callers must test the result for null before writing. The warning makes a change that arrives
// without a player visible in the log instead of losing it silently.
NetPlayerData* PlayerSnapshot::PlayerToChange(std::string_view what) {
    if (!PlayerData) engine::Log::Warning("player data: no player loaded; " + std::string(what) + " ignored");
    return PlayerData.get();
}

// The integer division comes first, so the value moves in steps of five levels: level 23 gives 23
// / 5 = 4, then 4 * 60 + 180 = 420 minutes, the same as level 20.
int32_t PlayerSnapshot::IdleRewardMaxMinutes() const { return PlayerOrEmpty().level / 5 * 60 + 180; }
// Level 23 gives 4 * 5 + 20 = 40; the cap of 100 is reached at level 80.
int32_t PlayerSnapshot::LimitSkillLevel() const { return std::min(100, PlayerOrEmpty().level / 5 * 5 + 20); }
int32_t PlayerSnapshot::LimitEquipmentLevel() const { return LimitSkillLevel(); }
// Level 23 gives 4 + 1 = 5; the cap of 10 is reached at level 45.
int32_t PlayerSnapshot::LimitQuickBattleCount() const { return std::min(PlayerOrEmpty().level / 5 + 1, 10); }
bool PlayerSnapshot::IsAdSkip() const { return PlayerOrEmpty().advertise_pass == 1; }

// The list is ordered by clear time, not by stage, so a replayed early stage can be its last
// entry; the whole list is scanned for the highest index. With no clears the result is 0, which
// makes stage 1 the active one.
int32_t PlayerSnapshot::GetLastClearStageIndex() const {
    int32_t best = 0;
    for (const auto& s : StageClearDatas) best = std::max(best, s->attr_idx);
    return best;
}
int32_t PlayerSnapshot::GetCurrentActiveStageIndex() const { return GetLastClearStageIndex() + 1; }
int32_t PlayerSnapshot::GetCurrentInfiniteTowerIndex() const { return PlayerOrEmpty().infinite_tower_step + 1; }
bool PlayerSnapshot::IsJoinGuild() const { return PlayerOrEmpty().guild_id != 0; }

void PlayerSnapshot::SetIdleRewardTime(DateTime utcTime) {
    NetPlayerData* p = PlayerToChange("idle reward time");
    if (!p) return;
    p->last_idle_reward_date = utcTime;
    // The notification takes the limit from the current level. Without a player the early return
    // above means none is scheduled.
    NotificationManager::Instance().AddIdleRewardNotification(utcTime, IdleRewardMaxMinutes());
}

// Pairs apply in list order, so a later pair of the same type wins. Without a player each pair
// logs its own warning.
void PlayerSnapshot::UpdatePlayerProperties(const std::vector<NetIntStringPairInfo>& list) {
    for (const NetIntStringPairInfo& pair : list) UpdatePlayerProperty(static_cast<PLAYER_PROPERTY_TYPE>(pair.first), pair.second);
}

void PlayerSnapshot::UpdatePlayerProperty(PLAYER_PROPERTY_TYPE type, std::string_view data) {
    NetPlayerData* player = PlayerToChange("property " + std::to_string(static_cast<int32_t>(type)));
    if (!player) return;
    NetPlayerData& p = *player;
    // Parses into a temporary of the field's own type, so the range check fits that field and a
    // failed parse leaves its old value in place.
    const auto set = [&](auto& field) {
        std::remove_reference_t<decltype(field)> v{};
        if (!ParseDecimal(data, v)) {
            // One bad value from the server costs only its own property; the others of the reply still apply.
            engine::Log::Error("player property " + std::to_string(static_cast<int32_t>(type)) + " is not a number: \"" +
                               std::string(data.substr(0, 32)) + "\"");
            return;
        }
        field = v;
    };
    // The notices carry no value, so each is sent after the record is written, when listeners can
    // read the new one from it.
    PlayerNotices& notices = PlayerNotices::Get();
    switch (type) {
    case PLAYER_PROPERTY_TYPE::name:
        p.name = std::string(data);
        notices.UpdateNickname();
        break;
    case PLAYER_PROPERTY_TYPE::guild_name: p.guild_name = std::string(data); break;
    case PLAYER_PROPERTY_TYPE::guild_id: set(p.guild_id); break;
    case PLAYER_PROPERTY_TYPE::guild_mark: set(p.guild_mark); break;
    case PLAYER_PROPERTY_TYPE::level:
        set(p.level);
        notices.UpdateLevel();
        break;
    case PLAYER_PROPERTY_TYPE::diamond:
        set(p.diamond);
        notices.UpdateDiamond();
        break;
    case PLAYER_PROPERTY_TYPE::gold:
        set(p.gold);
        notices.UpdateQuorelGold();
        break;
    case PLAYER_PROPERTY_TYPE::red_gold:
        set(p.red_gold);
        notices.UpdateRedGold();
        break;
    case PLAYER_PROPERTY_TYPE::exp:
        set(p.exp);
        notices.UpdateExp();
        break;
    case PLAYER_PROPERTY_TYPE::stat_point: set(p.stat_point); break;
    case PLAYER_PROPERTY_TYPE::skill_point:
        set(p.skill_point);
        notices.UpdateSkillPoint();
        break;
    // Types without a case here are ignored without a log entry.
    default: break;
    }
}

// Allocates a new record, so pointers and references to the former one dangle afterwards.
void PlayerSnapshot::SetPlayerData(const NetPlayerData& value) { PlayerData = std::make_unique<NetPlayerData>(value); }

void PlayerSnapshot::SetStageClearData(std::vector<NetStageClearData> value) {
    // The stable sort keeps clears with equal time stamps in the order they arrived.
    std::stable_sort(value.begin(), value.end(),
                     [](const NetStageClearData& a, const NetStageClearData& b) { return a.time_stamp < b.time_stamp; });
    StageClearDatas = OwnEach(std::move(value));
}
void PlayerSnapshot::SetSkillData(std::vector<NetSkillData> value) {
    // The slots point into the replaced list: they go with it.
    _loadout.ClearSkillSlots();
    // Modifiers are keyed by the entry's address, so they must go while the old entries still
    // exist; after the assignment below the keys could no longer be found. Stats of the new skills
    // are not added here.
    for (const auto& s : SkillDatas) _sheet.PlayerStats.RemoveStats(s.get());
    SkillDatas = OwnEach(std::move(value));
    // Called directly so the battle point goes stale even when the old list was empty and no
    // modifier was removed.
    _sheet.OnChangePlayerSkills();
}
void PlayerSnapshot::SetMasteryData(std::vector<NetMasteryData> value) {
    // Same order as for skills: remove by address first, then replace the list.
    for (const auto& m : MasteryDatas) _sheet.PlayerStats.RemoveStats(m.get());
    MasteryDatas = OwnEach(std::move(value));
}
void PlayerSnapshot::SetMonsterCardData(std::vector<NetMonsterCardData> value) { MonsterCardDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetQuestData(std::vector<NetQuestData> value) { QuestDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetDailyQuestData(const NetDailyQuestData& value) {
    DailyQuestData = std::make_unique<NetDailyQuestData>(value);
}
void PlayerSnapshot::SetWeeklyQuestData(const NetWeeklyQuestData& value) {
    WeeklyQuestData = std::make_unique<NetWeeklyQuestData>(value);
}
void PlayerSnapshot::SetBenefitData(std::vector<NetBenefitData> value) { BenefitDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetBattlePassData(std::vector<NetBattlePassData> value) { BattlePassDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetCollectionData(std::vector<NetCollectionData> value) { CollectionDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetBorderData(std::vector<NetBorderData> value) { BorderDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetPortraitData(std::vector<NetPortraitData> value) { PortraitDatas = OwnEach(std::move(value)); }
void PlayerSnapshot::SetItemAssembleData(std::vector<NetItemAssembleData> value) {
    ItemAssembleDatas = OwnEach(std::move(value));
}
void PlayerSnapshot::SetPlayHistoryData(std::vector<NetPlayHistoryData> value) {
    PlayHistoryDatas = OwnEach(std::move(value));
}

// An existing record is reset in place, so pointers to it stay valid. The day count is derived
// from the player's registration date, so the player record must be set first.
void PlayerSnapshot::ResetDailyQuest() {
    if (!DailyQuestData) DailyQuestData = std::make_unique<NetDailyQuestData>();
    DailyQuestData->day_count = UserUtil::DaysSince(PlayerOrEmpty().reg_date);
    ZeroSteps(*DailyQuestData);
}
void PlayerSnapshot::ResetWeeklyQueset() {
    if (!WeeklyQuestData) WeeklyQuestData = std::make_unique<NetWeeklyQuestData>();
    WeeklyQuestData->week_count = UserUtil::WeeksSince(PlayerOrEmpty().reg_date);
    ZeroSteps(*WeeklyQuestData);
}
// Without a daily record the step is dropped; it does not create one.
void PlayerSnapshot::SetDailyQuestData(DAILY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete) {
    if (DailyQuestData) SetStep(*DailyQuestData, static_cast<int32_t>(step), progress, isComplete);
}
void PlayerSnapshot::SetWeeklyQuestData(WEEKLY_QUEST_STEP_TYPE step, int32_t progress, bool isComplete) {
    if (WeeklyQuestData) SetStep(*WeeklyQuestData, static_cast<int32_t>(step), progress, isComplete);
}

// Like the other pointer lookups, returns null when nothing matches. The entry stays owned by the
// list and may be changed through the pointer, until the list is replaced or cleared.
NetCollectionData* PlayerSnapshot::FindCollectionData(int32_t attrId) const {
    return FirstOf(CollectionDatas, [&](const NetCollectionData& d) { return d.attr_idx == attrId; });
}
NetMonsterCardData* PlayerSnapshot::FindMonsterCardData(int32_t attrId) const {
    return FirstOf(MonsterCardDatas, [&](const NetMonsterCardData& d) { return d.attr_idx == attrId; });
}
NetQuestData* PlayerSnapshot::FindNetQuestData(int32_t groupId, int32_t sequence) const {
    return FirstOf(QuestDatas, [&](const NetQuestData& d) { return d.attr_group_idx == groupId && d.sequence == sequence; });
}
NetSkillData* PlayerSnapshot::FindSkillData(int64_t skillAttrId) const {
    return FirstOf(SkillDatas, [&](const NetSkillData& d) { return d.attr_idx == skillAttrId; });
}
// A mastery not in the list reads as level 0, while AddMastery starts at 1.
int32_t PlayerSnapshot::FindMasteryLevel(int32_t idx) const {
    const NetMasteryData* m = FirstOf(MasteryDatas, [&](const NetMasteryData& d) { return d.attr_idx == idx; });
    return m ? m->level : 0;
}
NetBattlePassData* PlayerSnapshot::FindBattlePass(int32_t tableId) const {
    return FirstOf(BattlePassDatas, [&](const NetBattlePassData& d) { return d.attr_idx == tableId; });
}
// A pass the player doesn't have counts as unpaid.
bool PlayerSnapshot::FindBattlePassStepPaid(int32_t tableId) const {
    const NetBattlePassData* p = FindBattlePass(tableId);
    return p && p->paid == 1;
}
int32_t PlayerSnapshot::FindBattlePassPoint(int32_t tableId) const {
    const NetBattlePassData* p = FindBattlePass(tableId);
    return p ? p->point : 0;
}

// Builds a detached value; nothing enters SkillDatas until AddSkill does it. The pid is 0 while no
// player is loaded.
NetSkillData PlayerSnapshot::CreateSkillData(int32_t id, int32_t level) const {
    NetSkillData s;
    s.attr_idx = id;
    s.level = level;
    s.pid = PlayerData ? PlayerData->pid : 0;
    return s;
}

// Appends without looking for an existing entry, so the caller checks with FindSkillData first if
// duplicates matter. It touches neither the sheet nor the slots.
void PlayerSnapshot::AddSkill(int32_t id) { SkillDatas.push_back(std::make_unique<NetSkillData>(CreateSkillData(id, 1))); }

void PlayerSnapshot::AddMastery(int32_t attrIdx) {
    auto m = std::make_unique<NetMasteryData>();
    m->attr_idx = attrIdx;
    m->level = 1;
    m->pid = PlayerData ? PlayerData->pid : 0;
    MasteryDatas.push_back(std::move(m));
}

// The end is counted from the current UTC time: 30 minutes added at 10:00 expire at 10:30. A
// running benefit with the same idx is not extended; a second entry is appended.
void PlayerSnapshot::AddBenefit(int32_t idx, int32_t minute) {
    auto b = std::make_unique<NetBenefitData>();
    b->attr_idx = idx;
    b->start_date = TimeManager::Instance().UTCNow();
    b->expire_date = b->start_date + TimeSpan(0, minute, 0);
    BenefitDatas.push_back(std::move(b));
}

void PlayerSnapshot::AddQuestData(int32_t groupId, int32_t sequence) {
    auto q = std::make_unique<NetQuestData>();
    q->attr_group_idx = groupId;
    q->sequence = sequence;
    QuestDatas.push_back(std::move(q));
}

void PlayerSnapshot::AddBattlePassData(int32_t passId) {
    auto p = std::make_unique<NetBattlePassData>();
    p->attr_idx = passId;
    p->pid = PlayerData ? PlayerData->pid : 0;
    BattlePassDatas.push_back(std::move(p));
}

// Frees every entry, so no pointer from the lookups may be used afterwards. Values of the record
// then come from the empty one in PlayerOrEmpty.
void PlayerSnapshot::ClearSnapshot() {
    PlayerData.reset();
    StageClearDatas.clear();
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
}
