// BattlePassManager: the running battle passes, their points, event step progress and rewarded steps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "core/time/DateTime.h"
#include "core/time/TimeAlarm.h"
#include "records/NetProgressData.h"

class TimeAlarm_CheckTimeEnd;
struct NetPlayerData;

/// The pass kinds.
enum class BATTLE_PASS_TYPE : int32_t { COMMON = 0, EVENT = 1, MAX = 2 };

/// One for the run; main thread only. The kind map only grows; the running list and the alarms are only added to.
class BattlePassManager : public MonoSingleton<BattlePassManager>, public IObserver<bool> {
public:
    static constexpr int MAX_REWARD_COUNT = 100;

    enum class TIMER_TYPE : int32_t { EXIPIRE = 0, START = 1, MAX = 2 };
    /// The alarm armed for one pass.
    struct TimerPair {
        int Key = 0;
        TIMER_TYPE TimerType = TIMER_TYPE::MAX;
        DateTime ExpireTime;
        TimeAlarm_CheckTimeEnd* Timer = nullptr;
    };

    /// Finds the running passes and arms their alarms.
    void Initialize();
    void SetBattlePassData(const std::vector<NetBattlePassData*>& datas);
    /// Takes a stored entry in (nothing while the pass has no kind).
    void AddBatltlePassData(const NetBattlePassData& battlePassData);
    /// Marks a pass as running, making its stored entry when missing.
    void AddProcessBattlePassId(int id);
    void AddExpireTimer(DateTime time, int groupId);
    void AddStartTimer(DateTime time, int groupId);
    void SetStageClearData(const std::vector<const NetStageClearData*>& clearDatas);
    void SetPlayerData(const NetPlayerData& record);

    int GetCommonBattlePassPoint(int tableId) const;
    /// Adds quest points to every running common pass and its stored entry.
    void AddCommonBattlePassPoint(int point);
    void SetEventBattlePassStep(int groupId, int step, int progress);
    void AddEventBattlePassStep(int groupId, int step, int progress);
    int GetEventBattlePassProgress(int tableId, int step) const;
    /// The highest step in the pass's step map; 0 when empty or when the pass has none.
    int GetEventBattlePassStep(int tableId) const;
    BATTLE_PASS_TYPE GetBattlePassType(int passId) const;
    std::vector<int> GetProcessPassIds() const { return _processBattlePassIds; }
    std::vector<int> GetProcessCommonPassIds() const;
    /// -1 when no common pass runs.
    int GetProcessCommonPassId() const;
    /// The pass ids that have an alarm, in id order.
    void GetProcessPassList(std::vector<int>& groupIds) const;
    /// (free rewarded step, paid rewarded step); (-1, -1) when the pass has none.
    void GetBattlePassReward(int groupid, std::pair<int, int>& rewardPair) const;
    void UpdateBattlePassProgress(int tableId, int freeRewardStep, int paidRewardStep);
    /// The highest step the pass's progress (event) or points (common) reach; 0 when none.
    int FindProcessPassStep(int passId) const;
    /// Whether a reached step of the pass waits for its claim (a paid track only when paid).
    bool IsHasCompleteStep(int battlePassIdx) const;
    /// Whether any running pass has a step waiting for its claim.
    bool IsAnyCompletePassStep() const;
    /// The pass alarms have no effect when they fire.
    void OnValueChange(bool) override {}

    /// A table date text as a UTC instant: a text without zone designator is UTC, one with a zone is converted.
    static std::optional<DateTime> ParseTableDateUtc(std::string_view text);
    /// 00:00 UTC of the first day after `today` on the weekday of `regist`, moved by `weeks` weeks.
    static DateTime CommonPassInstant(DateTime today, DateTime regist, int weeks);

protected:
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void AddTimer(DateTime time, int groupId, TIMER_TYPE type);

    std::map<int, TimerPair> _timerInstances;
    std::map<int, std::pair<int, int>> _battlePassProgressGroup;
    std::map<int, BATTLE_PASS_TYPE> _battlePassSessonIdx;
    std::vector<int> _processBattlePassIds;
    std::map<int, int> _commonBattlePassPoint;
    std::map<int, std::map<int, int>> _eventBattlePassStep;
};
