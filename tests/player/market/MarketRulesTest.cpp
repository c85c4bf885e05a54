// The market's rules without a window: the seller's price and count, the grouping of a category reply into rows
// with their lowest price, and the category kinds and strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "player/market/MarketRules.h"

namespace {

// The expected outcome of one typed text on two separate paths: leaving the field and registering.
// The shown value can be set while the registered one is none, as for zero and negative prices.
struct PriceCase {
    const char* name;
    const char* typed;
    std::optional<int64_t> shownAfterLeaving;  // none: the text is left alone and the hint shows
    std::optional<int32_t> registered;         // none: "가격을 입력해주세요."
};

class MarketPrice : public ::testing::TestWithParam<PriceCase> {};

// Both calls get the raw typed text, so registering has to round and cap by itself and can't count
// on the field having been left first.
TEST_P(MarketPrice, LeavingTheFieldAndRegistering) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(MarketRules::NormalizeOnLeave(c.typed), c.shownAfterLeaving);
    EXPECT_EQ(MarketRules::RegisterPrice(c.typed), c.registered);
}

// A price goes up to the next multiple of 100 and stops at 100000000: 150 becomes 200, and
// 99999950 lands exactly on the cap. 99999999999 doesn't fit 32 bits, so it must be read in a
// wider type before it is capped. Text that isn't wholly a number apart from outer blanks gives
// none on both paths.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarketPrice,
    ::testing::Values(PriceCase{"RoundedUpToAHundred", "150", 200, 200},
                      PriceCase{"AWholeHundredStays", "300", 300, 300},
                      PriceCase{"OneGoldIsAHundred", "1", 100, 100},
                      PriceCase{"AboveTheCap", "100000050", 100000000, 100000000},
                      PriceCase{"RoundingReachesTheCap", "99999950", 100000000, 100000000},
                      PriceCase{"FarAboveEvenThirtyTwoBits", "99999999999", 100000000, 100000000},
                      PriceCase{"BlanksAround", " 250 ", 300, 300},
                      PriceCase{"ZeroStaysButIsRefused", "0", 0, std::nullopt},
                      PriceCase{"NegativeStaysButIsRefused", "-500", -500, std::nullopt},
                      PriceCase{"Empty", "", std::nullopt, std::nullopt},
                      PriceCase{"NotANumber", "12a", std::nullopt, std::nullopt},
                      PriceCase{"Separators", "1,000", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The lower bound wins over the amount: for 2 of 0, limiting to the amount gives 0 and raising to
// one then gives 1. The reverse order would end at 0.
TEST(MarketCount, StaysWithinOneAndTheAmount) {
    struct Case { int count, amount, kept; };
    for (const Case& c : {Case{0, 5, 1}, Case{1, 5, 1}, Case{5, 5, 5}, Case{6, 5, 5}, Case{-3, 5, 1}, Case{2, 0, 1}})
        EXPECT_EQ(MarketRules::ClampCount(c.count, c.amount), c.kept) << c.count << " of " << c.amount;
}

NetMarketCategoryInfo MarketEntry(int32_t id, int32_t level, int64_t price, int32_t count = 1) {
    NetMarketCategoryInfo e;
    e.attrIdx = id;
    e.level = level;
    e.lowPrice = price;
    e.count = count;
    return e;
}

/// The goods id and levels of each row.
std::vector<std::vector<std::pair<int32_t, int32_t>>> Shape(const std::vector<std::vector<NetMarketCategoryInfo>>& rows) {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> shape;
    for (const auto& row : rows) {
        // The row is opened before its entries are read, so an empty row would still show up in
        // the comparison.
        shape.emplace_back();
        for (const auto& e : row) shape.back().emplace_back(e.attrIdx, e.level);
    }
    return shape;
}

TEST(MarketRows, GroupedByAdjacentGoodsIds) {
    using S = std::vector<std::vector<std::pair<int32_t, int32_t>>>;
    // Only neighbours are compared and the reply's order is kept, so ids 5, 5, 6, 5 make three
    // rows.
    EXPECT_EQ(Shape(MarketRules::GroupRows({MarketEntry(5, 0, 10), MarketEntry(5, 1, 20), MarketEntry(6, 0, 30), MarketEntry(5, 2, 40)})),
              (S{{{5, 0}, {5, 1}}, {{6, 0}}, {{5, 2}}}))
        << "the same id apart makes two rows";
    // Id 0 matches whatever follows it, so 7 joins its row. 8 is then compared with 7, not with
    // the row's leading 0, and opens a new row.
    EXPECT_EQ(Shape(MarketRules::GroupRows({MarketEntry(0, 0, 10), MarketEntry(7, 1, 20), MarketEntry(8, 0, 5)})), (S{{{0, 0}, {7, 1}}, {{8, 0}}}))
        << "an entry after id 0 joins its row";
    EXPECT_TRUE(MarketRules::GroupRows({}).empty());
}

// A price of 0 means unpriced and must not win as the minimum; 0 comes back only when no entry has
// a price.
TEST(MarketRows, TheLowestPriceSkipsAnUnpricedFirstEntry) {
    EXPECT_EQ(MarketRules::LowPrice({MarketEntry(5, 0, 0), MarketEntry(5, 1, 700), MarketEntry(5, 2, 900)}), 700);
    EXPECT_EQ(MarketRules::LowPrice({MarketEntry(5, 0, 900), MarketEntry(5, 1, 300)}), 300);
    EXPECT_EQ(MarketRules::LowPrice({MarketEntry(5, 0, 0)}), 0);
}

TEST(MarketCategories, KindsRewardTypesAndStrips) {
    using C = MARKET_CATEGORY;
    using K = MarketRules::CATEGORY_KIND;
    struct Case { C category; K kind; REWARD_TYPE reward; };
    // Kind and reward type are checked apart because one doesn't imply the other: PET and NONE
    // have the kind ITEM but no reward type.
    for (const Case& c : {Case{C::HEAD_FIGHTER, K::EQUIPMENT, REWARD_TYPE::EQUIPMENT}, Case{C::QUIVER, K::EQUIPMENT, REWARD_TYPE::EQUIPMENT},
                          Case{C::ORB, K::EQUIPMENT, REWARD_TYPE::EQUIPMENT}, Case{C::LOOK_MAIN_HAND, K::COSTUME, REWARD_TYPE::COSTUME},
                          Case{C::FACE_DOWN, K::COSTUME, REWARD_TYPE::COSTUME}, Case{C::ITEM_SCROLL, K::ITEM, REWARD_TYPE::ITEM},
                          Case{C::PET, K::ITEM, REWARD_TYPE::NONE}, Case{C::NONE, K::ITEM, REWARD_TYPE::NONE}})
        EXPECT_TRUE(MarketRules::KindOf(c.category) == c.kind && MarketRules::RewardTypeOf(c.category) == c.reward)
            << static_cast<int>(c.category);
    // Strips 0 to 4 are joined without removing duplicates, so a category listed on two strips
    // would raise the total of 28.
    std::vector<C> shown;
    for (int index = 0; index < 5; ++index)
        for (C category : MarketRules::SubCategories(index)) shown.push_back(category);
    EXPECT_EQ(shown.size(), 28u);
    for (C never : {C::LOOK_MAIN_HAND, C::LOOK_SUB_HAND, C::LOOK_BODY, C::PET})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), never), 0) << static_cast<int>(never);
    EXPECT_TRUE(MarketRules::SubCategories(5).empty());
    EXPECT_EQ(MarketRules::SubCategories(0).front(), C::SWORD);
}

TEST(MarketListings, EnchantableWhileAnOptionIsEmpty) {
    NetMarketData listing;
    EXPECT_TRUE(MarketRules::IsEnchantable(listing));
    // Three filled options still leave one empty, so the result flips only once the fourth is set.
    listing.option_idx_0 = listing.option_idx_1 = listing.option_idx_2 = 3;
    EXPECT_TRUE(MarketRules::IsEnchantable(listing));
    listing.option_idx_3 = 4;
    EXPECT_FALSE(MarketRules::IsEnchantable(listing));
}

} // namespace
