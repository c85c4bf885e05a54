// QuestUtil: event walks over the quest tables, claims and their records, flushes, and the quest texts.
#include "player/quest/QuestUtil.h"

#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "data/tables/ItemTables.h"
#include "data/tables/QuestTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerStore.h"
#include "player/store/UserUtil.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestManager.h"
#include "player/record/RecordUtil.h"

namespace {

// Maps a step number to the numbered field of a daily or weekly record; the template serves both
// because their fields share names. A step outside 1 to 10 reads as 0, so a table with an eleventh
// quest needs a new field and a new case here.
template <class Q>
int StepProgress(int step, const Q& q) {
    switch (step) {
// The ## joins the number to the field name: STEP_PROGRESS(3) becomes case 3: return q.progress_3;
#define STEP_PROGRESS(N) case N: return q.progress_##N;
        STEP_PROGRESS(1) STEP_PROGRESS(2) STEP_PROGRESS(3) STEP_PROGRESS(4) STEP_PROGRESS(5)
        STEP_PROGRESS(6) STEP_PROGRESS(7) STEP_PROGRESS(8) STEP_PROGRESS(9) STEP_PROGRESS(10)
#undef STEP_PROGRESS
    default: return 0;
    }
}

// The same mapping for the completion fields. Exactly 1 counts as complete; any other value, or a
// step outside 1 to 10, does not.
template <class Q>
bool StepComplete(int step, const Q& q) {
    switch (step) {
#define STEP_COMPLETE(N) case N: return q.complete_##N == 1;
        STEP_COMPLETE(1) STEP_COMPLETE(2) STEP_COMPLETE(3) STEP_COMPLETE(4) STEP_COMPLETE(5)
        STEP_COMPLETE(6) STEP_COMPLETE(7) STEP_COMPLETE(8) STEP_COMPLETE(9) STEP_COMPLETE(10)
#undef STEP_COMPLETE
    default: return false;
    }
}

// Without player data the count is 0 and UserUtil is not asked.
int DayCount() { return PlayerStore::Current().PlayerData ? UserUtil::GetDayCount() : 0; }
int WeekCount() { return PlayerStore::Current().PlayerData ? UserUtil::GetWeekCount() : 0; }

// Display only: both callers have added the rewards to the store before they queue them here.
void ShowRewardPopup(const std::vector<Reward>& rewards) {
    PlayerNotices::Get().QueueQuestReward(rewards);
}

/// The two event walks shared by the increment and absolute events.
template <class MainFn, class StepFn>
void WalkQuestEvent(QUEST_TYPE type, int param, MainFn&& onMain, StepFn&& onStep) {
    // The callbacks receive the keys of each matching row, and the caller decides whether to add
    // to the progress or set it.
    for (const QuestManager::MainQuestGroup& group : QuestManager::Instance().MainQuestGroups()) {
        for (const auto* row : group.Rows) {
            // This leaves the current group only; the next group is still walked. Within a group,
            // rows behind the first one of another type are not reached, so a group whose first
            // row has another type is skipped at once.
            if (row->type != type) break;
            // The param must match exactly: an event for stage 12 reaches rows with param_1 of 12,
            // and an event with param 0 those with 0.
            if (row->param_1 == param) onMain(row->group_idx, row->sequence);
        }
    }
    for (const auto& row : TableManager::Instance().EventBattlePassStepTableData()->Infos) {
        if (row.quest_type != type) break;
        if (row.param_1 == param) onStep(row.battle_pass_idx, row.step);
    }
}

} // namespace

// Here progress is an increment, while the manager's method of the same name takes the new total:
// with 2 tracked and 1 passed in, it is called with 3. One event can move several quests, weekly
// and daily alike, because each row of that kind is served.
void QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE repeatQuestType, int progress) {
    QuestManager& quests = QuestManager::Instance();
    const TableManager& tables = TableManager::Instance();
    for (const auto& row : tables.WeeklyQuestTableData()->Infos)
        if (row.repeat_quest_type == repeatQuestType && !quests.IsRewardedRepeatQueset(REPEAT_TYPE::Weekly, row.idx))
            quests.UpdateRepeatQuest(REPEAT_TYPE::Weekly, row.idx,
                                     quests.GetRepeatQuestProgress(REPEAT_TYPE::Weekly, row.idx) + progress);
    for (const auto& row : tables.DailyQuestTableData()->Infos)
        if (row.repeat_quest_type == repeatQuestType && !quests.IsRewardedRepeatQueset(REPEAT_TYPE::Daily, row.idx))
            quests.UpdateRepeatQuest(REPEAT_TYPE::Daily, row.idx,
                                     quests.GetRepeatQuestProgress(REPEAT_TYPE::Daily, row.idx) + progress);
}

