// Reward and Cost: normalisation of computed values and the cell text forms of table rows.
#include <gtest/gtest.h>

#include <string>

#include "data/values/Cost.h"
#include "data/values/Reward.h"

namespace {

// Pins down which fields survive when a value is built from numbers, and how cells turn into
// rewards and costs. The three-value Reward constructor clears the field its type does not count,
// while FromRecord stores what it is given. Expected parse results for rewards are therefore
// written with FromRecord, so they state the final fields literally instead of passing through the
// rule under test. Failing parses start from a recognisable value that must come back unchanged.
struct NormaliseCase {
    REWARD_TYPE type;
    int32_t index, amount;
    int32_t wantIndex, wantAmount;
    bool multiple;
};

class RewardNormalise : public testing::TestWithParam<NormaliseCase> {};

// Three outcomes are possible. Currencies and points lose the index: GOLD with 1001 and 500
// becomes 0 and 500. COSTUME, SKILL and EQUIPMENT lose the amount: 2001 and 5 becomes 2001 and 0.
// The remaining types keep both.
TEST_P(RewardNormalise, KeepsWhatTheKindCounts) {
    const NormaliseCase& c = GetParam();
    const Reward reward(c.type, c.index, c.amount);
    EXPECT_EQ(reward.RewardType, c.type);
    EXPECT_EQ(reward.Index, c.wantIndex);
    EXPECT_EQ(reward.Amount, c.wantAmount);
    EXPECT_EQ(reward.IsMultipleType(), c.multiple);
}

// In these cases IsMultipleType is false exactly where the amount is cleared. The undefined type
// 99 keeps both numbers and counts as multiple, so an unknown type loses no data.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardNormalise,
    testing::Values(NormaliseCase{REWARD_TYPE::NONE, 4, 5, 4, 5, true},
                    NormaliseCase{REWARD_TYPE::RED_GOLD, 1001, 500, 0, 500, true},
                    NormaliseCase{REWARD_TYPE::GOLD, 1001, 500, 0, 500, true},
                    NormaliseCase{REWARD_TYPE::DIAMOND, 3, 50, 0, 50, true},
                    NormaliseCase{REWARD_TYPE::COSTUME, 2001, 5, 2001, 0, false},
                    NormaliseCase{REWARD_TYPE::ITEM, 1001, 3, 1001, 3, true},
                    NormaliseCase{REWARD_TYPE::SKILL, 301, 2, 301, 0, false},
                    NormaliseCase{REWARD_TYPE::SKILL_POINT, 9, 10, 0, 10, true},
                    NormaliseCase{REWARD_TYPE::STAT_POINT, 9, 10, 0, 10, true},
                    NormaliseCase{REWARD_TYPE::GUILD_COIN, 9, 10, 0, 10, true},
                    NormaliseCase{REWARD_TYPE::FRIEND_COIN, 9, 10, 0, 10, true},
                    NormaliseCase{REWARD_TYPE::ARENA_COIN, 9, 10, 0, 10, true},
                    NormaliseCase{REWARD_TYPE::EQUIPMENT, 1001, 3, 1001, 0, false},
                    NormaliseCase{REWARD_TYPE::EXP, 9, 100, 0, 100, true},
                    NormaliseCase{REWARD_TYPE::BENEFIT, 7, 1, 7, 1, true},
                    NormaliseCase{REWARD_TYPE::TOKEN, 500000, 3, 500000, 3, true},
                    NormaliseCase{static_cast<REWARD_TYPE>(99), 7, 8, 7, 8, true}));

TEST(RewardValues, RecordAndAmountCopiesAreNotNormalised) {
    // The constructor would turn this index 7 into 0; a record keeps it.
    const Reward fromServer = Reward::FromRecord(REWARD_TYPE::GOLD, 7, 100);
    EXPECT_EQ(fromServer.Index, 7);
    EXPECT_EQ(fromServer.Amount, 100);
    // The inner constructor leaves equipment with amount 0. Copying with a new amount sets 4 and
    // does not clear it again.
    const Reward scaled(Reward(REWARD_TYPE::EQUIPMENT, 1001, 0), 4);
    EXPECT_EQ(scaled, Reward::FromRecord(REWARD_TYPE::EQUIPMENT, 1001, 4));
}

// For failing cells want stays empty and is not compared.
struct RewardTextCase {
    const char* text;
    bool ok;
    Reward want;
};

class RewardText : public testing::TestWithParam<RewardTextCase> {};

TEST_P(RewardText, Parses) {
    const RewardTextCase& c = GetParam();
    // No successful case yields this value, so an untouched output cannot be mistaken for a parsed
    // one.
    const Reward untouched = Reward::FromRecord(REWARD_TYPE::TOKEN, -1, -1);
    Reward out = untouched;
    std::string error;
    ASSERT_EQ(Reward::TryParse(c.text, out, &error), c.ok) << c.text << ": " << error;
    if (c.ok) {
        EXPECT_EQ(out, c.want) << c.text;
    } else {
        EXPECT_EQ(out, untouched) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
    }
}

