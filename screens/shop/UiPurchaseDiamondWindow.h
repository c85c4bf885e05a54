// UiPurchaseDiamondWindow: the diamond window's daily free diamond, claimable once a UTC day.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "ui/framework/UiPopupWindow.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class UiTimer;

/// The free slot has two looks (0 claimable, 1 claimed) and, claimed, a countdown to the next UTC midnight.
class UiPurchaseDiamondWindow : public UiPopupWindow<UiPurchaseDiamondWindow> {
public:
    static constexpr std::string_view TIMER_FORMAT = "초기화까지 {0}";
    enum class FREE_STATE : int32_t { CLAIMABLE = 0, CLAIMED = 1 };

    /// Base open, then the free slot's look.
    void Open() override;
    using UiPopupWindow::Open;
    /// Claimed when the last claim falls on the current UTC day, else claimable.
    void InitializeFreeDiamond();
    /// Sends the claim, marks today as claimed at once and shows the claimed look.
    void OnClickFreeDiamond();
    /// Whether a claim made at `lastClaim` counts for the UTC day of `now`.
    static bool IsClaimedToday(const class DateTime& lastClaim, const class DateTime& now);

    FREE_STATE CurrentState() const;
    UiTimer* FreeTimer() const { return _freeTimer.Get(); }
    engine::Button* FreeButton() const { return _freeButton.Get(); }

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<engine::SceneObject>> _freeStates;
    engine::Ref<engine::Button> _freeButton;
    engine::Ref<UiTimer> _freeTimer;
};