// The claim runs through AddCompleteDailyQuest or AddCompleteWeeklyQuest first, and the record and
// the points follow only if the id was listed now. The count argument is not examined; it just
// travels into the record.
bool QuestUtil::CompleteRepeatQuest(REPEAT_TYPE type, int count, int step) {
    if (type != REPEAT_TYPE::Daily && type != REPEAT_TYPE::Weekly) return false;
    QuestManager& quests = QuestManager::Instance();
    const TableManager& tables = TableManager::Instance();
    // A completion is counted once, and only once its clear count is reached: a second tap or a stale screen
    // must not earn the points again.
    const bool listed = type == REPEAT_TYPE::Daily ? quests.AddCompleteDailyQuest(step) : quests.AddCompleteWeeklyQuest(step);
    if (!listed) {
        // The gate gives one false for two reasons, so the claimed list is asked again to log the
        // right one.
        engine::Log::Warning(std::string("QuestUtil: repeat quest ") + std::to_string(step) +
                             (quests.IsRewardedRepeatQueset(type, step) ? " is already completed" : " is not cleared yet"));
        return false;
    }
    int point = 0;
    if (type == REPEAT_TYPE::Daily) {
        RecordUtil::SetCompleteDailyQuestRecord(count, step);
        // The row exists at this point, since the gate refuses an id that has no row.
        point = tables.DailyQuestTableData()->FindData(step).point;
    } else {
        RecordUtil::SetCompleteWeeklyQuestRecord(count, step);
        point = tables.WeeklyQuestTableData()->FindData(step).point;
    }
    // Claimed repeat quests feed the common battle pass with the same points that
    // GetCurrentTotalQuestPoint sums for the boxes.
    BattlePassManager::Instance().AddCommonBattlePassPoint(point);
    return true;
}

// Pays one point box. The store and the popup get the same reward list, and a kind other than
// Daily or Weekly leaves before anything is paid.
void QuestUtil::RewardRepeatQuest(REPEAT_TYPE type, int count, int rewardIndx) {
    PlayerStore& store = PlayerStore::Current();
    const TableManager& tables = TableManager::Instance();
    std::vector<Reward> rewards;
    if (type == REPEAT_TYPE::Daily) {
        // Looked up before the stored count changes, so the index has to name an existing reward
        // row.
        rewards = tables.DailyQuestRewardTableData()->FindData(rewardIndx).reward_list;
        // The index of the claimed box is stored as the count, which fits boxes numbered from 1
        // and claimed in order. In the terms of QuestBoard::BoxState, a count of 2 shows boxes 1
        // and 2 as received and makes 3 the next to open.
        if (store.DailyQuestData) store.DailyQuestData->reward_count = rewardIndx;
        RecordUtil::SetRewardDailyQuestRecord(count, rewardIndx);
    } else if (type == REPEAT_TYPE::Weekly) {
        rewards = tables.WeeklyQuestRewardTableData()->FindData(rewardIndx).reward_list;
        if (store.WeeklyQuestData) store.WeeklyQuestData->reward_count = rewardIndx;
        RecordUtil::SetRewardWeeklyQuestRecord(count, rewardIndx);
    } else {
        return;
    }
    // Paid before the popup is queued, so what the player is shown is already in the store.
    store.AddRewards(REWARD_EVENT_TYPE::QUEST_CLEAR, rewards);
    ShowRewardPopup(rewards);
}

// For events that happen one at a time: progress is added to what the matching main quests and
// event pass steps already have.
void QuestUtil::AddQuestProgress(QUEST_TYPE type, int progress, int param) {
    QuestManager& quests = QuestManager::Instance();
    BattlePassManager& passes = BattlePassManager::Instance();
    WalkQuestEvent(
        type, param, [&](int group, int sequence) { quests.AddMainQuestProgress(group, sequence, progress); },
        [&](int pass, int step) { passes.AddEventBattlePassStep(pass, step, progress); });
}

