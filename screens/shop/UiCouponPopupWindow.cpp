// The coupon popup's field and its sending.
#include "screens/shop/UiCouponPopupWindow.h"

#include <string>

#include "core/util/StringUtil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "online/OnlineManager.h"

// Runs the coupon entry: Open empties the field, and a click on receive passes its text to
// OnlineManager and empties it again. No reply is handled here.
void UiCouponPopupWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _inputField = BindNode<engine::InputField>("inputField");
    engine::Ref<UiCouponPopupWindow> self(this);
    if (auto* receive = BindNode<engine::Button>("buttonReceive", true))
        receive->OnClick().AddListener([self] { if (self) self->OnClickReceive(); });
    if (auto* close = BindNode<engine::Button>("buttonClose", true))
        close->OnClick().AddListener([self] { if (self) self->OnClickX(); });
}

void UiCouponPopupWindow::Open() {
    UiBaseWindow::Open();
    if (engine::InputField* field = _inputField.Get()) field->SetTextWithoutNotify("");
}

void UiCouponPopupWindow::OnClickReceive() {
    engine::InputField* field = _inputField.Get();
    if (!field) return;
    const std::string code = field->Text();
    // A blank entry returns before the clearing below, so the field keeps its content.
    if (StringUtil::IsEmptyOrWhiteSpace(code)) return;
    OnlineManager::Instance().SendReceiveCouponReward(code);
    // `code` is a copy taken earlier, so emptying the field does not affect what was sent.
    field->SetTextWithoutNotify("");
}
