// QuestManager: progress maps, the stored-record writes of repeat quests, main quest chains and the reset alarms.
#include "player/quest/QuestManager.h"

#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "data/extensions/Extensions.h"
#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "records/NetBagData.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerStore.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/quest/QuestUtil.h"
#include "player/record/RecordUtil.h"

namespace {

// The progress held in the player store, which may lag behind the tracked map. Whatever is not
// Daily reads the weekly record, so UpdateRepeatQuest calls this only after FindRepeatRow has
// accepted the kind. Without a stored record the answer is 0.
int StoredProgress(REPEAT_TYPE type, int tableId) {
    PlayerStore& store = PlayerStore::Current();
    if (type == REPEAT_TYPE::Daily)
        return store.DailyQuestData ? QuestUtil::GetNetDailyQuestProcess(static_cast<DAILY_QUEST_STEP_TYPE>(tableId),
                                                                         *store.DailyQuestData)
                                    : 0;
    return store.WeeklyQuestData ? QuestUtil::GetNetWeeklyQuestProcess(static_cast<WEEKLY_QUEST_STEP_TYPE>(tableId),
                                                                       *store.WeeklyQuestData)
                                 : 0;
}

// The columns shared by the daily and weekly tables, copied out so that the rules below need no
// second version per kind.
struct RepeatRow {
    int idx = 0;
    REPEAT_QUEST_TYPE type = REPEAT_QUEST_TYPE::NAX;
    int clearCount = 0;
    int point = 0;
};

// Empty for a kind other than Daily or Weekly as well as for an unknown id, so callers check one
// result for both cases.
std::optional<RepeatRow> FindRepeatRow(REPEAT_TYPE type, int tableId) {
    const TableManager& tables = TableManager::Instance();
    if (type == REPEAT_TYPE::Daily) {
        if (const auto* row = tables.DailyQuestTableData()->TryFindData(tableId))
            return RepeatRow{row->idx, row->repeat_quest_type, row->clear_count, row->point};
    } else if (type == REPEAT_TYPE::Weekly) {
        if (const auto* row = tables.WeeklyQuestTableData()->TryFindData(tableId))
            return RepeatRow{row->idx, row->repeat_quest_type, row->clear_count, row->point};
    }
    return std::nullopt;
}

// Integer division drops the fraction toward zero: 0.9 seconds left gives 0, 1.5 seconds gives 1.
// OnValueChange compares the result with 0.
int64_t WholeSeconds(TimeSpan span) { return span.Ticks() / TimeSpan::TicksPerSecond; }

// Cuts the time of day and marks the result as UTC, so the reset instants are built and compared
// on one clock.
DateTime UtcMidnight(DateTime t) { return DateTime(t.Date().Ticks(), DateTimeKind::Utc); }

} // namespace

void QuestManager::OnCreate() { Initialize(); }

void QuestManager::OnDestroy() {
    // Before the base teardown, so that no alarm keeps this object as an observer once it is gone.
    DropTimers();
    MonoSingleton<QuestManager>::OnDestroy();
}

void QuestManager::Initialize() {
    const TableManager& tables = TableManager::Instance();
    // A second run rebuilds the maps rather than failing on keys that are already there.
    _repeatQuestProgress.clear();
    // The claimed lists go together with the progress they were earned with; the stored state has
    // to be loaded again after this.
    _rewardedRepeatQuestTableIds.clear();
    for (const auto& row : tables.DailyQuestTableData()->Infos) _repeatQuestProgress[REPEAT_TYPE::Daily][row.idx] = 0;
    for (const auto& row : tables.WeeklyQuestTableData()->Infos) _repeatQuestProgress[REPEAT_TYPE::Weekly][row.idx] = 0;
    // Indexing creates the key even when a table has no rows, so ProgressOf and CompletedOf find
    // an entry for both kinds from here on.
    _repeatQuestProgress[REPEAT_TYPE::Daily];
    _repeatQuestProgress[REPEAT_TYPE::Weekly];
    _rewardedRepeatQuestTableIds[REPEAT_TYPE::Daily];
    _rewardedRepeatQuestTableIds[REPEAT_TYPE::Weekly];

    _mainQuestGroups.clear();
    for (const auto& row : tables.MainQuestTableData()->Infos) {
        // A linear search instead of a map keeps the groups in the order in which the table first
        // names them.
        auto it = std::find_if(_mainQuestGroups.begin(), _mainQuestGroups.end(),
                               [&](const MainQuestGroup& g) { return g.GroupId == row.group_idx; });
        if (it == _mainQuestGroups.end()) it = _mainQuestGroups.insert(_mainQuestGroups.end(), {row.group_idx, {}});
        // Rows are kept as pointers into the table's own storage, not as copies. They hold as long
        // as that storage stays in place; after a table reload this method has to run again.
        it->Rows.push_back(&row);
    }

    // One reading of the clock serves both instants, so they cannot fall on two sides of a
    // midnight.
    const DateTime now = TimeManager::Instance().UTCNow();
    SetExpireWeeklyTime(NextWeeklyReset(now));
    SetExpireDailyTime(NextDailyReset(now));
}