// For values that are totals or levels: the walk is the same as in AddQuestProgress, but the value
// is set instead of added. Loading uses this one, since adding a total again at each load would
// count it twice.
void QuestUtil::UpdateQuestProgress(QUEST_TYPE type, int progress, int param) {
    QuestManager& quests = QuestManager::Instance();
    BattlePassManager& passes = BattlePassManager::Instance();
    WalkQuestEvent(
        type, param, [&](int group, int sequence) { quests.UpdateMainQuestProgress(group, sequence, progress); },
        [&](int pass, int step) { passes.SetEventBattlePassStep(pass, step, progress); });
    // Asks about all passes, not just the steps this event touched, so a step completed earlier
    // raises the badge too.
    if (IsAnyCompletePassStep()) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS, 1);
}

void QuestUtil::RewardMainQuest(int groupIdx, int currentSequence) {
    // The row first: a missing row ends the claim before anything changed.
    const auto& row = TableManager::Instance().MainQuestTableData()->FindData(groupIdx, currentSequence);
    // Moves the group on by one from wherever it stands, so currentSequence has to be the group's
    // current sequence. If rows 1 to 3 exist and 3 is claimed, the group moves to 4 and is no
    // longer offered.
    QuestManager::Instance().AddQuestSequence(groupIdx);
    PlayerStore::Current().AddRewards(REWARD_EVENT_TYPE::QUEST_CLEAR, row.reward_list);
    ShowRewardPopup(row.reward_list);
    // Reports the sequence that was claimed, not the one the group has just moved to.
    RecordUtil::SetRewardMainQuestRecord(groupIdx, currentSequence);
}

// Brings the stored main quests up to the tracked progress. Only quests offered by
// GetMainQuestList are written; progress gathered for later sequences stays in memory until their
// turn.
void QuestUtil::SendMainQuestProgressRecord() {
    QuestManager& quests = QuestManager::Instance();
    PlayerStore& store = PlayerStore::Current();
    std::vector<std::pair<int, int>> available;
    quests.GetMainQuestList(available);
    for (const auto& [group, sequence] : available) {
        NetQuestData* stored = store.FindNetQuestData(group, sequence);
        // The first flush of a newly offered quest creates its stored entry, then looks it up
        // again; if there is still none, the quest is passed over and the rest go on.
        if (!stored) {
            store.AddQuestData(group, sequence);
            stored = store.FindNetQuestData(group, sequence);
            if (!stored) continue;
        }
        const int tracked = quests.GetMainQuestProcess(group, sequence);
        // Writes upward only: 3 stored and 5 tracked stores and reports 5, and a second flush
        // finds 5 and 5 and sends nothing.
        if (stored->progress < tracked) {
            stored->progress = tracked;
            RecordUtil::SetUpdateMainQuestRecord(group, sequence, tracked);
        }
    }
}

// Flushes what UpdateRepeatQuest held back, such as a daily STAGE_TRY at 3 of 5. Quests whose
// stored value is level with the tracked one are skipped, so repeated calls add no records.
// Without a stored record of that kind nothing happens.
void QuestUtil::SendRepeatQuestProgressRecord(REPEAT_TYPE type) {
    QuestManager& quests = QuestManager::Instance();
    PlayerStore& store = PlayerStore::Current();
    const TableManager& tables = TableManager::Instance();
    if (type == REPEAT_TYPE::Weekly && store.WeeklyQuestData) {
        // Read once before the loop, so all records of one flush carry the same week.
        const int week = WeekCount();
        for (const auto& row : tables.WeeklyQuestTableData()->Infos) {
            const auto step = static_cast<WEEKLY_QUEST_STEP_TYPE>(row.idx);
            const int tracked = quests.GetRepeatQuestProgress(type, row.idx);
            if (GetNetWeeklyQuestProcess(step, *store.WeeklyQuestData) < tracked) {
                // The store is changed along with the record; otherwise the next flush would see
                // the old value and report the same progress again.
                store.SetWeeklyQuestData(step, tracked, tracked >= row.clear_count);
                RecordUtil::SetUpdateWeeklyQuestRecord(week, row.idx, tracked);
            }
        }
    } else if (type == REPEAT_TYPE::Daily && store.DailyQuestData) {
        const int day = DayCount();
        for (const auto& row : tables.DailyQuestTableData()->Infos) {
            const auto step = static_cast<DAILY_QUEST_STEP_TYPE>(row.idx);
            const int tracked = quests.GetRepeatQuestProgress(type, row.idx);
            if (GetNetDailyQuestProcess(step, *store.DailyQuestData) < tracked) {
                store.SetDailyQuestData(step, tracked, tracked >= row.clear_count);
                RecordUtil::SetUpdateDailyQuestRecord(day, row.idx, tracked);
            }
        }
    }
}

