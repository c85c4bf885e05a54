// UiLobbyResourceHeader: the top bar of windows with their own header: a title and a row of currency slots.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/enums/RewardType.h"
#include "engine/ui/UiBehaviour.h"
#include "ui/util/HeaderData.h"

/// A component of the main scene; UiUtil's header stack switches it with the lobby top bar. Main thread only.
class UiLobbyResourceHeader : public engine::UiBehaviour {
public:
    /// Replaces the slots by those of the flags set in `flag`.
    void SetResourceHeader(RESOURCE_COIN_FLAG flag);
    /// Refreshes the amount of the slot of (type, tableId) when there is one.
    void UpdateResource(REWARD_TYPE type, int32_t tableId);
    /// Shows the title, or hides it for an empty or blank text.
    void SetTitle(std::string_view text);
};
