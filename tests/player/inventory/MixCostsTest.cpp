// The costume mix's price sum: entries merge only when both the reward type and the table id agree, and an amount
// of 0 counts as 1 wherever the sum is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/inventory/MixCosts.h"

namespace {

struct MergeCase {
    const char* name;
    std::vector<std::vector<Cost>> lists;
    std::vector<Cost> sum;
};

class MixCostMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MixCostMerge, SumsByRewardTypeAndTableId) {
    std::vector<Cost> sum;
    for (const auto& list : GetParam().lists) MixCosts::Merge(sum, list);
    EXPECT_EQ(sum, GetParam().sum);
}

const Cost Gold(int32_t amount) { return Cost(REWARD_TYPE::GOLD, amount, 0); }
const Cost Item(int32_t id, int32_t amount) { return Cost(REWARD_TYPE::ITEM, amount, id); }

INSTANTIATE_TEST_SUITE_P(
    Lists, MixCostMerge,
    ::testing::Values(MergeCase{"TwoPairsOfOneGrade", {{Gold(100)}, {Gold(100)}}, {Gold(200)}},
                      MergeCase{"ZeroCountsAsOne", {{Gold(0)}, {Gold(0)}}, {Gold(2)}},
                      MergeCase{"ItemsKeepTheirIds", {{Item(601, 2)}, {Item(602, 3), Item(601, 1)}}, {Item(601, 3), Item(602, 3)}},
                      MergeCase{"FirstSeenOrder", {{Item(601, 1), Gold(10)}, {Gold(5)}}, {Item(601, 1), Gold(15)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