// Writes a single quest without comparing it to the store, unlike SendRepeatQuestProgressRecord:
// UpdateRepeatQuest has already found that the value differs and has to be written.
void QuestUtil::SendRepeatQuestProgressRecrod(REPEAT_TYPE repeatType, int step, int progress) {
    PlayerStore& store = PlayerStore::Current();
    const TableManager& tables = TableManager::Instance();
    if (repeatType == REPEAT_TYPE::Daily) {
        const auto& row = tables.DailyQuestTableData()->FindData(step);
        const int day = DayCount();
        // The last argument tells the store whether the clear count is reached: 4 of 5 passes
        // false, 5 of 5 passes true.
        store.SetDailyQuestData(static_cast<DAILY_QUEST_STEP_TYPE>(step), progress, progress >= row.clear_count);
        RecordUtil::SetUpdateDailyQuestRecord(day, step, progress);
    } else if (repeatType == REPEAT_TYPE::Weekly) {
        const auto& row = tables.WeeklyQuestTableData()->FindData(step);
        const int week = WeekCount();
        // As in the daily branch, the store is updated before the record goes out, so both hold
        // the same progress.
        store.SetWeeklyQuestData(static_cast<WEEKLY_QUEST_STEP_TYPE>(step), progress, progress >= row.clear_count);
        RecordUtil::SetUpdateWeeklyQuestRecord(week, step, progress);
    }
}

// The enum's numeric value is the field number. Callers cast a table idx to it, so the idx of a
// daily row has to match its numbered field in the record.
int QuestUtil::GetNetDailyQuestProcess(DAILY_QUEST_STEP_TYPE step, const NetDailyQuestData& data) {
    return StepProgress(static_cast<int>(step), data);
}
int QuestUtil::GetNetWeeklyQuestProcess(WEEKLY_QUEST_STEP_TYPE step, const NetWeeklyQuestData& data) {
    return StepProgress(static_cast<int>(step), data);
}
bool QuestUtil::IsNetDailyQuestComplete(DAILY_QUEST_STEP_TYPE step, const NetDailyQuestData& data) {
    return StepComplete(static_cast<int>(step), data);
}
bool QuestUtil::IsNetWeeklyQuestComplete(WEEKLY_QUEST_STEP_TYPE step, const NetWeeklyQuestData& data) {
    return StepComplete(static_cast<int>(step), data);
}

int QuestUtil::GetCurrentPoint(REPEAT_TYPE type) { return QuestManager::Instance().GetCurrentTotalQuestPoint(type); }

void QuestUtil::SetQuickMove(REPEAT_QUEST_TYPE repeatQuestType) {
    // Values outside 0 to 12 are dropped before they reach the notices. A new kind with a higher
    // value has no quick move until this bound is raised.
    if (static_cast<int>(repeatQuestType) < 0 || static_cast<int>(repeatQuestType) > 12) return;
    PlayerNotices::Get().QuickMove(repeatQuestType);
}

