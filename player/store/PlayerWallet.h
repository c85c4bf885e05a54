// PlayerWallet: what the player can spend: the record's currencies and points, the costs that take them or take
// items and tokens, and the free draws left.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/enums/RewardType.h"
#include "data/values/Cost.h"
#include "player/store/PlayerTypes.h"

class PlayerBags;
class PlayerSnapshot;

/// A part of the player store. Every change of a currency refreshes the top bars' value of it. Main thread only.
class PlayerWallet {
public:
    /// The currencies live in the record; items and tokens in the bags.
    PlayerWallet(PlayerSnapshot& snapshot, PlayerBags& bags);

    /// Absent until first set.
    std::optional<std::vector<FreeGachaCount>> FreeGachas;
    void SetFreeGacha(const FreeGachaCount& freeGachaCount);

    int64_t RedGold() const;
    int64_t QuorelGold() const;
    /// Currencies and points; for ITEM and TOKEN the sum over every stack of the table id.
    int64_t GetRewardAmount(REWARD_TYPE type, int32_t tableId) const;
    bool IsEnoughCost(const Cost& cost) const;
    bool IsEnoughCost(const std::vector<Cost>* cost) const;
    /// Never lowers gold: gold changes only by a server value.
    void ConsumeCost(const Cost& cost);
    void ConsumeCosts(const std::vector<Cost>& costs);

    void AddRedGold(int32_t value);
    void UseRedGold(int32_t value);
    void AddQuorelGold(int32_t value);
    void SetQuorelGold(int64_t value);
    void AddDiamond(int32_t value);
    void ConsumeDiamond(int32_t value);
    void AddSkillPoint(int32_t value);
    /// Only while enough points are left.
    void UseSkillPoint(int32_t value);
    void AddStatPoint(int32_t value);
    void UseStatPoint(int32_t value);

private:
    PlayerSnapshot& _snapshot;
    PlayerBags& _bags;
};
