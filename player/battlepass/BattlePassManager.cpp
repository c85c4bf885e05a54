// BattlePassManager: which passes run (event dates, common week counts), their points, steps and alarms.
#include "player/battlepass/BattlePassManager.h"

#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "core/util/DateUtil.h"
#include "data/tables/QuestTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"
#include "records/NetPlayerData.h"
#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerStore.h"
#include "player/store/UserUtil.h"

namespace {
// Works out which battle passes run now and how far the player has come in each. Initialize
// records the kind of each table row first, then compares event rows with their UTC dates and
// common rows with the player's week count, marks the running ones and arms one alarm per pass.
// Stored entries, cleared stages and the player level then fill the point and step maps.
// FindProcessPassStep turns those maps into a reached step, and IsHasCompleteStep compares that
// with the claimed steps in the stored entry. The kind must be known first, because an entry
// without one is dropped.
DateTime UtcMidnight(DateTime t) { return DateTime(t.Date().Ticks(), DateTimeKind::Utc); }
// Integer division drops the fraction, so a span of 0.9 seconds counts as 0.
int64_t WholeSeconds(TimeSpan span) { return span.Ticks() / TimeSpan::TicksPerSecond; }

struct EventWindow {
    DateTime start;
    DateTime end;
};

// Both dates have to parse; one bad text discards the whole window, and the callers then treat the
// pass as having no dates.
std::optional<EventWindow> EventDates(const EventBattlePassTable::EventBattlePassData& row) {
    const auto start = BattlePassManager::ParseTableDateUtc(row.start_date);
    const auto end = BattlePassManager::ParseTableDateUtc(row.end_date);
    if (!start || !end) {
        engine::Log::Error("BattlePassManager: event pass " + std::to_string(row.idx) + " has a date that does not parse");
        return std::nullopt;
    }
    return EventWindow{*start, *end};
}
} // namespace

std::optional<DateTime> BattlePassManager::ParseTableDateUtc(std::string_view text) {
    const std::optional<DateTime> parsed = DateTime::TryParse(text);
    if (!parsed) return std::nullopt;
    // Designers write the instants in UTC; only a text with a zone designator names another offset.
    if (parsed->Kind() == DateTimeKind::Unspecified) return DateTime(parsed->Ticks(), DateTimeKind::Utc);
    // A text of 09:00 with offset +09:00 becomes 00:00 UTC, so it compares correctly with UTCNow.
    return parsed->ToUniversalTime();
}

// With today a Wednesday, a registration on a Monday and weeks 0, the result is the coming Monday;
// weeks 2 gives the Monday two weeks after that, and weeks -1 the Monday two days ago.
DateTime BattlePassManager::CommonPassInstant(DateTime today, DateTime regist, int weeks) {
    // Searching from tomorrow leaves today out: if today already is the registration weekday, the
    // result lies seven days ahead.
    const DateTime first = TimeManager::GetNextWeekday(UtcMidnight(today).AddDays(1), regist.DayOfWeek(), 0);
    return first.AddDays(7.0 * weeks);
}

void BattlePassManager::OnDestroy() {
    // At shutdown the time manager may be gone before this object, and then there is nothing to
    // detach from.
    if (!TimeManager::IsNull())
        for (auto& [id, pair] : _timerInstances) {
            const std::string name = engine::Format("BattlePassTimer{0}", id);
            // The alarm is looked up by name instead of through the stored pointer, so one the
            // time manager no longer has is skipped. Detaching matters because AddTimer registered
            // this object as an observer.
            if (TimeManager::Instance().HasTimer(name))
                if (auto* timer = TimeManager::Instance().GetTimer<TimeAlarm_CheckTimeEnd>(name)) timer->Remove(this);
        }
    MonoSingleton<BattlePassManager>::OnDestroy();
}

