// UiNetNotices: what the game-server client shows, on the screens: the lobby top bar's disconnect mark.
#pragma once

#include "net/NetNotices.h"

/// Installed by the shell at start-up; holds nothing, finds the lobby top bar when called. The error texts and
/// the disconnect and error windows show nothing yet, as the base.
class UiNetNotices : public NetNotices {
public:
    void SetNetworkDisconnectState(bool isDisconnected) override;
};
