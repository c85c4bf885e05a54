// The test window's two buttons: the mailbox and the town market.
#include "screens/devtools/UiTestWindow.h"

#include "engine/ui/Selectable.h"
#include "screens/mail/UiMailBoxPopupWIndow.h"
#include "screens/town/UiTownMarketWindow.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"

// Wires two buttons to handlers that open the mailbox and the town market through the main UI
// controller. A button that cannot be bound is left out, and a tap does nothing while the
// controller or the wanted window is null.
void UiTestWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    // The listeners hold this reference and test it at each tap, instead of keeping a bare
    // pointer.
    engine::Ref<UiTestWindow> self(this);
    if (auto* mail = BindNode<engine::Button>("buttonMailBox", true))
        mail->OnClick().AddListener([self] { if (self) self->OnClickMailBox(); });
    if (auto* market = BindNode<engine::Button>("buttonMarket", true))
        market->OnClick().AddListener([self] { if (self) self->OnClickMarket(); });
}

void UiTestWindow::OnClickMailBox() {
    if (MainUiController* root = UiUtil::GetMainUiController())
        if (UiMailBoxPopupWIndow* mailbox = root->UiMailBoxPopupWIndow()) mailbox->Open();
}

void UiTestWindow::OnClickMarket() {
    if (MainUiController* root = UiUtil::GetMainUiController())
        if (UiTownMarketWindow* market = root->UiTownMarketWindow()) market->Open();
}
