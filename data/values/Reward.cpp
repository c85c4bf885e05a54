// Normalisation and cell text form of Reward.
#include "data/values/Reward.h"

#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

namespace {

// Currencies and points: counted by amount only, so their index carries nothing.
bool IsAmountOnly(REWARD_TYPE type) {
    switch (type) {
    case REWARD_TYPE::RED_GOLD:
    case REWARD_TYPE::GOLD:
    case REWARD_TYPE::DIAMOND:
    case REWARD_TYPE::SKILL_POINT:
    case REWARD_TYPE::STAT_POINT:
    case REWARD_TYPE::GUILD_COIN:
    case REWARD_TYPE::FRIEND_COIN:
    case REWARD_TYPE::ARENA_COIN:
    case REWARD_TYPE::EXP: return true;
    // NONE and undefined values land here and so keep their index.
    default: return false;
    }
}

// Costumes, skills and equipment: one thing per reward, so their amount carries nothing.
bool IsUnique(REWARD_TYPE type) {
    return type == REWARD_TYPE::COSTUME || type == REWARD_TYPE::SKILL || type == REWARD_TYPE::EQUIPMENT;
}

} // namespace

// (GOLD, 7, 500) is stored as index 0, amount 500, and (COSTUME, 12, 3) as index 12, amount 0, so
// rewards that differ only in the meaningless field compare equal.
Reward::Reward(REWARD_TYPE rewardType, int32_t index, int32_t amount) : RewardType(rewardType), Index(index), Amount(amount) {
    if (IsAmountOnly(rewardType)) {
        Index = 0;
    } else if (IsUnique(rewardType)) {
        Amount = 0;
    }
}

// Sets the fields directly, without the normalisation above: a unique kind given amount 3 keeps
// the 3.
Reward::Reward(const Reward& reward, int32_t amount) : RewardType(reward.RewardType), Index(reward.Index), Amount(amount) {}

// Assigns field by field because the three-argument constructor would zero the index or the amount
// of some types.
Reward Reward::FromRecord(REWARD_TYPE rewardType, int32_t index, int32_t amount) {
    Reward reward;
    reward.RewardType = rewardType;
    reward.Index = index;
    reward.Amount = amount;
    return reward;
}

bool Reward::TryParse(std::string_view text, Reward& out, std::string* error) {
    CellTokens tokens(text, error);
    if (tokens.Count() == 0) return tokens.Fail("no token");
    Reward reward;
    if (!tokens.ReadEnum(0, reward.RewardType)) return false;
    // The type decides which field token 1 fills: [GOLD,500] sets Amount, [COSTUME,12] sets Index,
    // and the other field stays 0.
    if (IsAmountOnly(reward.RewardType)) {
        if (!tokens.ReadInt(1, "amount", reward.Amount)) return false;
    } else if (IsUnique(reward.RewardType)) {
        if (!tokens.ReadInt(1, "index", reward.Index)) return false;
    } else {
        if (!tokens.ReadInt(1, "index", reward.Index)) return false;
        // Must come before the optional read, which overwrites it; an explicit amount of 0 is
        // therefore kept as 0.
        reward.Amount = 1;
        if (tokens.Has(2) && !tokens.ReadInt(2, "amount", reward.Amount)) return false;
    }
    out = reward;
    return true;
}

bool Reward::IsMultipleType() const { return !IsUnique(RewardType); }