// The target value fills {0}: an ARENA_TRY with a target of 3 asks for three tries. A kind without
// a text gives an empty string.
std::string QuestUtil::GetRepeatQuestTypeText(REPEAT_QUEST_TYPE questType, int targetValue) {
    const char* text = nullptr;
    switch (questType) {
    case REPEAT_QUEST_TYPE::STAGE_TRY: text = "스테이지 {0} 번 도전."; break;
    case REPEAT_QUEST_TYPE::ARENA_TRY: text = "아레나 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::INFINITY_TOWER_TRY: text = "무한의 탑 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::GIVE_FRIEND_POINT: text = "친구랑 {0} 번 우정 나누기."; break;
    case REPEAT_QUEST_TYPE::GUILD_RAID_TRY: text = "길드 레이드 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::ENCHANT_EQUIPMENT: text = "장비 강화 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::SKILL_LEVEL_UP: text = "스킬 강화 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::EQUIPMENT_ENHACNE: text = "장비 강화 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::GACHA_TRY: text = "뽑기 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::QUICK_BATTLE_TRY: text = "빠른 사냥 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::SHOP_BUY: text = "잡화점 구매 {0} 번 시도."; break;
    case REPEAT_QUEST_TYPE::IDLE_REWARD: text = "방치 보상 {0} 번 받기."; break;
    case REPEAT_QUEST_TYPE::EQUIPMENT_MIX: text = "장비 합성 {0} 번 시도."; break;
    // Returns before the Format call below, which would otherwise receive a null text.
    default: return {};
    }
    return engine::Format(text, targetValue);
}

// No value means there is no text for this quest, which a caller can tell apart from an empty
// string. The meaning of param1 depends on the type: a stage id for STAGE_CLEAR, an item id for
// ITEM_HAVE, and unused for the rest.
std::optional<std::string> QuestUtil::GetQuestTypeText(QUEST_TYPE type, int targetValue, int param1, int param2) {
    (void)param2;
    const TableManager& tables = TableManager::Instance();
    switch (type) {
    case QUEST_TYPE::IDLE_GOLD: return engine::Format("방치 보상 골드 {0} 를 획득.", targetValue);
    case QUEST_TYPE::STAGE_CLEAR: {
        const auto* stage = tables.StageTableData()->TryFindData(param1);
        // An unknown stage gives an empty name, so the sentence is still built instead of failing.
        const std::string name = stage ? stage->name : std::string();
        // A single clear is worded without a number; with a target of 3 the count follows the
        // stage name.
        if (targetValue == 1) return engine::Format("{0} 클리어.", name);
        return engine::Format("{0} {1} 번 클리어.", name, targetValue);
    }
    case QUEST_TYPE::PLAYER_LEVEL: return engine::Format("계정 레벨 {0} 를 달성.", targetValue);
    case QUEST_TYPE::BIND_ACCOUNT: return std::string("계정을 연동하세요");
    case QUEST_TYPE::EQUIP_ENHANCE_TRY: return engine::Format("장비 강화 {0} 번 시도.", targetValue);
    case QUEST_TYPE::EQUIP_ENHANCE_LEVEL: return engine::Format("장비 강화 Lv.{0}를 달성.", targetValue);
    case QUEST_TYPE::ARENA_TRY: return engine::Format("아레나 {0}번 시도.", targetValue);
    case QUEST_TYPE::SKILL_ENHANCE_LEVEL: return engine::Format("스킬 LV.{0} 이상 올리기.", targetValue);
    case QUEST_TYPE::MIX_EQUIP_TRY: return engine::Format("장비 합성 {0} 번  시도.", targetValue);
    case QUEST_TYPE::GACHA_TRY: return engine::Format("뽑기 {0} 번 하기.", targetValue);
    case QUEST_TYPE::FRIEND_GREET_TRY: return engine::Format("친구 포인트 {0} 번 나누기.", targetValue);
    case QUEST_TYPE::GUILD_RAID_TRY: return engine::Format("길드 레이드 {0} 번 시도.", targetValue);
    case QUEST_TYPE::ITEM_HAVE: {
        const auto* item = tables.ItemTableData()->TryFindData(param1);
        if (!item) return std::nullopt;
        const int kind = static_cast<int>(item->item_type);
        // Item types outside 1 to 4 have no wording, so they give no text, just like an unknown
        // item.
        if (kind < 1 || kind > 4) return std::nullopt;
        return engine::Format(" {0} 이상 획득.", targetValue);
    }
    case QUEST_TYPE::EQUIP_UPGRADE_TRY: return engine::Format("진화 {0} 번 하기.", targetValue);
    case QUEST_TYPE::MASTERY_ENHANCE_LEVEL: return engine::Format("장비 숙련도 LV.{0} 이상 레벨업.", targetValue);
    default: return std::nullopt;
    }
}