// At exactly 00:00 this gives the following midnight, not the current one, so a reset that runs on
// its instant arms the alarm a full day ahead.
DateTime QuestManager::NextDailyReset(DateTime now) { return UtcMidnight(now).AddDays(1); }

// On a Wednesday at 10:00 the search starts at Thursday 00:00 and stops there, 14 hours on. On a
// Thursday at 15:00 it starts at Friday 00:00 and ends six days later, on the next Thursday.
DateTime QuestManager::NextWeeklyReset(DateTime now) {
    // From tomorrow's midnight, the first Thursday on or after it: always strictly after now.
    return TimeManager::GetNextWeekday(UtcMidnight(now).AddDays(1), DayOfWeek::Thursday, 0);
}

// The list does not own its receivers: each has to be removed before it is destroyed. Null and
// repeated entries are ignored, so a receiver is told once per refresh and one removal is enough.
void QuestManager::AddQuestReceiver(IReceivableQuest* receiver) {
    if (!receiver) return;
    if (std::find(_questReceivableList.begin(), _questReceivableList.end(), receiver) == _questReceivableList.end())
        _questReceivableList.push_back(receiver);
}

// Removing a receiver that is not listed does nothing.
void QuestManager::RemoveQuestReciver(IReceivableQuest* receiver) {
    std::erase(_questReceivableList, receiver);
}

void QuestManager::NotifyRepeatRefreshQuest(REPEAT_TYPE questType) {
    // The walk runs over a copy, since changing the list during the loop would invalidate its
    // iterators. A receiver removed in mid-round is still called, so it must stay alive until the
    // round ends; one added in mid-round is first told at the next.
    const std::vector<IReceivableQuest*> receivers = _questReceivableList; // a window may close while told
    for (IReceivableQuest* r : receivers) r->OnRefeshQuest(questType);
}

void QuestManager::ResetDailyQuest() {
    // The values go to 0 but the keys stay, because UpdateRepeatQuest ignores an id that has no
    // entry in the map.
    for (auto& [id, progress] : _repeatQuestProgress[REPEAT_TYPE::Daily]) progress = 0;
    Completed(REPEAT_TYPE::Daily).clear();
    PlayerStore::Current().ResetDailyQuest();
    // Told last, when the tracked map, the claimed list and the store have all been reset, so a
    // receiver that reads them back sees the new day.
    NotifyRepeatRefreshQuest(REPEAT_TYPE::Daily);
}

void QuestManager::ResetWeeklyQueset() {
    for (auto& [id, progress] : _repeatQuestProgress[REPEAT_TYPE::Weekly]) progress = 0;
    Completed(REPEAT_TYPE::Weekly).clear();
    PlayerStore::Current().ResetWeeklyQueset();
    // Last for the same reason as in the daily reset: receivers may read the progress and claims
    // back at once.
    NotifyRepeatRefreshQuest(REPEAT_TYPE::Weekly);
}

// Creates an empty list for a kind without one; the const CompletedOf reports null instead.
std::vector<int>& QuestManager::Completed(REPEAT_TYPE type) { return _rewardedRepeatQuestTableIds[type]; }

const std::vector<int>* QuestManager::CompletedOf(REPEAT_TYPE type) const {
    const auto it = _rewardedRepeatQuestTableIds.find(type);
    return it == _rewardedRepeatQuestTableIds.end() ? nullptr : &it->second;
}

