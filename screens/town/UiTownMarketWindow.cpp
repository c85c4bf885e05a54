// The market host's tab switching and header.
#include "screens/town/UiTownMarketWindow.h"

#include "screens/lobby/HeaderData.h"
#include "screens/lobby/UiUtilHeader.h"
#include "screens/town/TownHostTabs.h"
#include "ui/framework/UiBaseMenuTab.h"
#include "ui/util/UiUtil.h"

// Hosts the buy, sell and payment windows and tracks the current one in _currentTabWindow. Open
// and the tab clicks both end in SetMainMarketWindow, which picks the window and lets
// SwitchHostChild do the change; Quit passes the same reference to QuitHostChild.
void UiTownMarketWindow::OnCreate() {
    UiBaseWindow::OnCreate();
    _tabMarketCatogory = BindNode<UiBaseMenuTab>("tabMarketCatogory");
    // The browse, sell and sales collection tabs are the market screens' windows on these nodes.
    _uiMarketWindow = BindNode<UiBaseWindow>("uiMarketWindow");
    _uiMarketSellWindow = BindNode<UiBaseWindow>("uiMarketSellWindow");
    _uiMarketPaymentWindow = BindNode<UiBaseWindow>("uiMarketPaymentWindow");
    engine::Ref<UiTownMarketWindow> self(this);
    if (UiBaseMenuTab* tabs = _tabMarketCatogory.Get())
        tabs->EventOnClickTab.AddListener([self](int index) { if (self) self->OnClickMenu(index); });
}

UiBaseWindow* UiTownMarketWindow::TabWindow(STAT_TYPE type) const {
    switch (type) {
    case STAT_TYPE::BUY: return _uiMarketWindow.Get();
    case STAT_TYPE::SELL: return _uiMarketSellWindow.Get();
    case STAT_TYPE::PAYMENT: return _uiMarketPaymentWindow.Get();
    }
    return nullptr;
}

void UiTownMarketWindow::Open() {
    UiBaseWindow::Open();
    UiUtil::OpenHeaderResource(this, RESOURCE_COIN_FLAG::GOLD, TitleText);
    // Each opening starts on the buy tab, whichever tab was current before.
    SetMainMarketWindow(static_cast<int>(STAT_TYPE::BUY));
}

void UiTownMarketWindow::SetMainMarketWindow(int index) {
    UiBaseWindow* next = _currentTabWindow.Get();
    // The range is tested before the cast: 1 gives the sell window, while -1 or 3 leaves `next` at
    // the current window.
    if (index >= 0 && index <= static_cast<int>(STAT_TYPE::PAYMENT)) next = TabWindow(static_cast<STAT_TYPE>(index));
    SwitchHostChild(_currentTabWindow, next, _tabMarketCatogory.Get(), index);
}

void UiTownMarketWindow::Quit() {
    UiBaseWindow::Quit();
    QuitHostChild(_currentTabWindow);
}

void UiTownMarketWindow::OnMyGoodsRegisted() {
    UiBaseWindow* sell = _uiMarketSellWindow.Get();
    // The null test comes first because a missing sell window would equal an empty current one and
    // then be used below.
    if (!sell || _currentTabWindow.Get() != sell) return;
    // The sell tab's refresh asks the server for its listings again.
    sell->RefreshWindow();
}
