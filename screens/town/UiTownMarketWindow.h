// UiTownMarketWindow: the market host: the gold header "경매장" and the buy, sell and payment tabs.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "ui/framework/UiBaseWindow.h"

class UiBaseMenuTab;

/// A screen window (kind WINDOW) reached through MainUiController::UiTownMarketWindow. Its three tab windows are
/// child windows of its template ("uiMarketWindow", "uiMarketSellWindow", "uiMarketPaymentWindow"); it holds them
/// as non-owning references.
class UiTownMarketWindow : public UiBaseWindow {
public:
    enum class STAT_TYPE : int32_t { BUY = 0, SELL = 1, PAYMENT = 2 };
    static constexpr std::string_view TitleText = "경매장";

    /// Base open; the gold header with the title; the buy tab.
    void Open() override;
    /// Base close, then the current tab window is closed and forgotten.
    void Quit() override;
    /// Closes the current tab window; opens the one of `index` (another index keeps the previous one); marks it.
    void SetMainMarketWindow(int index);
    void OnClickMenu(int index) { SetMainMarketWindow(index); }
    /// After a registration: the sell tab, when shown, asks for its page again.
    void OnMyGoodsRegisted();

    UiBaseWindow* CurrentTabWindow() const { return _currentTabWindow.Get(); }
    UiBaseWindow* TabWindow(STAT_TYPE type) const;

protected:
    void OnCreate() override;

private:
    engine::Ref<UiBaseMenuTab> _tabMarketCatogory;
    engine::Ref<UiBaseWindow> _uiMarketWindow;
    engine::Ref<UiBaseWindow> _uiMarketSellWindow;
    engine::Ref<UiBaseWindow> _uiMarketPaymentWindow;
    engine::Ref<UiBaseWindow> _currentTabWindow;
};
