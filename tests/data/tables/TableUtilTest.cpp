// Table lookup routines: arena prices, resource boxes, item parameters, destiny positions, weighted picks, rate texts.
#include <gtest/gtest.h>

#include <limits>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/TableUtil.h"
#include "engine/testing/TestDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

// Loads the partial fixture tables before each test, so the expected prices, rates and row numbers
// below come from those files. The lookups take no table argument and read the registry, which is
// why it must be initialized first. Tests of pure arithmetic use plain TEST and need none of this.
class TableUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::UseBuiltInContent(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/tables/partial");
        TableManager::Instance().Initialize();
    }
    engine::testing::TestDriver driver;
};

// The number of battles already fought today selects the row, and counts past the last row keep
// the last price.
TEST_F(TableUtilTest, ArenaPriceByBattlesToday) {
    struct Case {
        int32_t today;
        Cost expected;
    };
    // With three rows, 0 costs 10 diamonds, 1 is free and 2 costs 30; 7 stays at 30. The largest
    // int32 checks that the clamp happens without first adding to the count, which would overflow.
    for (const Case c : {Case{0, {REWARD_TYPE::DIAMOND, 10, 0}}, Case{1, {REWARD_TYPE::NONE, 0, 0}},
                         Case{2, {REWARD_TYPE::DIAMOND, 30, 0}}, Case{7, {REWARD_TYPE::DIAMOND, 30, 0}},
                         Case{std::numeric_limits<int32_t>::max(), {REWARD_TYPE::DIAMOND, 30, 0}}})
        EXPECT_EQ(TableUtil::GetArenaBattleCost(c.today), c.expected) << c.today;
    EXPECT_EQ(TableUtil::GetArenaBattleCostCount(), 3);
}

// The reward is the hourly income times the hours in the box. Row 1 gives 7200 gold an hour, so
// two hours pay 14400; one hour of EXP pays 1800. Diamonds are not idle income and give the NONE
// reward.
TEST_F(TableUtilTest, ResourceBoxPaysHoursOfIdleIncome) {
    EXPECT_FALSE(TableUtil::GetIdleCommonReward(0).has_value());
    EXPECT_EQ(TableUtil::FindResourceReward({REWARD_TYPE::GOLD, 2}, 0), Reward(REWARD_TYPE::NONE, 0, 0));
    EXPECT_EQ(TableUtil::FindResourceReward({REWARD_TYPE::GOLD, 2}, 1), Reward(REWARD_TYPE::GOLD, 0, 14400));
    EXPECT_EQ(TableUtil::FindResourceReward({REWARD_TYPE::EXP, 1}, 1), Reward(REWARD_TYPE::EXP, 0, 1800));
    EXPECT_EQ(TableUtil::FindResourceReward({REWARD_TYPE::DIAMOND, 2}, 1), Reward(REWARD_TYPE::NONE, 0, 0));
    // Zero is an accepted argument that means no income, whereas a nonzero number without a row is
    // an error and throws.
    EXPECT_THROW(TableUtil::GetIdleCommonReward(5), TableKeyNotFound);
}