// Event rows go first, so an id used in both tables keeps the event kind. Running it again adds no
// second alarm or running id, since AddTimer and AddProcessBattlePassId both check for the id.
void BattlePassManager::Initialize() {
    const TableManager& tables = TableManager::Instance();
    // Read once, so that every row is judged against the same instant.
    const DateTime now = TimeManager::Instance().UTCNow();

    for (const auto& row : tables.EventBattlePassTableData()->Infos) {
        // Recorded before the dates are checked, so a pass that is over, still to come or badly
        // dated has a kind too.
        _battlePassSessonIdx.try_emplace(row.idx, BATTLE_PASS_TYPE::EVENT);
        const std::optional<EventWindow> dates = EventDates(row);
        if (!dates) continue;
        // At least one whole second must remain: with half a second left the pass counts as over
        // and gets no alarm.
        if (WholeSeconds(dates->end - now) > 0 && dates->start <= now) {
            AddProcessBattlePassId(row.idx);
            AddExpireTimer(dates->end, row.idx);
        } else if (dates->start > now) {
            // A pass still to come gets an alarm but stays out of the running list.
            // GetProcessPassList returns it all the same, because it reads the alarms.
            AddStartTimer(dates->start, row.idx);
        }
    }

    if (!PlayerStore::Current().PlayerData) return; // week counts need the player's registration
    const int week = UserUtil::GetWeekCount();
    const DateTime regist = UserUtil::GetRegistDate();
    for (const auto& row : tables.CommonBattlePassTableData()->Infos) {
        // The second test separates a real clash with an event pass from a repeated Initialize,
        // where the id is already present as a common pass.
        if (!_battlePassSessonIdx.try_emplace(row.idx, BATTLE_PASS_TYPE::COMMON).second &&
            _battlePassSessonIdx[row.idx] != BATTLE_PASS_TYPE::COMMON)
            engine::Log::Warning("BattlePassManager: common pass " + std::to_string(row.idx) +
                                 " shares its id with an event pass; it is taken as the event pass");
        // The table counts weeks from registration, so the current week is subtracted to get a
        // shift from now. In week 6, a row for weeks 5 to 8 gives shifts of -1 and +2.
        const DateTime start = CommonPassInstant(now, regist, row.start_week_count - week);
        const DateTime end = CommonPassInstant(now, regist, row.end_week_count - week);
        // Both ends are inclusive: a row for weeks 5 to 8 still runs in week 8.
        if (row.start_week_count <= week && week <= row.end_week_count) {
            AddProcessBattlePassId(row.idx);
            AddExpireTimer(end, row.idx);
        } else if (week < row.start_week_count && DateUtil::GetDaysDiff(start, regist.Date()) >= 1) {
            AddStartTimer(start, row.idx);
        }
    }
}

// Entries whose ids have no kind yet are dropped. For passes that run, AddProcessBattlePassId
// reads the stored entry again, so data handed in before Initialize is picked up there.
void BattlePassManager::SetBattlePassData(const std::vector<NetBattlePassData*>& datas) {
    for (const NetBattlePassData* entry : datas)
        if (entry) AddBatltlePassData(*entry);
}

void BattlePassManager::AddProcessBattlePassId(int id) {
    PlayerStore& store = PlayerStore::Current();
    NetBattlePassData* entry = store.FindBattlePass(id);
    if (!entry) {
        store.AddBattlePassData(id);
        // Looked up again to get the entry just made; it may still be null, hence the check before
        // it is taken in.
        entry = store.FindBattlePass(id);
    }
    // Keeps the ids unique; a duplicate would make AddCommonBattlePassPoint add the same points
    // twice to one pass.
    if (std::find(_processBattlePassIds.begin(), _processBattlePassIds.end(), id) == _processBattlePassIds.end())
        _processBattlePassIds.push_back(id);
    if (entry) AddBatltlePassData(*entry);
}

// The rewarded steps are taken only while the pass is inside its dates or weeks, but the step map
// or the point total is set up whenever the kind is known.
void BattlePassManager::AddBatltlePassData(const NetBattlePassData& entry) {
    const BATTLE_PASS_TYPE kind = GetBattlePassType(entry.attr_idx);
    const TableManager& tables = TableManager::Instance();
    if (kind == BATTLE_PASS_TYPE::EVENT) {
        const auto* row = tables.EventBattlePassTableData()->TryFindData(entry.attr_idx);
        if (row) {
            const DateTime now = TimeManager::Instance().UTCNow();
            const std::optional<EventWindow> dates = EventDates(*row);
            if (dates && dates->end >= now && dates->start <= now)
                _battlePassProgressGroup[entry.attr_idx] = {entry.free_rewarded_step, entry.pay_rewarded_step};
        }
        // The bare index creates an empty step map when there is none and leaves existing progress
        // alone.
        _eventBattlePassStep[entry.attr_idx];
    } else if (kind == BATTLE_PASS_TYPE::COMMON) {
        const auto* row = tables.CommonBattlePassTableData()->TryFindData(entry.attr_idx);
        if (row && PlayerStore::Current().PlayerData) {
            const int week = UserUtil::GetWeekCount();
            if (row->start_week_count <= week && week <= row->end_week_count)
                _battlePassProgressGroup[entry.attr_idx] = {entry.free_rewarded_step, entry.pay_rewarded_step};
        }
        // Replaces the total instead of adding to it, so taking the same entry in twice does not
        // double the points.
        _commonBattlePassPoint[entry.attr_idx] = entry.point;
    }
}

