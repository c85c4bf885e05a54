// WorldNotices: what the world driver shows on the screens (messages, the loading screen, the battle's end).
#pragma once

#include <cstdint>
#include <string_view>

/// Implemented by the screens and installed in the world driver at start-up; the driver calls it at the moment and in
/// the order a direct call would happen. With none installed the calls do nothing. (A rule's toast goes through
/// PlayerNotices::SetSimpleMessage.)
class WorldNotices {
public:
    /// The lobby's body tabs.
    enum class LOBBY_TAB : int32_t {
        TOWN = 0,
        EXPLORE = 1,
        STAGE = 2,
        CHARACTER = 3,
        CHAT = 4,
    };

    virtual ~WorldNotices() = default;
    /// The one-button message window with this text and title.
    virtual void SetMessage(std::string_view message, std::string_view title) = 0;
    /// Shows the loading screen.
    virtual void BeginLoading() = 0;
    /// Hides the loading screen.
    virtual void EndLoading() = 0;
    /// Opens the lobby on a tab (closing the battle window, which destroys the battle world).
    virtual void OpenLobbyUi(LOBBY_TAB tab) = 0;
    /// The stage tab records the clear of the active stage and moves on to the idle world.
    virtual void ClearStage() = 0;
    /// The stage tab opens the stage-fail popup.
    virtual void FailStage() = 0;
    /// The explore tab records the clear of the current tower floor.
    virtual void ClearInfiniteTower() = 0;
    /// The explore tab opens the fail popup and the tower window.
    virtual void FailInfiniteTower() = 0;
};