// ---- Battle passes ----

int QuestUtil::FindProcessPassStep(int passId) { return BattlePassManager::Instance().FindProcessPassStep(passId); }

bool QuestUtil::IsHasCompleteStep(int battlePassIdx) { return BattlePassManager::Instance().IsHasCompleteStep(battlePassIdx); }

bool QuestUtil::IsAnyCompletePassStep() { return BattlePassManager::Instance().IsAnyCompletePassStep(); }

int QuestUtil::GetCommonBattlePassPoint(int tableId) {
    return BattlePassManager::Instance().GetCommonBattlePassPoint(tableId);
}

int QuestUtil::GetEventBattlePassProgress(int tableId, int step) {
    return BattlePassManager::Instance().GetEventBattlePassProgress(tableId, step);
}

// Takes the steps up to which each track is claimed. The stored entry can only rise, so a caller
// that claims one track passes the other one's present step and leaves it unchanged.
void QuestUtil::UpdateBattlePass(int tableId, int freeRewardStep, int paidRewardStep) {
    NetBattlePassData* entry = PlayerStore::Current().FindBattlePass(tableId);
    if (!entry) {
        engine::Log::Error("QuestUtil: no stored entry for battle pass " + std::to_string(tableId));
        return;
    }
    BattlePassManager& passes = BattlePassManager::Instance();
    // Remembered before the entry is overwritten, because the records at the end depend on which
    // track moved. With free 2 and paid 1 stored, a claim of (3, 3) raises both, (3, 1) the free
    // track and (2, 2) the paid track.
    const bool freeRaised = freeRewardStep > entry->free_rewarded_step;
    if (freeRaised) entry->free_rewarded_step = freeRewardStep;
    const bool paidRaised = paidRewardStep > entry->pay_rewarded_step;
    if (paidRaised) entry->pay_rewarded_step = paidRewardStep;
    // The manager holds the current points; they are copied to the stored entry along with the
    // claim.
    entry->point = passes.GetCommonBattlePassPoint(tableId);
    // Passes the stored steps rather than the arguments, so a lower argument cannot set the
    // manager back.
    passes.UpdateBattlePassProgress(tableId, entry->free_rewarded_step, entry->pay_rewarded_step);
    // One record per track the claim raised, free first, so the server pays both tracks of a double claim.
    if (freeRaised || !paidRaised) RecordUtil::SetRewardBattlePass(tableId, freeRewardStep, false);
    // The last argument tells the tracks apart, true for paid. If neither track was raised, the
    // line above still sends one free record and this one sends none.
    if (paidRaised) RecordUtil::SetRewardBattlePass(tableId, paidRewardStep, true);
}

// Whatever cannot be determined counts as expired: a missing row, an unreadable end date, absent
// player data or an unknown pass type.
bool QuestUtil::IsPassExpired(int passIndex) {
    switch (BattlePassManager::Instance().GetBattlePassType(passIndex)) {
    case BATTLE_PASS_TYPE::EVENT: {
        const auto* row = TableUtil::FindEventBattlePassTableData(passIndex);
        if (!row) return true;
        const auto end = BattlePassManager::ParseTableDateUtc(row->end_date);
        if (!end) return true;
        // The remaining time is cut to whole seconds, so the pass ends when less than one full
        // second is left: 0.9 seconds gives 0 and counts as expired.
        return (*end - TimeManager::Instance().UTCNow()).Ticks() / TimeSpan::TicksPerSecond <= 0;
    }
    case BATTLE_PASS_TYPE::COMMON: {
        const auto* row = TableUtil::FindCommonBattlePassTableData(passIndex);
        // The week count is read from the player's data, so that data has to be there before the
        // call below.
        if (!row || !PlayerStore::Current().PlayerData) return true;
        // The start week is inside the range and the end week is not: with a start of 3 and an end
        // of 6, weeks 3, 4 and 5 are open, while week 2 and week 6 count as expired.
        const int week = UserUtil::GetWeekCount();
        // The last week still collects points (it runs) while its claims already count as expired.
        return week < row->start_week_count || week >= row->end_week_count;
    }
    default: return true;
    }
}