void BattlePassManager::AddExpireTimer(DateTime time, int groupId) { AddTimer(time, groupId, TIMER_TYPE::EXIPIRE); }
void BattlePassManager::AddStartTimer(DateTime time, int groupId) { AddTimer(time, groupId, TIMER_TYPE::START); }

void BattlePassManager::AddTimer(DateTime time, int groupId, TIMER_TYPE type) {
    // The first alarm of a pass stays: a later call for the same id is ignored, even with another
    // time or type.
    if (_timerInstances.count(groupId)) return;
    TimeAlarm_CheckTimeEnd* timer =
        TimeManager::Instance().GetTimer<TimeAlarm_CheckTimeEnd>(engine::Format("BattlePassTimer{0}", groupId));
    if (timer) {
        timer->Set(time);
        timer->Add(this);
    }
    // Recorded even when no timer was obtained, so the pass still shows up in GetProcessPassList.
    _timerInstances[groupId] = TimerPair{groupId, type, time, timer};
}

// Progress is set to 1, not counted up, so receiving the same clear again changes nothing. One
// stage can complete steps in several passes.
void BattlePassManager::SetStageClearData(const std::vector<const NetStageClearData*>& clearDatas) {
    const auto& rows = TableManager::Instance().EventBattlePassStepTableData()->Infos;
    for (const NetStageClearData* clear : clearDatas) {
        if (!clear) continue;
        for (const auto& row : rows)
            if (row.quest_type == QUEST_TYPE::STAGE_CLEAR && row.param_1 == clear->attr_idx)
                SetEventBattlePassStep(row.battle_pass_idx, row.step, 1);
    }
}

// Writes the level itself as the progress of each level step, whether its pass runs or not; level
// 12 then meets a target of 10 in FindProcessPassStep.
void BattlePassManager::SetPlayerData(const NetPlayerData& record) {
    for (const auto& row : TableManager::Instance().EventBattlePassStepTableData()->Infos)
        if (row.quest_type == QUEST_TYPE::PLAYER_LEVEL) SetEventBattlePassStep(row.battle_pass_idx, row.step, record.level);
}

int BattlePassManager::GetCommonBattlePassPoint(int tableId) const {
    const auto it = _commonBattlePassPoint.find(tableId);
    return it == _commonBattlePassPoint.end() ? 0 : it->second;
}

void BattlePassManager::AddCommonBattlePassPoint(int point) {
    PlayerStore& store = PlayerStore::Current();
    for (const int id : _processBattlePassIds) {
        if (GetBattlePassType(id) != BATTLE_PASS_TYPE::COMMON) continue;
        _commonBattlePassPoint[id] += point;
        // The stored entry gets the same increase as the map, so that a later AddBatltlePassData
        // does not set the total back.
        if (NetBattlePassData* entry = store.FindBattlePass(id)) entry->point += point;
    }
    // Checked after the loop because it needs the new totals. It looks at event passes too, and a
    // step left unclaimed adds a badge on each call.
    if (IsAnyCompletePassStep()) PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::EVENT_BATTLEPASS, 1);
}

void BattlePassManager::SetEventBattlePassStep(int groupId, int step, int progress) {
    _eventBattlePassStep[groupId][step] = progress;
}

void BattlePassManager::AddEventBattlePassStep(int groupId, int step, int progress) {
    // A step without progress starts from 0, the value a new map entry gets.
    _eventBattlePassStep[groupId][step] += progress;
}

int BattlePassManager::GetEventBattlePassProgress(int tableId, int step) const {
    const auto pass = _eventBattlePassStep.find(tableId);
    if (pass == _eventBattlePassStep.end()) return 0;
    const auto it = pass->second.find(step);
    return it == pass->second.end() ? 0 : it->second;
}

int BattlePassManager::GetEventBattlePassStep(int tableId) const {
    const auto pass = _eventBattlePassStep.find(tableId);
    if (pass == _eventBattlePassStep.end() || pass->second.empty()) return 0;
    // The map is ordered by step, so its last key is the highest. The progress is not looked at: a
    // step stored with 0 counts.
    return pass->second.rbegin()->first;
}