// Null for a kind that Initialize did not set up. The lookup avoids operator[], which would add an
// empty map for such a kind.
std::map<int, int>* QuestManager::ProgressOf(REPEAT_TYPE type) {
    const auto it = _repeatQuestProgress.find(type);
    return it == _repeatQuestProgress.end() ? nullptr : &it->second;
}

const std::map<int, int>* QuestManager::ProgressOf(REPEAT_TYPE type) const {
    const auto it = _repeatQuestProgress.find(type);
    return it == _repeatQuestProgress.end() ? nullptr : &it->second;
}

// Takes the new absolute value, not an increment. Take a clear count of 5 with 0 stored: a daily
// STAGE_TRY at 3 changes just the tracked map, a daily SHOP_BUY at 3 is also written, and either
// one at 5 is written and raises the badge. A weekly quest is written whenever the value differs
// from the stored one.
void QuestManager::UpdateRepeatQuest(REPEAT_TYPE questType, int tableId, int progress) {
    // A claimed quest is frozen until a reset or a new load empties the claimed list.
    if (IsRewardedRepeatQueset(questType, tableId)) return;
    const std::optional<RepeatRow> row = FindRepeatRow(questType, tableId);
    if (!row) return;
    std::map<int, int>* tracked = ProgressOf(questType);
    // A clear count of 0 or an id outside the tracked map leaves everything as it was; no entry is
    // created here.
    if (row->clearCount == 0 || !tracked || !tracked->count(tableId)) return;
    const int stored = StoredProgress(questType, tableId);

    bool write = false;
    if (progress < row->clearCount) {
        (*tracked)[tableId] = progress;
        // Kept in memory for the other daily kinds until they reach the clear count or
        // SendRepeatQuestProgressRecord flushes them.
        write = IsUniqueRepeatQuest(row->type);
    } else {
        (*tracked)[tableId] = row->clearCount;
        // Reaching the clear count is written for every kind, and the tracked value stops at that
        // count: 7 of 5 is tracked as 5.
        write = true;
    }
    // The comparison is with the store, after the tracked map was set. While a snapshot loads,
    // values equal to the stored ones therefore fill the map without being written back or raising
    // a badge here.
    if (progress == stored) return;
    if (progress >= row->clearCount)
        PlayerNotices::Get().AddBadge(questType == REPEAT_TYPE::Daily ? UI_NOTIFICATION_TYPE::QUEST_TAB_DAILY
                                                            : UI_NOTIFICATION_TYPE::QUEST_TAB_WEEKLY,
                            1);
    // The write flag decides for daily quests alone; weekly ones get past it with any changed
    // value.
    if (questType == REPEAT_TYPE::Weekly || write) QuestUtil::SendRepeatQuestProgressRecrod(questType, tableId, progress);
}

// UpdateRepeatQuest consults this for progress below the clear count. Weekly quests are written
// whatever it answers.
bool QuestManager::IsUniqueRepeatQuest(REPEAT_QUEST_TYPE repeat) {
    switch (repeat) {
    case REPEAT_QUEST_TYPE::GIVE_FRIEND_POINT:
    case REPEAT_QUEST_TYPE::ENCHANT_EQUIPMENT:
    case REPEAT_QUEST_TYPE::QUICK_BATTLE_TRY:
    case REPEAT_QUEST_TYPE::SHOP_BUY:
    case REPEAT_QUEST_TYPE::EQUIPMENT_MIX: return true;
    default: return false;
    }
}

// A kind without a map gives 0 silently, while a missing id inside a known map is logged, since it
// points to an id that is not in the table.
int QuestManager::GetRepeatQuestProgress(REPEAT_TYPE questType, int tableId) const {
    const std::map<int, int>* tracked = ProgressOf(questType);
    if (!tracked) return 0;
    const auto it = tracked->find(tableId);
    if (it == tracked->end()) {
        engine::Log::Error("QuestManager: no repeat quest " + std::to_string(tableId));
        return 0;
    }
    return it->second;
}

// Judges the progress passed in, not the tracked one. For Daily and Weekly a missing row throws,
// unlike the other lookups here, which return a fallback; another kind needs no row and accepts
// any progress from 0 up.
bool QuestManager::IsCompleteRepeatQuest(REPEAT_TYPE questType, int step, int progress) const {
    if (questType != REPEAT_TYPE::Daily && questType != REPEAT_TYPE::Weekly) return progress >= 0;
    const std::optional<RepeatRow> row = FindRepeatRow(questType, step);
    if (!row) throw TableKeyNotFound(questType == REPEAT_TYPE::Daily ? "DailyQuest" : "WeeklyQuest", std::to_string(step));
    return progress >= row->clearCount;
}

