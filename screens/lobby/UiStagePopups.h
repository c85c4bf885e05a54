// The stage tab's popups: the quick battle, the advert reward and the idle reward.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "data/values/Reward.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiPopupWindow.h"
#include "ui/popups/UiLobbyRewardPopupWindow.h"

namespace engine {
class Label;
} // namespace engine
class NetReceiveIdleRewardDailyPack;
class NetReceiveIdleRewardPack;
class UiCostSlot;
struct IdleRewardPackCostTable_IdleRewardPackCostData;
struct NetIdleDeltaReply;

/// Sells packs of idle rewards several times a day at a price that rises with each purchase. Stays open for the
/// next purchase. Main thread only.
class UiStageQuickBattlePopupWindow : public UiPopupWindow<UiStageQuickBattlePopupWindow> {
public:
    static constexpr std::string_view TEXT_FORMAT_REMAIN_TIME = "초기화 시간 : {0}";
    static constexpr std::string_view TEXT_FORMAT_REMAIN_COUNT = "오늘 남은 횟수 : {0}";
    static constexpr std::string_view NO_COUNT_TEXT = "빠른 사냥 횟수가 부족합니다";
    /// The highest price row; later purchases of the day pay its price.
    static constexpr int32_t MAX_COST_ROW = 10;

    /// Base open, then price, reset time and count read anew.
    void Open() override;
    using UiPopupWindow::Open;
    /// The day's cap minus today's purchases.
    int32_t GetRemainCount() const;
    void RefreshRemainCount();
    void RefreshCost();
    void SetCost(const IdleRewardPackCostTable_IdleRewardPackCostData& row);
    void RefreshRemainTime();
    /// Sends the purchase, or shows a toast when none is left.
    void OnClickReceive();
    void OnReceiveIdleRewardPack(NetReceiveIdleRewardPack& reply);
    /// The price row of the next purchase after `todayCount` ones.
    static int32_t CostRowFor(int32_t todayCount);

    engine::Label* RemainCountLabel() const { return _textRemainCount.Get(); }
    engine::Label* RemainTimeLabel() const { return _textRemainTime.Get(); }
    UiCostSlot* CostSlot() const { return _costSlot.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _textRemainTime;
    engine::Ref<engine::Label> _textRemainCount;
    engine::Ref<UiCostSlot> _costSlot;
};

/// Three hours' worth of idle rewards, granted once a UTC day after a rewarded advert.
class UiStageAdRewardPopupWindow : public UiLobbyRewardPopupWindow {
public:
    /// Minutes of idle reward the pack is worth.
    static constexpr int32_t AD_REWARD_TIME = 180;

    /// The preview: the stage's idle rates times 180, in row order.
    void SetAdsReward(int32_t lastClearStageIndex);
    void OnClickAds();
    void OnCompleteAd(bool result);
    void OnReceiveIdleRewardDailyPack(NetReceiveIdleRewardDailyPack& reply);
    void OnClickOk() override { UiLobbyRewardPopupWindow::OnClickOk(); }

    const std::vector<Reward>& AdRewards() const { return _adRewards; }

protected:
    void OnCreate() override;

private:
    int32_t _lastClearStageIndex = 0;
    std::vector<Reward> _adRewards;
};

/// What the idle box holds, the rates per minute and the time built up; closing it claims the box.
class UiLobbyIdleRewardPopupWindow : public UiLobbyRewardPopupWindow {
public:
    /// The rates of the stage's idle row, then the built-up timer.
    void SetIdleRewardTimer(DateTime lastIdleRewardDate, int32_t lastClearStageIndex);
    /// Quits (the claim runs among the quit callbacks), stops the timer, then the stage tab's box grades.
    void OnClickOk() override;
    /// The timer text for `elapsed` since the last claim with a cap of `maxMinutes`: "hh:mm:ss" below the cap,
    /// the cap itself as "hh:mm:00" beyond it.
    static std::string TimerText(TimeSpan elapsed, int32_t maxMinutes, bool* capped = nullptr);

    engine::Label* TimerLabel() const { return _textTimer.Get(); }
    engine::Label* GoldLabel() const { return _textGold.Get(); }
    engine::Label* ExpLabel() const { return _textExp.Get(); }
    engine::Label* SkillPointLabel() const { return _textSkillPoint.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Routine IdleTimer();

    engine::Ref<engine::Label> _textTimer;
    engine::Ref<engine::Label> _textGold;
    engine::Ref<engine::Label> _textExp;
    engine::Ref<engine::Label> _textSkillPoint;
    DateTime _lastIdleRewardDate;
    int32_t _lastClearStageIndex = 0;
    engine::RoutineHandle _timer;
};

/// Shared by the stage tab and its popups: applies a reply's object and property deltas to the player store
/// (inserted objects always; updated objects and properties when `applyUpdates`).
void ApplyIdleDelta(const NetIdleDeltaReply& reply, bool applyUpdates);
/// "{0:D2}:{1:D2}:{2:D2}" of the hours, minutes and seconds left to the next UTC midnight.
std::string RemainTimeOfDayText();
