// Cost: what an action consumes, as a table cell and as a computed price.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/enums/RewardType.h"

/// A price: what is paid, how much, and with which item or token. A value type, copied on assignment.
struct Cost {
    REWARD_TYPE RewardType = REWARD_TYPE::NONE;
    int32_t Amount = 0;
    /// The item or token paid with when `RewardType` is ITEM or TOKEN; 0 otherwise.
    int32_t TableId = 0;

    Cost() = default;
    /// Field by field.
    Cost(REWARD_TYPE rewardType, int32_t amount, int32_t tableId) : RewardType(rewardType), Amount(amount), TableId(tableId) {}

    /// Reads a cell: [TYPE,amount] (table id 0) or [TYPE,tableId,amount]; tokens after the third are ignored.
    /// On failure returns false, leaves `out` unchanged and sets `error` when given.
    static bool TryParse(std::string_view text, Cost& out, std::string* error = nullptr);

    bool operator==(const Cost&) const = default;
};