// Tells whether the quest is in the claimed list, not whether it has reached its clear count.
bool QuestManager::IsRewardedRepeatQueset(REPEAT_TYPE type, int step) const {
    const std::vector<int>* done = CompletedOf(type);
    return done && std::find(done->begin(), done->end(), step) != done->end();
}

// The claim gate for CompleteRepeatQuest. With a clear count of 5, a tracked 4 is refused, 5 is
// listed and gives true, and a second call gives false because the id is already listed.
bool QuestManager::AddCompleteDailyQuest(int questId) {
    if (IsRewardedRepeatQueset(REPEAT_TYPE::Daily, questId)) return false;
    const std::optional<RepeatRow> row = FindRepeatRow(REPEAT_TYPE::Daily, questId);
    const std::map<int, int>* tracked = ProgressOf(REPEAT_TYPE::Daily);
    // The order of the tests matters: at() throws for a missing key, so count() has to come before
    // it, and the null checks before both.
    if (!row || !tracked || !tracked->count(questId) || tracked->at(questId) < row->clearCount) return false;
    Completed(REPEAT_TYPE::Daily).push_back(questId);
    return true;
}

// The weekly twin of AddCompleteDailyQuest, with the same tests against the weekly table, map and
// list.
bool QuestManager::AddCompleteWeeklyQuest(int questId) {
    if (IsRewardedRepeatQueset(REPEAT_TYPE::Weekly, questId)) return false;
    const std::optional<RepeatRow> row = FindRepeatRow(REPEAT_TYPE::Weekly, questId);
    const std::map<int, int>* tracked = ProgressOf(REPEAT_TYPE::Weekly);
    if (!row || !tracked || !tracked->count(questId) || tracked->at(questId) < row->clearCount) return false;
    Completed(REPEAT_TYPE::Weekly).push_back(questId);
    return true;
}

// Summed anew from the claimed list at each call, so there is no separate total to keep in step:
// claims worth 10 and 20 give 30, and a reset brings it to 0 by emptying the list. An id that left
// the table adds nothing.
int QuestManager::GetCurrentTotalQuestPoint(REPEAT_TYPE type) const {
    const std::vector<int>* done = CompletedOf(type);
    if (!done) return 0;
    int total = 0;
    for (const int id : *done)
        if (const std::optional<RepeatRow> row = FindRepeatRow(type, id)) total += row->point;
    return total;
}

// The index belongs to the reward table, the same one RewardRepeatQuest takes, not to the quest
// table.
std::vector<Reward> QuestManager::GetRepeatQuestReward(REPEAT_TYPE repeatType, int tableId) const {
    const TableManager& tables = TableManager::Instance();
    if (repeatType == REPEAT_TYPE::Daily) return tables.DailyQuestRewardTableData()->FindData(tableId).reward_list;
    if (repeatType == REPEAT_TYPE::Weekly) return tables.WeeklyQuestRewardTableData()->FindData(tableId).reward_list;
    return {};
}

// ---- Main quests ----

int* QuestManager::MainProgress(int group, int sequence) {
    const auto it = _mainQuestProcessIndex.find({group, sequence});
    return it == _mainQuestProcessIndex.end() ? nullptr : &_mainQuestProcess[it->second].second;
}

const int* QuestManager::MainProgress(int group, int sequence) const {
    const auto it = _mainQuestProcessIndex.find({group, sequence});
    return it == _mainQuestProcessIndex.end() ? nullptr : &_mainQuestProcess[it->second].second;
}

void QuestManager::SetMainProgress(int group, int sequence, int progress) {
    if (int* p = MainProgress(group, sequence)) {
        *p = progress;
        return;
    }
    // The size before the push is the place the new entry is about to take. The stored places stay
    // right because the vector only grows until SetQuestData clears both containers together.
    _mainQuestProcessIndex[{group, sequence}] = _mainQuestProcess.size();
    _mainQuestProcess.push_back({{group, sequence}, progress});
}

// A linear search, because the vector's order is what GetMainQuestList hands out. The pointer
// holds until a group is added.
int* QuestManager::GroupSequence(int group) {
    for (auto& [g, s] : _mainQuestGroupIdMappingSequence)
        if (g == group) return &s;
    return nullptr;
}

