// The stage tab's popups: quick battle purchases, the advert pack and the idle reward timer.
#include "screens/lobby/UiStagePopups.h"

#include <algorithm>

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "net/requests/NetIdleRewardRequests.h"
#include "player/store/PlayerTypes.h"
#include "player/UserManager.h"
#include "player/ads/AdManager.h"
#include "player/extensions/ExtensionsText.h"
#include "player/quest/QuestUtil.h"
#include "ui/framework/MainUiController.h"
#include "screens/lobby/UiLobbyBodyStageWindow.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/UiCostSlot.h"

namespace {

// Runs three popups of the stage tab: one sells quick battle packs, one grants a pack after an
// advert, and one shows the idle box filling up. The first two send a request and do the rest in
// its reply handler, which queues a reward popup, credits the player store and updates the local
// player record before refreshing what is on screen. Countdown texts come from coroutines that end
// once their label or window is no longer shown. Button, advert and request callbacks hold an
// engine::Ref and test it first, since the window may be gone when they run.
void PlayEffect(std::string_view name) {
    if (!SoundManager::IsNull()) SoundManager::Instance().PlayEffectSound(name, false, 1.0f);
}

// Keeps the order of the reply's list, and an empty list gives an empty result. The record's type
// is cast to REWARD_TYPE without a range check.
std::vector<Reward> ToRewardList(const std::vector<NetRewardInfo>& infos) {
    std::vector<Reward> rewards;
    rewards.reserve(infos.size());
    for (const NetRewardInfo& info : infos)
        rewards.push_back(Reward::FromRecord(static_cast<REWARD_TYPE>(info.type), info.idx, info.amount));
    return rewards;
}

// Only shows the rewards; the callers credit the store themselves, so a missing UI root or popup
// window costs the player nothing but the display.
void QueueRewardPopup(const std::vector<Reward>& rewards) {
    MainUiController* root = UiUtil::GetMainUiController();
    UiRewardPopupWindow* popup = root ? root->UiRewardPopupWindow() : nullptr;
    if (!popup) return;
    popup->SetItemRewards(&rewards, true);
    popup->AddOpenEvent();
}

/// Refreshes its label once a second while the label is shown; ends as soon as it is not.
engine::Routine CountdownToMidnight(engine::Ref<engine::Label> label, std::string format) {
    // Tested again after each wait, so a label hidden or destroyed in the meantime ends the
    // routine before its text is touched. Label and format are taken by value because the
    // coroutine outlives the call that started it.
    while (label && label->Owner().ActiveInHierarchy()) {
        label->SetText(engine::Format(format, RemainTimeOfDayText()));
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

} // namespace

std::string RemainTimeOfDayText() {
    const TimeSpan left = TimeManager::Instance().RemainTimeOfDay();
    // Each part is padded to two digits: 5 hours, 3 minutes and 9 seconds give "05:03:09".
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
}

void ApplyIdleDelta(const NetIdleDeltaReply& reply, bool applyUpdates) {
    UserManager& store = UserManager::Instance();
    store.ModifyInsertedObjects(reply.insertedObjectList);
    // With `applyUpdates` false the reply's updated objects and properties are dropped here, so
    // the caller must get those values some other way.
    if (!applyUpdates) return;
    store.UpdatedObjects(reply.updatedObjectList);
    store.UpdatePlayerProperties(reply.updatedPlayerPropertyList);
}

// ---- UiStageQuickBattlePopupWindow ----

void UiStageQuickBattlePopupWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    _textRemainTime = BindNode<engine::Label>("textRemainTime");
    _textRemainCount = BindNode<engine::Label>("textRemainCount");
    _costSlot = BindNode<UiCostSlot>("costSlot");
    engine::Ref<UiStageQuickBattlePopupWindow> self(this);
    // The null checks let a layout do without either button.
    if (auto* receive = BindNode<engine::Button>("buttonReceive", true))
        receive->OnClick().AddListener([self] { if (self) self->OnClickReceive(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiStageQuickBattlePopupWindow::Open() {
    UiPopupWindow::Open();
    // The price and the count are read from the player record on each opening, so a window that is
    // reused does not show the figures of its last use.
    RefreshCost();
    RefreshRemainTime();
    RefreshRemainCount();
}

// With a cap of 10 and 3 purchases today the result is 7. It is not clamped at zero, so callers
// have to test for zero or less.
int32_t UiStageQuickBattlePopupWindow::GetRemainCount() const {
    const UserManager& store = UserManager::Instance();
    return store.LimitQuickBattleCount() - store.PlayerOrEmpty().today_idle_reward_pack_receive_count;
}

void UiStageQuickBattlePopupWindow::RefreshRemainCount() {
    if (engine::Label* label = _textRemainCount.Get())
        label->SetText(engine::Format(TEXT_FORMAT_REMAIN_COUNT, GetRemainCount()));
}

// Rows count from 1: no purchase yet gives row 1, 9 purchases give row 10, and 15 still give row
// 10 because of MAX_COST_ROW.
int32_t UiStageQuickBattlePopupWindow::CostRowFor(int32_t todayCount) {
    return std::min(todayCount + 1, MAX_COST_ROW);
}

void UiStageQuickBattlePopupWindow::RefreshCost() {
    const int32_t row = CostRowFor(UserManager::Instance().PlayerOrEmpty().today_idle_reward_pack_receive_count);
    SetCost(TableManager::Instance().IdleRewardPackCostTableData()->FindData(row));
}

void UiStageQuickBattlePopupWindow::SetCost(const IdleRewardPackCostTable_IdleRewardPackCostData& row) {
    UiCostSlot* slot = _costSlot.Get();
    if (!slot) return;
    // Only the first entry of the cost list is shown. A row without costs puts an empty cost of
    // type NONE in the slot, so the previous price does not linger.
    if (!row.cost_list.empty()) slot->SetCost(row.cost_list.front(), false);
    else slot->SetCost(Cost(REWARD_TYPE::NONE, 0, 0), false);
}

void UiStageQuickBattlePopupWindow::RefreshRemainTime() {
    // The format is passed as a string of its own, which the coroutine keeps for its later passes.
    CoroutineManager::Instance().StartRoutine(CountdownToMidnight(_textRemainTime, std::string(TEXT_FORMAT_REMAIN_TIME)));
}

void UiStageQuickBattlePopupWindow::OnClickReceive() {
    // Stops a purchase beyond the day's cap before anything is sent. The count itself changes only
    // in the reply handler.
    if (GetRemainCount() <= 0) {
        UiUtil::SetSimpleMessage(NO_COUNT_TEXT);
        return;
    }
    // The request carries the number of the purchase being made, not the number already made:
    // after 3 purchases it sends 4. Unlike the price row, it is not limited by MAX_COST_ROW.
    const int32_t count = UserManager::Instance().PlayerOrEmpty().today_idle_reward_pack_receive_count + 1;
    engine::Ref<UiStageQuickBattlePopupWindow> self(this);
    NetReceiveIdleRewardPack* request = NetReceiveIdleRewardPack::Take();
    request->Reuse();
    request->Send(count, [self](NetReceiveIdleRewardPack& reply) { if (self) self->OnReceiveIdleRewardPack(reply); });
}

// A failed reply grants nothing but still redraws count and price. The window is left open either
// way, ready for the next purchase.
void UiStageQuickBattlePopupWindow::OnReceiveIdleRewardPack(NetReceiveIdleRewardPack& reply) {
    if (IsOk(reply.resultCode)) {
        UserManager& store = UserManager::Instance();
        // Raised before the two refreshes at the end, which derive the remaining count and the
        // next price row from this field.
        if (NetPlayerData* player = store.PlayerData.get()) player->today_idle_reward_pack_receive_count += 1;
        const std::vector<Reward> rewards = ToRewardList(reply.rewardInfoList);
        QueueRewardPopup(rewards);
        store.AddRewards(REWARD_EVENT_TYPE::IDLE_BOX, rewards);
        // The price was taken on the server: its changed currencies apply now, not at the next full refresh.
        ApplyIdleDelta(reply, true);
        QuestUtil::UpdateRepeatQuest(REPEAT_QUEST_TYPE::QUICK_BATTLE_TRY, 1);
        PlayEffect("Reward");
    }
    RefreshRemainCount();
    RefreshCost();
}

// ---- UiStageAdRewardPopupWindow ----

void UiStageAdRewardPopupWindow::OnCreate() {
    UiLobbyRewardPopupWindow::OnCreate();
    engine::Ref<UiStageAdRewardPopupWindow> self(this);
    if (auto* ads = BindNode<engine::Button>("buttonAds", true))
        ads->OnClick().AddListener([self] { if (self) self->OnClickAds(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

// Fills both the preview slots and `_adRewards`, which the reply handler shows again after the
// claim. It therefore has to run before the advert is played.
void UiStageAdRewardPopupWindow::SetAdsReward(int32_t lastClearStageIndex) {
    // Slots and list are emptied first, because the loop below appends and a second call would
    // otherwise add to the earlier stage's rewards.
    ClearItemSlots();
    _adRewards.clear();
    _lastClearStageIndex = lastClearStageIndex;
    const auto& row = TableManager::Instance().IdleCommonRewardTableData()->FindData(lastClearStageIndex);
    // The row holds amounts per minute, so a rate of 12 becomes 12 * 180 = 2160.
    for (const Reward& reward : row.reward_list) _adRewards.emplace_back(reward, reward.Amount * AD_REWARD_TIME);
    SetItemRewards(&_adRewards, true);
}

// First of three steps: the advert's result goes to OnCompleteAd, which sends the claim, and the
// reply goes to OnReceiveIdleRewardDailyPack.
void UiStageAdRewardPopupWindow::OnClickAds() {
    engine::Ref<UiStageAdRewardPopupWindow> self(this);
    // Made at the first advert, when the player's advert pass is known.
    AdManager::CreateInstance();
    AdManager::Instance().PlayAd(AD_TYPE::IDLE_BOX, [self](bool result) { if (self) self->OnCompleteAd(result); });
}

void UiStageAdRewardPopupWindow::OnCompleteAd(bool result) {
    // An advert that did not complete sends no claim; the popup stays open and the button can be
    // pressed again.
    if (!result) return;
    engine::Ref<UiStageAdRewardPopupWindow> self(this);
    NetReceiveIdleRewardDailyPack* request = NetReceiveIdleRewardDailyPack::Take();
    request->Reuse();
    request->Send([self](NetReceiveIdleRewardDailyPack& reply) { if (self) self->OnReceiveIdleRewardDailyPack(reply); });
}

void UiStageAdRewardPopupWindow::OnReceiveIdleRewardDailyPack(NetReceiveIdleRewardDailyPack& reply) {
    // On failure the popup stays open, and neither the store nor the claim date is touched.
    if (!IsOk(reply.resultCode)) return;
    // Shows the list built by SetAdsReward, while the amounts credited below come from the reply.
    QueueRewardPopup(_adRewards);
    UserManager& store = UserManager::Instance();
    for (const Reward& reward : ToRewardList(reply.rewardInfoList)) store.AddReward(REWARD_EVENT_TYPE::IDLE_BOX, reward);
    // The claim date is set before the stage tab is refreshed, so the tab is redrawn from a record
    // that already counts this claim.
    if (NetPlayerData* player = store.PlayerData.get())
        player->last_daily_idle_reward_date = TimeManager::Instance().UTCNow();
    MainUiController* root = UiUtil::GetMainUiController();
    if (UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr) stage->RefreshAdReward();
    PlayEffect("Reward");
    Quit();
}

// ---- UiLobbyIdleRewardPopupWindow ----

void UiLobbyIdleRewardPopupWindow::OnCreate() {
    UiLobbyRewardPopupWindow::OnCreate();
    _textTimer = BindNode<engine::Label>("textTimer");
    _textGold = BindNode<engine::Label>("textGold");
    _textExp = BindNode<engine::Label>("textExp");
    _textSkillPoint = BindNode<engine::Label>("textSkillPoint");
    engine::Ref<UiLobbyIdleRewardPopupWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiLobbyIdleRewardPopupWindow::SetIdleRewardTimer(DateTime lastIdleRewardDate, int32_t lastClearStageIndex) {
    _lastIdleRewardDate = lastIdleRewardDate;
    _lastClearStageIndex = lastClearStageIndex;
    const auto& row = TableManager::Instance().IdleCommonRewardTableData()->FindData(lastClearStageIndex);
    for (const Reward& reward : row.reward_list) {
        // Stays null for reward types that have no label here, and those entries of the row are
        // skipped.
        engine::Label* label = nullptr;
        switch (reward.RewardType) {
        case REWARD_TYPE::EXP: label = _textExp.Get(); break;
        case REWARD_TYPE::SKILL_POINT: label = _textSkillPoint.Get(); break;
        case REWARD_TYPE::RED_GOLD: label = _textGold.Get(); break;
        default: break;
        }
        if (label) label->SetText(engine::Format("+{0}/m", reward.Amount));
    }
    // A repeated call stops the earlier timer first; otherwise two routines would write the same
    // label.
    if (!CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_timer);
    _timer = CoroutineManager::Instance().StartRoutine(IdleTimer());
}

std::string UiLobbyIdleRewardPopupWindow::TimerText(TimeSpan elapsed, int32_t maxMinutes, bool* capped) {
    // The comparison is strict. With a cap of 600 minutes, 601 elapsed give "10:00:00" and set
    // `capped`, while exactly 600 still go through ToTimer and leave it false.
    const bool over = elapsed.TotalMinutes() > maxMinutes;
    if (capped) *capped = over;
    if (over) return engine::Format("{0:00}:{1:00}:00", maxMinutes / 60, maxMinutes % 60);
    return Extensions::ToTimer(elapsed);
}

// After a wait the window may no longer exist, so everything in the loop goes through `self` and
// not through bare members.
engine::Routine UiLobbyIdleRewardPopupWindow::IdleTimer() {
    engine::Ref<UiLobbyIdleRewardPopupWindow> self(this);
    while (self && self->Owner().ActiveInHierarchy()) {
        const TimeSpan elapsed = TimeManager::Instance().UTCNow() - self->_lastIdleRewardDate;
        bool capped = false;
        const std::string text = TimerText(elapsed, UserManager::Instance().IdleRewardMaxMinutes(), &capped);
        if (engine::Label* label = self->_textTimer.Get()) label->SetText(text);
        // The text no longer changes once the cap is passed, so the routine ends after writing it.
        // SetIdleRewardTimer starts a new one.
        if (capped) co_return;
        co_await CoroutineManager::Waitforseconds(1.0f);
    }
}

void UiLobbyIdleRewardPopupWindow::OnClickOk() {
    Quit();
    // The routine would end by itself at its next pass once the window is hidden; stopping it here
    // spares that wait.
    if (!CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_timer);
    MainUiController* root = UiUtil::GetMainUiController();
    // Comes after Quit because the claim runs among the quit callbacks, and the tab should be
    // redrawn after it.
    if (UiLobbyBodyStageWindow* stage = root ? root->UiLobbyBodyStageWindow() : nullptr) stage->RefreshIdleReward();
}