BATTLE_PASS_TYPE BattlePassManager::GetBattlePassType(int passId) const {
    const auto it = _battlePassSessonIdx.find(passId);
    return it == _battlePassSessonIdx.end() ? BATTLE_PASS_TYPE::MAX : it->second;
}

std::vector<int> BattlePassManager::GetProcessCommonPassIds() const {
    std::vector<int> out;
    for (const int id : _processBattlePassIds)
        if (GetBattlePassType(id) == BATTLE_PASS_TYPE::COMMON) out.push_back(id);
    return out;
}

int BattlePassManager::GetProcessCommonPassId() const {
    for (const int id : _processBattlePassIds)
        if (GetBattlePassType(id) == BATTLE_PASS_TYPE::COMMON) return id;
    return -1;
}

void BattlePassManager::GetProcessPassList(std::vector<int>& groupIds) const {
    groupIds.clear();
    for (const auto& [id, pair] : _timerInstances) groupIds.push_back(id);
}

void BattlePassManager::GetBattlePassReward(int groupid, std::pair<int, int>& rewardPair) const {
    const auto it = _battlePassProgressGroup.find(groupid);
    // The value -1 tells a pass without data from one where no step has been claimed, which is 0.
    rewardPair = it == _battlePassProgressGroup.end() ? std::pair<int, int>{-1, -1} : it->second;
}

// Changes only this manager's copy. IsHasCompleteStep reads the stored entry, so this call alone
// does not alter its answer.
void BattlePassManager::UpdateBattlePassProgress(int tableId, int freeRewardStep, int paidRewardStep) {
    _battlePassProgressGroup[tableId] = {freeRewardStep, paidRewardStep};
}

int BattlePassManager::FindProcessPassStep(int passId) const {
    const TableManager& tables = TableManager::Instance();
    int result = 0;
    switch (GetBattlePassType(passId)) {
    case BATTLE_PASS_TYPE::EVENT: {
        const auto* table = tables.EventBattlePassStepTableData();
        const auto count = std::count_if(table->Infos.begin(), table->Infos.end(),
                                         [&](const auto& r) { return r.battle_pass_idx == passId; });
        // Keys are tried from 1 up to the number of rows, so they must run without gaps. With keys
        // 1, 2 and 4 the count is 3 and key 4 is not tried.
        for (int k = 1; k <= count; ++k) {
            const auto* row = table->TryFindData(passId, k);
            // Each step is judged by its own progress: with steps 1 and 3 met but not 2, the
            // result is 3.
            if (row && GetEventBattlePassProgress(passId, k) >= row->target_value) result = std::max(result, row->step);
        }
        break;
    }
    case BATTLE_PASS_TYPE::COMMON: {
        const auto* table = tables.CommonBattlePassRewardTableData();
        const auto count = std::count_if(table->Infos.begin(), table->Infos.end(),
                                         [&](const auto& r) { return r.battle_pass_idx == passId; });
        const int points = GetCommonBattlePassPoint(passId);
        for (int k = 1; k <= count; ++k) {
            const auto* row = table->TryFindData(passId, k);
            // Points are a running total: 250 points against targets of 100, 200 and 300 reach the
            // second step.
            if (row && points >= row->target_point) result = std::max(result, row->step);
        }
        break;
    }
    default: break;
    }
    return result;
}

bool BattlePassManager::IsHasCompleteStep(int battlePassIdx) const {
    const NetBattlePassData* entry = PlayerStore::Current().FindBattlePass(battlePassIdx);
    if (!entry) return false;
    const int reached = FindProcessPassStep(battlePassIdx);
    switch (GetBattlePassType(battlePassIdx)) {
    case BATTLE_PASS_TYPE::COMMON:
        // With step 3 reached, free claims at 3 and paid claims at 1, something waits only if the
        // pass is paid.
        return entry->free_rewarded_step < reached || (entry->paid == 1 && entry->pay_rewarded_step < reached);
    // For event passes the free track is not considered, so an unpaid one has nothing waiting.
    case BATTLE_PASS_TYPE::EVENT: return entry->paid == 1 && entry->pay_rewarded_step < reached;
    default: return false;
    }
}

bool BattlePassManager::IsAnyCompletePassStep() const {
    for (const int id : _processBattlePassIds)
        if (IsHasCompleteStep(id)) return true;
    return false;
}
