// UiCouponPopupWindow: a coupon code typed by the player, sent to the server to redeem; the rewards come by mail.
#pragma once

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class InputField;
} // namespace engine

/// Reached through the main UI controller's accessor.
class UiCouponPopupWindow : public UiBaseWindow {
public:
    /// Base open with an empty field (no change event).
    void Open() override;
    using UiBaseWindow::Open;
    /// Sends the code as typed unless it is blank, and empties the field; the popup stays open.
    void OnClickReceive();

    engine::InputField* InputField() const { return _inputField.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::InputField> _inputField;
};
