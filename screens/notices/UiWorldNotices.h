// UiWorldNotices: what the world driver and the battle rules show, on the screens: messages, the loading band,
// and a battle's hand-over to the lobby tab that records its result.
#pragma once

#include "world/driver/WorldNotices.h"

/// Installed in the world driver by the shell at start-up; holds nothing, finds the windows when called.
class UiWorldNotices final : public WorldNotices {
public:
    void SetMessage(std::string_view message, std::string_view title) override;
    void BeginLoading() override;
    void EndLoading() override;
    void OpenLobbyUi(LOBBY_TAB tab) override;
    /// The stage tab records the clear; nothing when the main scene or its lobby is gone.
    void ClearStage() override;
    void FailStage() override;
    void ClearInfiniteTower() override;
    void FailInfiniteTower() override;
};