// The meaning of a single number depends on the type: in [GOLD,500] it is the amount, in
// [ITEM,1001] the index with an amount of 1. An amount written as 0 is kept, so missing and zero
// differ. [COSTUME,2001,5] still ends with amount 0, because parsed cells are normalised too. An
// undefined number such as 99 is accepted as a type and read like ITEM, while an unknown name
// fails.
INSTANTIATE_TEST_SUITE_P(Cells, RewardText,
    testing::Values(RewardTextCase{"[ITEM,1001]", true, Reward::FromRecord(REWARD_TYPE::ITEM, 1001, 1)},
                    RewardTextCase{"[ITEM,1001,0]", true, Reward::FromRecord(REWARD_TYPE::ITEM, 1001, 0)},
                    RewardTextCase{"[ITEM, 10 01, 5]", true, Reward::FromRecord(REWARD_TYPE::ITEM, 1001, 5)},
                    RewardTextCase{"[COSTUME,2001,5]", true, Reward::FromRecord(REWARD_TYPE::COSTUME, 2001, 0)},
                    RewardTextCase{"[GOLD,500]", true, Reward::FromRecord(REWARD_TYPE::GOLD, 0, 500)},
                    RewardTextCase{"[GOLD,-5]", true, Reward::FromRecord(REWARD_TYPE::GOLD, 0, -5)},
                    RewardTextCase{"[TOKEN,500000,3]", true, Reward::FromRecord(REWARD_TYPE::TOKEN, 500000, 3)},
                    RewardTextCase{"[2,500]", true, Reward::FromRecord(REWARD_TYPE::GOLD, 0, 500)},
                    RewardTextCase{"[99,4]", true, Reward::FromRecord(static_cast<REWARD_TYPE>(99), 4, 1)},
                    RewardTextCase{"[GOLD]", false, {}},
                    RewardTextCase{"[ITEM]", false, {}},
                    RewardTextCase{"[GOLDEN,5]", false, {}},
                    RewardTextCase{"[gold,5]", false, {}},
                    RewardTextCase{"[ITEM,1001,x]", false, {}},
                    RewardTextCase{"[ITEM,2147483648]", false, {}},
                    RewardTextCase{"[GOLD,]", false, {}},
                    RewardTextCase{"", false, {}},
                    RewardTextCase{"GOLD,5", false, {}}));

struct CostTextCase {
    const char* text;
    bool ok;
    Cost want;
};

class CostText : public testing::TestWithParam<CostTextCase> {};

TEST_P(CostText, Parses) {
    const CostTextCase& c = GetParam();
    // The arguments are type, amount, index, unlike Reward, which takes the index before the
    // amount.
    Cost out(REWARD_TYPE::TOKEN, -1, -1);
    std::string error;
    ASSERT_EQ(Cost::TryParse(c.text, out, &error), c.ok) << c.text << ": " << error;
    // One comparison covers both outcomes: the parsed cost, or the starting value if the cell was
    // refused.
    EXPECT_EQ(out, c.ok ? c.want : Cost(REWARD_TYPE::TOKEN, -1, -1)) << c.text;
}

// Cells put the index before the amount, so [ITEM,1001,2] becomes amount 2 and index 1001.
// [GOLD,300] has no index and gets 0. A fourth token is ignored.
INSTANTIATE_TEST_SUITE_P(Cells, CostText,
    testing::Values(CostTextCase{"[GOLD,300]", true, Cost(REWARD_TYPE::GOLD, 300, 0)},
                    CostTextCase{"[ITEM,1001,2]", true, Cost(REWARD_TYPE::ITEM, 2, 1001)},
                    CostTextCase{"[TOKEN,500002,1,99]", true, Cost(REWARD_TYPE::TOKEN, 1, 500002)},
                    CostTextCase{"[GOLD]", false, {}},
                    CostTextCase{"[GOLDEN,300]", false, {}},
                    CostTextCase{"[ITEM,1001,two]", false, {}},
                    CostTextCase{"", false, {}}));

// Messages are compared in full: the quoted cell comes first, then the reason, with the offending
// token quoted if there is one. Changing the wording means changing this test.
TEST(RewardTextErrors, NameTheCellAndTheToken) {
    Reward out;
    std::string error;
    EXPECT_FALSE(Reward::TryParse("[GOLDEN,5]", out, &error));
    EXPECT_EQ(error, "'[GOLDEN,5]': 'GOLDEN' is no REWARD_TYPE");
    EXPECT_FALSE(Reward::TryParse("[ITEM]", out, &error));
    EXPECT_EQ(error, "'[ITEM]': index missing");
}

} // namespace
