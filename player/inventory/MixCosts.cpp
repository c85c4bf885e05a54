// MixCosts: summing the costume mix's prices by (reward type, table id).
#include "player/inventory/MixCosts.h"

#include "data/tables/CostumeTables.h"
#include "data/tables/TableManager.h"
#include "player/inventory/MixPairData.h"

namespace {

// Null means no price is available, and both sums then skip the pair. Otherwise the pointer leads
// into the table row itself, not to a copy.
const std::vector<Cost>* PriceOfGrade(int grade) {
    if (TableManager::IsNull()) return nullptr;
    const auto* row = TableManager::Instance().CostumeMixCostTableData()->TryFindData(grade);
    return row ? &row->cost_list : nullptr;
}

} // namespace

namespace MixCosts {

void Merge(std::vector<Cost>& sum, std::span<const Cost> costs) {
    for (const Cost& cost : costs) {
        const int32_t amount = cost.Amount == 0 ? 1 : cost.Amount;
        bool merged = false;
        // Merging an amount of 0 and then 3 under one key gives 1 + 3 = 4. The search stops at the
        // first match, so the amount is added once.
        for (Cost& held : sum)
            if (held.RewardType == cost.RewardType && held.TableId == cost.TableId) {
                held.Amount += amount;
                merged = true;
                break;
            }
        if (!merged) sum.emplace_back(cost.RewardType, amount, cost.TableId);
    }
}

std::vector<Cost> OfSentPairs(std::span<MixPairData* const> pairs) {
    std::vector<Cost> sum;
    for (const MixPairData* pair : pairs) {
        // Stopping here, where OfPairs skips, makes the sums differ: for a complete, an incomplete
        // and a complete pair, all with grades, this counts the first and OfPairs counts all
        // three.
        if (!pair || !pair->IsComleteSlot()) break;
        if (const auto* price = PriceOfGrade(pair->MixTargetGrade)) Merge(sum, *price);
    }
    return sum;
}

std::vector<Cost> OfPairs(std::span<MixPairData* const> pairs) {
    std::vector<Cost> sum;
    for (const MixPairData* pair : pairs) {
        if (!pair || pair->MixTargetGrade == MixPairData::INVAILD_GRADE) continue;
        if (const auto* price = PriceOfGrade(pair->MixTargetGrade)) Merge(sum, *price);
    }
    return sum;
}

} // namespace MixCosts