const int* QuestManager::GroupSequence(int group) const {
    for (const auto& [g, s] : _mainQuestGroupIdMappingSequence)
        if (g == group) return &s;
    return nullptr;
}

// Adds to what is there. WalkQuestEvent calls this for the matching rows of a group whatever its
// current sequence, so later sequences gather progress before their turn. The entries come from
// SetQuestData; before it has run, each call ends in the logged error.
void QuestManager::AddMainQuestProgress(int groupIdx, int sequence, int progress) {
    if (groupIdx == 0 || sequence == 0) return;
    int* p = MainProgress(groupIdx, sequence);
    if (!p) {
        engine::Log::Error("QuestManager: no main quest progress for " + std::to_string(groupIdx) + ", " +
                           std::to_string(sequence));
        return;
    }
    *p += progress;
    if (IsCompleteQuest(groupIdx, sequence)) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUEST_TAB_MAIN, 1);
}

void QuestManager::UpdateMainQuestProgress(int groupIdx, int sequence, int progress) {
    if (groupIdx == 0 || sequence == 0) return;
    int* p = MainProgress(groupIdx, sequence);
    if (!p) {
        engine::Log::Error("QuestManager: no main quest progress for " + std::to_string(groupIdx) + ", " +
                           std::to_string(sequence));
        return;
    }
    // An absolute value can raise the progress but not lower it: 3 reported after 5 leaves 5.
    // Loading the same history twice is therefore harmless to the main quests.
    if (progress > *p) *p = progress;
    if (IsCompleteQuest(groupIdx, sequence)) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUEST_TAB_MAIN, 1);
}

// One step past the last row is a valid state: it is how a finished group is recognised by
// IsMaxMainQuestSequence. A group without an entry is left alone.
void QuestManager::AddQuestSequence(int groupIdx) {
    if (int* s = GroupSequence(groupIdx)) ++*s;
}

// Looks at progress alone, so it also holds for a sequence already claimed or not yet offered;
// IsProcessQuest tells whether it is the current one.
bool QuestManager::IsCompleteQuest(int groupIdx, int sequence) const {
    const int* p = MainProgress(groupIdx, sequence);
    if (!p) return false;
    const auto* row = TableUtil::FindMainQuestTableData(groupIdx, sequence);
    return row && *p >= row->target_value;
}

// The -1 for a missing entry lies below normal progress, so the "stored is less than tracked" test
// in SendMainQuestProgressRecord writes nothing for it.
int QuestManager::GetMainQuestProcess(int groupId, int sequence) const {
    const int* p = MainProgress(groupId, sequence);
    return p ? *p : INVAILD_VALUE;
}

int QuestManager::GetMainQuestSequence(int gropuId) const {
    const int* s = GroupSequence(gropuId);
    return s ? *s : INVAILD_VALUE;
}

bool QuestManager::IsMaxMainQuestSequence(int gropuId, int sequence) const {
    const auto it = _mainQuestMaxSequence.find(gropuId);
    // The stored maximum is the highest table sequence plus one. With rows 1 to 3 it is 4, so
    // sequence 3 is still offered and 4 means finished.
    return it == _mainQuestMaxSequence.end() || sequence >= it->second;
}

bool QuestManager::IsProcessQuest(int groupIdx, int sequence) const {
    const int* s = GroupSequence(groupIdx);
    return s && *s == sequence;
}

void QuestManager::GetMainQuestList(std::vector<std::pair<int, int>>& questList) const {
    questList.clear();
    for (const auto& [group, sequence] : _mainQuestGroupIdMappingSequence) {
        if (IsMaxMainQuestSequence(group, sequence)) continue;
        const auto* row = TableUtil::FindMainQuestTableData(group, sequence);
        // A gap in the table hides the group rather than offering a quest without data.
        if (!row) continue;
        // The group opens once the required group's current sequence has come up to the required
        // one: a requirement of 3 is met when that group stands at 3, thus after its sequence 2
        // was claimed. An unknown group counts as -1 and fails any requirement from 0 up.
        if (row->pre_quest_group_idx == 0 || GetMainQuestSequence(row->pre_quest_group_idx) >= row->pre_quest_group_sequence)
            questList.emplace_back(group, sequence);
    }
}

