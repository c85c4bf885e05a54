// UiStatConsole: the panel on which the player spends stat points, embedded in other windows.
#pragma once

#include <functional>

#include "engine/ui/UiBehaviour.h"

/// A component of a window template. Main thread only.
class UiStatConsole : public engine::UiBehaviour {
public:
    /// Back to the player's current stats with nothing spent.
    void ResetConsole();
    /// What closing the console runs (its host's Quit).
    void SetOnQuit(std::function<void()> onQuit);
};
