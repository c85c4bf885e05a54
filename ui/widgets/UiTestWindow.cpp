// The test window's two buttons; the windows they open arrive with the mail and town market screens.
#include "ui/widgets/UiTestWindow.h"

#include "engine/ui/Selectable.h"

void UiTestWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    engine::Ref<UiTestWindow> self(this);
    if (auto* mail = BindNode<engine::Button>("buttonMailBox", true))
        mail->OnClick().AddListener([self] { if (self) self->OnClickMailBox(); });
    if (auto* market = BindNode<engine::Button>("buttonMarket", true))
        market->OnClick().AddListener([self] { if (self) self->OnClickMarket(); });
}

void UiTestWindow::OnClickMailBox() {
    // PENDING: UiMailBoxPopupWIndow::Instance()->Open() once the mailbox popup exists (mail screens issue).
}

void UiTestWindow::OnClickMarket() {
    // PENDING: UiUtil::GetMainUiController()->UiTownMarketWindow()->Open() once the market window exists (town
    // market issue).
}
