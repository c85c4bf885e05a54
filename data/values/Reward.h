// Reward: what the player receives, as a table cell and as a computed value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/enums/RewardType.h"

/// What is given: reward type, table index and amount. A value type, copied on assignment.
struct Reward {
    REWARD_TYPE RewardType = REWARD_TYPE::NONE;
    /// Table key of the rewarded thing; 0 for currencies and points.
    int32_t Index = 0;
    /// How many; 0 for the unique kinds (costume, skill, equipment), counted one per reward.
    int32_t Amount = 0;

    Reward() = default;
    /// Normalising: currencies and points keep no index, unique kinds keep no amount, the rest stays as given.
    Reward(REWARD_TYPE rewardType, int32_t index, int32_t amount);
    /// A copy of `reward` with `Amount` replaced (scaled or summed amounts).
    Reward(const Reward& reward, int32_t amount);
    Reward(const Reward&) = default;
    Reward& operator=(const Reward&) = default;

    /// Fields as the server record holds them, without normalisation.
    static Reward FromRecord(REWARD_TYPE rewardType, int32_t index, int32_t amount);

    /// Reads a cell: [TYPE,amount] for currencies and points, [TYPE,index] for unique kinds (later tokens ignored),
    /// [TYPE,index] or [TYPE,index,amount] for every other type (amount 1 when absent). On failure returns false,
    /// leaves `out` unchanged and sets `error` when given.
    static bool TryParse(std::string_view text, Reward& out, std::string* error = nullptr);

    /// False for COSTUME, SKILL and EQUIPMENT (one entry each); true for every other value, undefined ones included.
    bool IsMultipleType() const;

    bool operator==(const Reward&) const = default;
};
