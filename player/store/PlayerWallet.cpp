// PlayerWallet: currency and point changes, amounts held, costs and free draws.
#include "player/store/PlayerWallet.h"

#include "player/notices/PlayerNotices.h"
#include "player/store/PlayerBags.h"
#include "player/store/PlayerSnapshot.h"

// Reads and changes the player's currencies and points in the snapshot's record, and passes item
// and token amounts to the bags. A purchase goes through two separate steps: IsEnoughCost compares
// each cost with GetRewardAmount, then ConsumeCost sends it to the method that lowers that amount.
// Neither step calls the other, so the caller keeps the order. Currency and skill point methods
// change the record when there is one and then tell PlayerNotices.
PlayerWallet::PlayerWallet(PlayerSnapshot& snapshot, PlayerBags& bags) : _snapshot(snapshot), _bags(bags) {}

void PlayerWallet::SetFreeGacha(const FreeGachaCount& freeGachaCount) {
    // The list comes into being with the first count, so an empty optional still means that no
    // count was ever set.
    if (!FreeGachas) FreeGachas.emplace();
    for (FreeGachaCount& f : *FreeGachas)
        if (f.AttrIdx == freeGachaCount.AttrIdx) {
            // Replacing the entry in place keeps one entry per AttrIdx: setting {7, 3} and then
            // {7, 2} leaves only {7, 2}.
            f = freeGachaCount;
            return;
        }
    FreeGachas->push_back(freeGachaCount);
}

int64_t PlayerWallet::RedGold() const { return _snapshot.PlayerOrEmpty().red_gold; }
int64_t PlayerWallet::QuorelGold() const { return _snapshot.PlayerOrEmpty().gold; }

int64_t PlayerWallet::GetRewardAmount(REWARD_TYPE type, int32_t tableId) const {
    // One table id may fill several stacks, so stacks of 30 and 25 count as 55. The total is
    // 64-bit because the stack amounts are 32-bit and their sum may exceed that.
    const auto sum = [tableId](const BagList& list) {
        int64_t total = 0;
        for (const auto& e : list)
            if (e->attr_idx == tableId) total += e->amount;
        return total;
    };
    const NetPlayerData& player = _snapshot.PlayerOrEmpty();
    switch (type) {
    case REWARD_TYPE::RED_GOLD: return player.red_gold;
    case REWARD_TYPE::GOLD: return player.gold;
    case REWARD_TYPE::DIAMOND: return player.diamond;
    case REWARD_TYPE::SKILL_POINT: return player.skill_point;
    case REWARD_TYPE::ITEM: return sum(_bags.ItemDatas);
    case REWARD_TYPE::TOKEN: return sum(_bags.TokenDatas);
    // A type not listed counts as nothing held, so a positive cost of that type is never enough.
    default: return 0;
    }
}

bool PlayerWallet::IsEnoughCost(const Cost& cost) const { return GetRewardAmount(cost.RewardType, cost.TableId) >= cost.Amount; }

bool PlayerWallet::IsEnoughCost(const std::vector<Cost>* costs) const {
    // A null list means the cost is unknown and cannot be paid, while an empty list costs nothing
    // and passes.
    if (!costs) return false;
    for (const Cost& c : *costs)
        if (!IsEnoughCost(c)) return false;
    return true;
}

void PlayerWallet::ConsumeCost(const Cost& cost) {
    switch (cost.RewardType) {
    case REWARD_TYPE::RED_GOLD: UseRedGold(cost.Amount); break;
    case REWARD_TYPE::DIAMOND: ConsumeDiamond(cost.Amount); break;
    case REWARD_TYPE::ITEM: _bags.ConstumeItem(cost.TableId, cost.Amount); break;
    case REWARD_TYPE::SKILL_POINT: UseSkillPoint(cost.Amount); break;
    case REWARD_TYPE::TOKEN: _bags.ConsumeToken(cost.TableId, cost.Amount); break;
    default: break; // gold changes only by the server's value
    }
}

void PlayerWallet::ConsumeCosts(const std::vector<Cost>& costs) {
    // Nothing is checked beforehand or rolled back here.
    for (const Cost& c : costs) ConsumeCost(c);
}

void PlayerWallet::AddRedGold(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("red gold")) p->red_gold += value;
    PlayerNotices::Get().UpdateRedGold();
}
void PlayerWallet::UseRedGold(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("red gold")) p->red_gold -= value;
    PlayerNotices::Get().UpdateRedGold();
}
void PlayerWallet::AddQuorelGold(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("gold")) p->gold += value;
    PlayerNotices::Get().UpdateQuorelGold();
}
void PlayerWallet::SetQuorelGold(int64_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("gold")) p->gold = value;
    PlayerNotices::Get().UpdateQuorelGold();
}
void PlayerWallet::AddDiamond(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("diamonds")) p->diamond += value;
    PlayerNotices::Get().UpdateDiamond();
}
void PlayerWallet::ConsumeDiamond(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("diamonds")) p->diamond -= value;
    PlayerNotices::Get().UpdateDiamond();
}
void PlayerWallet::AddSkillPoint(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("skill points")) p->skill_point += value;
    PlayerNotices::Get().UpdateSkillPoint();
}
void PlayerWallet::UseSkillPoint(int32_t value) {
    NetPlayerData* p = _snapshot.PlayerToChange("skill points");
    // With 3 points left, using 5 changes nothing, yet the notice below still goes out.
    if (p && p->skill_point >= value) p->skill_point -= value;
    PlayerNotices::Get().UpdateSkillPoint();
}
void PlayerWallet::AddStatPoint(int32_t value) {
    // Stat points change without a notice.
    if (NetPlayerData* p = _snapshot.PlayerToChange("stat points")) p->stat_point += value;
}
void PlayerWallet::UseStatPoint(int32_t value) {
    if (NetPlayerData* p = _snapshot.PlayerToChange("stat points")) p->stat_point -= value;
}
