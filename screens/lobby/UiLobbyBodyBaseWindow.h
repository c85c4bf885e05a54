// UiLobbyBodyBaseWindow: base of the lobby's body tabs: each show and hide replays the tab's music.
#pragma once

#include <cstdint>

#include "ui/framework/UiBaseWindow.h"

/// The type a body tab carries; numbered apart from the lobby's TAB_TYPE.
enum class LOBBY_TYPE : int32_t { Character = 0, Explore = 1, Stage = 2, Town = 3, Chatting = 4, MAX = 5 };

/// Each tab class passes its own type. Main thread only.
class UiLobbyBodyBaseWindow : public UiBaseWindow {
public:
    explicit UiLobbyBodyBaseWindow(LOBBY_TYPE type = LOBBY_TYPE::MAX) : _currentType(type) {}

    LOBBY_TYPE CurrentType() const { return _currentType; }
    /// Base display hook, then OnMenuChange, on showing and on hiding alike.
    void OnDisplay(bool isActive) override;
    /// The tab's music, then the top bar's currency list folds.
    void OnMenuChange();
    /// Plays the tab's background music; nothing here.
    virtual void PlayBG() {}
    /// Does nothing.
    void ResetBG() {}

protected:
    LOBBY_TYPE _currentType = LOBBY_TYPE::MAX;
};
