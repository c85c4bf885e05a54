// UiNetworkLoadingWindow: the cover shown while a server reply is awaited, drawn above every static popup.
#pragma once

#include "ui/framework/UiStaticPopupWindow.h"

class UiNetworkLoadingWindow : public UiStaticPopupWindow<UiNetworkLoadingWindow> {
public:
    /// The base open, then the last place among its siblings.
    void Open() override {
        UiStaticPopupWindow::Open();
        Owner().SetAsLastSibling();
    }
    using UiStaticPopupWindow::Open;
};