// ---- Loading ----

void QuestManager::SetWeeklyQuestData(const NetWeeklyQuestData& data) {
    // Emptied first, because UpdateRepeatQuest skips claimed ids and would leave their tracked
    // progress at the old value.
    Completed(REPEAT_TYPE::Weekly).clear();
    for (const auto& row : TableManager::Instance().WeeklyQuestTableData()->Infos) {
        const auto step = static_cast<WEEKLY_QUEST_STEP_TYPE>(row.idx);
        const int p = QuestUtil::GetNetWeeklyQuestProcess(step, data);
        UpdateRepeatQuest(REPEAT_TYPE::Weekly, row.idx, p);
        // Listed after the update for the same reason. A quest that is cleared but not claimed
        // gets its badge here, since UpdateRepeatQuest stays silent when the value equals the
        // stored one.
        if (QuestUtil::IsNetWeeklyQuestComplete(step, data))
            Completed(REPEAT_TYPE::Weekly).push_back(row.idx);
        else if (p >= row.clear_count)
            PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUEST_TAB_WEEKLY, 1);
    }
}

void QuestManager::SetDailyQuestData(const NetDailyQuestData& data) {
    // The same order as in the weekly load: empty the list, take over the progress, then list the
    // claimed ids.
    Completed(REPEAT_TYPE::Daily).clear();
    for (const auto& row : TableManager::Instance().DailyQuestTableData()->Infos) {
        const auto step = static_cast<DAILY_QUEST_STEP_TYPE>(row.idx);
        const int p = QuestUtil::GetNetDailyQuestProcess(step, data);
        UpdateRepeatQuest(REPEAT_TYPE::Daily, row.idx, p);
        if (QuestUtil::IsNetDailyQuestComplete(step, data))
            Completed(REPEAT_TYPE::Daily).push_back(row.idx);
        else if (p >= row.clear_count)
            PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUEST_TAB_DAILY, 1);
    }
}

void QuestManager::SetQuestData(const std::vector<const NetQuestData*>& data) {
    // A snapshot replaces what an earlier one loaded.
    _mainQuestGroupIdMappingSequence.clear();
    _mainQuestProcess.clear();
    _mainQuestProcessIndex.clear();
    _mainQuestMaxSequence.clear();
    for (const NetQuestData* q : data) {
        if (!q) continue;
        // If a group comes up more than once, the last sequence wins while the group keeps its
        // first place in the order. Progress is still kept for each of the sequences.
        if (int* s = GroupSequence(q->attr_group_idx))
            *s = q->sequence;
        else
            _mainQuestGroupIdMappingSequence.emplace_back(q->attr_group_idx, q->sequence);
        SetMainProgress(q->attr_group_idx, q->sequence, q->progress);
    }
    for (const MainQuestGroup& group : _mainQuestGroups) {
        // A group with nothing stored starts at its first sequence and is placed after the stored
        // groups.
        if (!GroupSequence(group.GroupId)) _mainQuestGroupIdMappingSequence.emplace_back(group.GroupId, DEFALUT_SEQUENCE_IDX);
        for (const auto* row : group.Rows) {
            // Finds the highest sequence whatever the row order: rows 2, 1, 3 give 3, then stay at
            // 3, then give 4.
            const auto it = _mainQuestMaxSequence.find(group.GroupId);
            if (it == _mainQuestMaxSequence.end())
                _mainQuestMaxSequence[group.GroupId] = row->sequence + 1;
            else if (row->sequence + 1 >= it->second)
                it->second = row->sequence + 1;
            // Rows without a stored value get 0, so that later events find an entry; stored
            // progress is not overwritten.
            if (!MainProgress(group.GroupId, row->sequence)) SetMainProgress(group.GroupId, row->sequence, 0);
        }
    }
}

void QuestManager::SetPlayerHistoryData(const std::vector<const NetPlayHistoryData*>& historyData) {
    for (const NetPlayHistoryData* h : historyData) {
        if (!h) continue;
        // The count is 64 bits wide and progress is an int. Clamping before the cast keeps a huge
        // count at the maximum instead of letting it wrap to a negative number.
        const int count = static_cast<int>(std::clamp<int64_t>(h->count, INT32_MIN, INT32_MAX));
        // The count is a running total, so it goes through the absolute update. The param of 0
        // reaches only rows whose param_1 is 0. SetQuestData must have run before, as it creates
        // the entries and clears earlier ones.
        QuestUtil::UpdateQuestProgress(Extensions::ToQuestType(static_cast<PLAY_HISTORY_TYPE>(h->type)), count, 0);
    }
}

