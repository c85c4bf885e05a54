// The daily free diamond's look, countdown and claim.
#include "screens/shop/UiPurchaseDiamondWindow.h"

#include <cmath>

#include "core/time/DateTime.h"
#include "core/time/TimeManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "ui/widgets/UiTimer.h"

// Shows the daily free diamond as claimable or claimed and sends the claim. Open and a claim both
// go through InitializeFreeDiamond, which derives the look from the last claim date in the player
// data.
void UiPurchaseDiamondWindow::OnCreate() {
    UiPopupWindow::OnCreate();
    // The order matches FREE_STATE: index 0 claimable, index 1 claimed.
    _freeStates = {BindObject("freeClaimable"), BindObject("freeClaimed")};
    _freeButton = BindNode<engine::Button>("buttonFreeDiamond");
    _freeTimer = BindNode<UiTimer>("freeTimer");
    engine::Ref<UiPurchaseDiamondWindow> self(this);
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiPurchaseDiamondWindow::Open() {
    UiPopupWindow::Open();
    InitializeFreeDiamond();
}

// Compares calendar days, not 24 hours: a claim at 23:59 no longer counts at 00:01. Both times
// must be UTC.
bool UiPurchaseDiamondWindow::IsClaimedToday(const DateTime& lastClaim, const DateTime& now) {
    return lastClaim.Year() == now.Year() && lastClaim.Month() == now.Month() && lastClaim.Day() == now.Day();
}

// Reads the look back from the scene; without a claimed object the answer is CLAIMABLE.
UiPurchaseDiamondWindow::FREE_STATE UiPurchaseDiamondWindow::CurrentState() const {
    const engine::SceneObject* claimed = _freeStates.size() > 1 ? _freeStates[1].Get() : nullptr;
    return claimed && claimed->ActiveSelf() ? FREE_STATE::CLAIMED : FREE_STATE::CLAIMABLE;
}

void UiPurchaseDiamondWindow::InitializeFreeDiamond() {
    const NetPlayerData* player = UserManager::Instance().PlayerData.get();
    const TimeManager& clock = TimeManager::Instance();
    // Missing player data counts as not claimed.
    const bool claimed = player && IsClaimedToday(player->last_daily_free_reward_date, clock.UTCNow());
    for (size_t i = 0; i < _freeStates.size(); ++i)
        if (engine::SceneObject* state = _freeStates[i].Get()) state->SetActive(static_cast<int>(i) == (claimed ? 1 : 0));
    engine::Button* button = _freeButton.Get();
    if (claimed) {
        if (UiTimer* timer = _freeTimer.Get()) {
            timer->SetTextFormat(TIMER_FORMAT);
            const auto seconds = static_cast<int32_t>(std::floor(clock.RemainTimeOfDay().TotalSeconds()));
            // Seconds are rounded down, so 0.8 left gives 0 and starts no countdown.
            if (seconds > 0) timer->Set(seconds, nullptr, nullptr);
        }
        return;
    }
    if (!button) return;
    engine::Ref<UiPurchaseDiamondWindow> self(this);
    // This runs on every claimable opening; without the removal, listeners would pile up and one
    // click would send several claims.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([self] { if (self) self->OnClickFreeDiamond(); });
}

void UiPurchaseDiamondWindow::OnClickFreeDiamond() {
    OnlineManager::Instance().SendFreeDiamond();
    // Must come before InitializeFreeDiamond, which reads this date; the claimed look then needs
    // no reply.
    if (NetPlayerData* player = UserManager::Instance().PlayerData.get())
        player->last_daily_free_reward_date = TimeManager::Instance().UTCNow();
    InitializeFreeDiamond();
}