// Eight hours pass 2147483647 once the hourly gold reaches 268435456. The amount then stops at the
// int32 maximum and a line is logged, where wrapping could have produced a negative reward.
TEST_F(TableUtilTest, ResourceBoxBeyond32BitsSaturatesInsteadOfWrapping) {
    LogCapture log;
    const Reward r = TableUtil::FindResourceReward({REWARD_TYPE::GOLD, 8}, 2);
    EXPECT_EQ(r.Amount, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(log.Contains("exceeds 32 bits"));
}

TEST_F(TableUtilTest, ItemParameterText) {
    struct Case {
        const char* text;
        bool parsed;
        bool logsParsingError;
        REWARD_TYPE type;
        int32_t hours;
    };
    // The number of comma-separated pieces decides the log line. Too few pieces fail and log, a
    // third piece logs but is ignored, and two pieces with an unknown type or a non-number fail
    // without that line.
    for (const Case c : {Case{"GOLD,2", true, false, REWARD_TYPE::GOLD, 2}, Case{"GOLD,2,5", true, true, REWARD_TYPE::GOLD, 2},
                         Case{"GOLD", false, true, {}, 0}, Case{"GOLDEN,2", false, false, {}, 0},
                         Case{"EXP,x", false, false, {}, 0}, Case{"", false, true, {}, 0}}) {
        // Created per case, so a line logged by one text cannot satisfy the check for the next.
        LogCapture log;
        const auto p = TableUtil::ParseItemParam(c.text);
        EXPECT_EQ(p.has_value(), c.parsed) << c.text;
        EXPECT_EQ(log.Contains("parsing error"), c.logsParsingError) << c.text;
        // The type and hours of the failing cases are not compared.
        if (p) {
            EXPECT_EQ(p->first, c.type);
            EXPECT_EQ(p->second, c.hours);
        }
    }
}

// These finds report an absent row as null, unlike FindData, which throws TableKeyNotFound.
// Callers have to test the pointer.
TEST_F(TableUtilTest, NullReturningFindsNeverThrow) {
    EXPECT_NE(TableUtil::FindItemTableData(101), nullptr);
    EXPECT_EQ(TableUtil::FindItemTableData(5), nullptr);
    EXPECT_EQ(TableUtil::FindPlayerSkillTableData(10101, JOB_TYPE::FIGHTER), nullptr);
    EXPECT_EQ(TableUtil::FindMainQuestTableData(1, 1), nullptr);
    EXPECT_EQ(TableUtil::FindChatChannelData("nowhere"), nullptr);
    EXPECT_EQ(TableUtil::FindTicketCostData(TICKET_TYPE::CREATE_GUILD), nullptr);
}

// The expected values follow (player + records + offset + 1) mod 10000 + 1. For 123456789, 41 and
// 3 the sum is 123456834, the remainder 6834 and the position 6835.
TEST(DestinyPosition, WrapsIntoOneToTenThousand) {
    struct Case {
        int64_t player, records, offset;
        int32_t position;
    };
    // Three times INT64_MAX does not fit in 64 bits. Reducing each term first gives 3 * 5807 + 1 =
    // 17422, hence 7423; a sum wrapped to 64 bits would give 5807.
    for (const Case c : {Case{0, 0, 0, 2}, Case{9998, 0, 0, 10000}, Case{9999, 0, 0, 1}, Case{123456789, 41, 3, 6835},
                         Case{10000, 9999, 0, 1}, Case{0, 0, -1, 1}, Case{INT64_MAX, INT64_MAX, INT64_MAX, 7423}})
        EXPECT_EQ(TableUtil::GetDestinyPosition(c.player, c.records, c.offset), c.position)
            << c.player << " " << c.records << " " << c.offset;
}

// The ratios of the rows with the asked grade are added up in table order, and the first row whose
// running total exceeds the destiny wins.
TEST_F(TableUtilTest, WeightedPickSkipsOtherGradesAndReportsNoResult) {
    struct Case {
        int32_t grade, destiny, expectedIdx;
    };
    // Grade 2 has rows 1 and 3, with row 1 covering 0 to 4999; row 2 lies between them but has
    // grade 3. Grade 4 covers only 0 to 5999, so 6000 picks nothing, and grade 5 has no rows. An
    // expected index of 0 means a null result.
    for (const Case c : {Case{2, 0, 1}, Case{2, 4999, 1}, Case{2, 5000, 3}, Case{2, 9999, 3}, Case{3, 9999, 2},
                         Case{4, 5999, 4}, Case{4, 6000, 0}, Case{5, 0, 0}}) {
        const auto* row = TableUtil::PickEquipMixReward(c.grade, c.destiny);
        EXPECT_EQ(row ? row->idx : 0, c.expectedIdx) << c.grade << "/" << c.destiny;
    }
}

// Grade 4 leaves destinies 6000 to 9999 without a row, the gap that the previous test sees as a
// null pick. The capture starts after SetUp has loaded the tables, so the line must come from this
// call.
TEST_F(TableUtilTest, LoaderReportsAGradeWhoseRatiosDoNotCoverTheDestinyRange) {
    LogCapture log;
    EXPECT_EQ(TableUtil::CheckWeightedPickTables(), 1);
    EXPECT_TRUE(log.Contains("Table EquipMixReward: ratios of grade 4 add up to 6000"));
}

// Rates are whole numbers in ten-thousandths of a percent. The remainder needs padding to four
// digits: 10050 is 1 and 50, which must read 1.0050 and not 1.50.
TEST(GachaRateText, FourDecimalsOfAPercent) {
    struct Case {
        int64_t value;
        const char* text;
    };
    for (const Case c : {Case{12345, "1.2345"}, Case{10050, "1.0050"}, Case{600000, "60.0000"}, Case{7, "0.0007"},
                         Case{0, "0.0000"}, Case{1000000, "100.0000"}})
        EXPECT_EQ(TableUtil::FormatGachaRate(c.value), c.text);
}

TEST_F(TableUtilTest, RateLinesRunFromGradeSixDownAndSkipZeroRates) {
    const auto lines = TableUtil::GetGachaRateLines(TableManager::Instance().GachaPercentTableData()->FindData(1));
    // Fatal because the lines are indexed below. Four lines for six grades means two had a zero
    // rate; 6 and 4 are among those left out.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Grade, 5);
    EXPECT_EQ(lines[0].RateText, "확률\n0.0005 %");
    EXPECT_EQ(lines[1].Grade, 3);
    EXPECT_EQ(lines[1].RateText, "확률\n1.5050 %");
    // Comparing whole optionals makes an absent pickup text a plain failure, with no dereference
    // of an empty value.
    EXPECT_EQ(lines[1].PickupText, std::optional<std::string>("픽업확률\n0.5000 %"));
    EXPECT_EQ(lines[2].RateText, "확률\n1.2345 %");
    EXPECT_FALSE(lines[2].PickupText.has_value());
    EXPECT_EQ(lines[3].Grade, 1);
}

} // namespace