void QuestManager::SetStageClearData(const std::vector<const NetStageClearData*>& clearDatas) {
    for (const NetStageClearData* clear : clearDatas) {
        if (!clear) continue;
        for (auto& [key, progress] : _mainQuestProcess) {
            if (IsMaxMainQuestSequence(key.first, key.second)) break;
            const auto* row = TableUtil::FindMainQuestTableData(key.first, key.second);
            if (row && row->type == QUEST_TYPE::STAGE_CLEAR && row->param_1 == clear->attr_idx) {
                // Set rather than added, so loading the same clears again changes nothing. The
                // break after it ends the walk, so one clear marks at most one entry.
                progress = 1;
                break;
            }
        }
    }
}

void QuestManager::SetMasteryData(const std::vector<const NetMasteryData*>& masteryData) {
    // Starting at 0 means an empty list reports level 0, which lifts no main quest. One call with
    // the highest level is enough, since a lower one could not raise the progress further.
    int highest = 0;
    for (const NetMasteryData* m : masteryData)
        if (m) highest = std::max(highest, m->level);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::MASTERY_ENHANCE_LEVEL, highest, 0);
}

void QuestManager::SetSkillData(const std::vector<const NetSkillData*>& skillDatas) {
    int highest = 0;
    for (const NetSkillData* s : skillDatas)
        if (s) highest = std::max(highest, s->level);
    QuestUtil::UpdateQuestProgress(QUEST_TYPE::SKILL_ENHANCE_LEVEL, highest, 0);
}

// ---- Reset alarms ----

void QuestManager::SetExpireDailyTime(DateTime endTime) {
    // Stored together with arming the alarm: OnValueChange decides by this instant, not by which
    // alarm called it.
    DailyQuestUpdateDate = endTime;
    ArmTimer(DailyTimerName, endTime);
}

void QuestManager::SetExpireWeeklyTime(DateTime endTime) {
    WeeklyQuestUpdateDate = endTime;
    ArmTimer(WeeklyTimerName, endTime);
}

void QuestManager::ArmTimer(const char* name, DateTime endTime) {
    // The alarm of that name is found or made anew: the clock drops one that fired and was not set again.
    TimeAlarm_CheckTimeEnd* timer = TimeManager::Instance().GetTimer<TimeAlarm_CheckTimeEnd>(name);
    // Without this check an alarm of another type under the same name would be used through a null
    // pointer.
    if (!timer) {
        engine::Log::Error(std::string("QuestManager: the alarm name is taken by another kind: ") + name);
        return;
    }
    timer->Set(endTime);
    // Registered on each arming, because the alarm may be a new object that does not know this
    // observer yet.
    timer->Add(this);
}

void QuestManager::DropTimers() {
    // At shutdown the clock may already be gone, and with it the alarms to leave.
    if (TimeManager::IsNull()) return;
    TimeManager& clock = TimeManager::Instance();
    for (const char* name : {DailyTimerName, WeeklyTimerName})
        if (clock.HasTimer(name))
            if (auto* timer = clock.GetTimer<TimeAlarm_CheckTimeEnd>(name)) timer->Remove(this);
}

// Both alarms report here without saying which one fired, so both instants are checked each time.
// On a Thursday at 00:00 UTC the two resets are due together, daily first.
void QuestManager::OnValueChange(bool isPassed) {
    if (!isPassed) return;
    const DateTime now = TimeManager::Instance().UTCNow();
    // The next instants come from now, not from the instant that passed: an alarm heard late (the application
    // paused across a reset) resets once and keeps the later resets on their midnights.
    if (WholeSeconds(DailyQuestUpdateDate - now) <= 0) {
        // The next instant is set before the reset, so receivers told by the reset already read
        // the new DailyQuestUpdateDate.
        SetExpireDailyTime(NextDailyReset(now));
        ResetDailyQuest();
    }
    if (WholeSeconds(WeeklyQuestUpdateDate - now) <= 0) {
        SetExpireWeeklyTime(NextWeeklyReset(now));
        ResetWeeklyQueset();
    }
}
