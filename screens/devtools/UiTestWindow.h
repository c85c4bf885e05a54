// UiTestWindow: a developer window with two buttons that open the mailbox and the market.
#pragma once

#include "ui/framework/UiBaseWindow.h"

/// Its buttons "buttonMailBox" and "buttonMarket" are bound to the two handlers.
class UiTestWindow : public UiBaseWindow {
public:
    void OnClickMailBox();
    void OnClickMarket();

protected:
    void OnCreate() override;
};
