// Display texts: stat units, prices, timers, grade markup, comparison lines, bless texts, skill descriptions and
// the guild-board lines of the chat, over the sample tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "core/time/TimeSpan.h"
#include "data/stats/ActorStats.h"
#include "data/tables/SkillTables.h"
#include "data/tables/TableKeyNotFound.h"
#include "data/tables/TableManager.h"
#include "engine/testing/TestDriver.h"
#include "player/extensions/ExtensionsText.h"
#include "player/record/RecordData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleContent.h"

namespace {

using namespace Extensions;

// One row of a text table. The got text is computed while the list is being built, before a single
// comparison runs, so a routine that throws ends the whole test and not just its row.
struct TextCase {
    std::string got;
    std::string want;
    const char* what;
};

// Uses EXPECT, so one wrong row does not hide the rows after it. Failures are reported at this
// line for every table, which makes the what text the way to tell the rows apart.
void ExpectAll(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Rates are stored in 1/10000, so the shown percentage is the value divided by 100: 5 gives 0.05%,
// 1500 gives 15%, 1234 gives 12.34%. Whole-number stats are printed as they are. Types without a
// display value, and ids outside the enum, give an empty text instead of failing.
TEST(DisplayText, StatValuesInTheirUnits) {
    ExpectAll({
        {ToText(STAT_TYPE::CRI_RATE, 5), "0.05%", "a ratio in 1/10000 as a percentage"},
        {ToText(STAT_TYPE::CRI_RATE, 1500), "15%", "no trailing zeros"},
        {ToText(STAT_TYPE::CRI_RATE, 1234), "12.34%", "two decimals"},
        {ToText(STAT_TYPE::ATK, 5), "5", "a whole-number stat"},
        {ToText(STAT_TYPE::ATK, -5), "-5", "a negative whole number"},
        {ToText(STAT_TYPE::IDLE_GOLD_RATE, 500), "", "idle rates show no value"},
        {ToText(STAT_TYPE::MAX, 5), "", "outside the stat types"},
        {ToText(static_cast<STAT_TYPE>(-3), 5), "", "a bad stat id from outside"},
        {ToText(STAT_TYPE::NONE), "", "NONE has no name"},
        {ToText({Stat{STAT_TYPE::ATK, 20}, Stat{STAT_TYPE::CRI_RATE, 300}}, ", "), "공격력 +20, 치명타 확률 +3%",
         "the separator between entries only"},
        {ToText(std::vector<Stat>{}, ", "), "", "an empty stat list"},
    });
}

// The type of the argument picks the ToPrice overload, and the two differ at zero, hence the
// explicit int32_t and int64_t. The negative span is built from negated ticks; it prints the same
// digits as the positive one.
TEST(DisplayText, PricesAndTimers) {
    ExpectAll({
        {ToPrice(int32_t{0}), "", "the int form drops a zero"},
        {ToPrice(int64_t{0}), "0", "the long form keeps it"},
        {ToPrice(int32_t{1000}), "1,000", "int grouping"},
        {ToPrice(int64_t{1000}), "1,000", "long grouping"},
        {ToPrice(int32_t{-1234567}), "-1,234,567", "a negative price keeps its sign"},
        {ToPrice(int64_t{9876543210}), "9,876,543,210", "beyond 32 bits"},
        {ToTimer(TimeSpan(1, 2, 3, 4)), "02:03:04", "whole days are not shown"},
        {ToTimer(TimeSpan(-TimeSpan(1, 2, 3).Ticks())), "01:02:03", "nor the sign of a negative span"},
    });
}

// ToGradeText has two forms: with a text it wraps that text in the grade's markup, and with a
// grade alone it wraps the grade's own name. A grade without markup yields an empty string, so the
// caller loses the text too.
TEST(DisplayText, GradeAndMarkup) {
    ExpectAll({
        {ToGradeText("x", ITEM_GRADE_TYPE::MYTHIC), "<gradient=\"Grade_6\">x</gradient>", "mythic is a gradient"},
        {ToGradeText("x", ITEM_GRADE_TYPE::RARE), "<color=#79BBFF>x</color>", "rare colour"},
        {ToGradeText("x", ITEM_GRADE_TYPE::MAX), "", "the text is dropped for other grades"},
        {ToGradeText(ITEM_GRADE_TYPE::NORMAL), "<color=white>일반</color>", "grade name"},
        {ToGradeText(ITEM_GRADE_TYPE::LEGENDARY), "<color=#FF5D34>전설</color>", "grade name"},
        {ToGradeColor(ITEM_GRADE_TYPE::UNCOMMON), "#B4FF00", "grade colour"},
        {ToBuffColor(BUFF_TYPE::MP_SHIELD), "#0C6197", "mana buffs are blue"},
        {ToBuffColor(BUFF_TYPE::ATK_UP), "white", "most buffs are white"},
        {ToSizePercent("a", 80), "<size=80%>a</size>", "size in percent"},
    });
}

// Kinds without a name return an empty string, while JOB_TYPE::NONE has a real text because it
// stands for every job. An empty job list is therefore not the same as NONE.
TEST(DisplayText, NamesOfJobsAndKinds) {
    ExpectAll({
        {ToText({JOB_TYPE::FIGHTER, JOB_TYPE::HUNTER}), "전사,궁수", "joined by one comma"},
        {ToText(std::vector<JOB_TYPE>{}), "", "no jobs"},
        {ToText(JOB_TYPE::NONE), "전직업 공용", "every job"},
        {ToText(SKILL_ACTIVE_TYPE::PASSIVE), "패시브", "passive"},
        {ToText(SKILL_ACTIVE_TYPE::CASTING), "액티브", "everything else is active"},
        {ToText(GUILD_ROLE::MASTER), "길드마스터", "role 99"},
        {ToEquipTypeText(EQUIP_TYPE::PET), "", "pets have no equipment name"},
        {ToEquipTypeText(EQUIP_TYPE::STAFF), "스테프", "staff"},
        {ToMarketCategoryText(MARKET_CATEGORY::QUIVER), "화살통", "quiver"},
        {MailTypeToText(MAIL_TYPE::BAN_GUILD), "", "a guild ban mail has no title"},
    });
}

// The number on a compare line is the first piece's value, followed by the second minus the first:
// 10 against 40 gives +30 in blue, and 500 against nothing gives -5% in red. Equal values get
// neither colour nor difference.
TEST(DisplayText, CompareAndCollectLines) {
    // A default Stat stands for a piece that lacks the stat. Two of them still give a line with 0,
    // but a piece that carries a different type than the one asked for gives an empty text.
    const Stat none;
    ExpectAll({
        {ToCompareText(none, none, STAT_TYPE::ATK), "공격력 : 0 ", "neither piece has the stat: a space after the 0"},
        {ToCompareText(Stat{STAT_TYPE::ATK, 10}, Stat{STAT_TYPE::ATK, 40}, STAT_TYPE::ATK),
         "<color=blue>공격력 : 10 +30</color>", "a gain"},
        {ToCompareText(Stat{STAT_TYPE::CRI_RATE, 500}, none, STAT_TYPE::CRI_RATE),
         "<color=red>치명타 확률 : 5% -5%</color>", "a loss, in the stat's unit"},
        {ToCompareText(Stat{STAT_TYPE::DEF, 7}, Stat{STAT_TYPE::DEF, 7}, STAT_TYPE::DEF), "방어력 : 7", "no change"},
        {ToCompareText(Stat{STAT_TYPE::DEF, 7}, none, STAT_TYPE::ATK), "", "a line of another stat"},
        {ToCollectText({Stat{STAT_TYPE::ATK, 5}, Stat{STAT_TYPE::ATK, 9}, Stat{STAT_TYPE::DEF, 3}}),
         "공격력 :  5 ~ 9\n방어력 :  3 ~ 3\n", "smallest and largest per type, in type order"},
        {ToCollectText({}), "", "an empty list"},
    });
}

TEST(DisplayText, GuildBoardLinesShowOtherPlayersTextsLiterally) {
    using T = CHAT_COMMUNITY_TYPE;
    // Only the opening bracket is wrapped in noparse, which is enough to stop a tag from starting;
    // the closing one stays as typed. The raw string literals keep their backslashes, so the chat
    // message really arrives with escaped quotes. In the role change, 0 and 1 are the numeric
    // roles before and after.
    ExpectAll({
        {ToGuildBoardText(T::GUILD_JOIN, "", "<b>봇"), "야생의 <noparse><</noparse>b>봇 가 길드에 참여했습니다!",
         "a name cannot open a tag"},
        {ToGuildBoardText(T::CHATTING, R"({\"message\":\"안녕 <color=red>\"})", "x"),
         "안녕 <noparse><</noparse>color=red>", "escaped quotes are read as JSON; the message is escaped"},
        {ToGuildBoardText(T::CHATTING, "not json <i>", "x"), "not json <noparse><</noparse>i>",
         "a text that is not JSON shows as plain text"},
        {ToGuildBoardText(T::GUILD_APPOINT_RULE, R"({"name":"길동","beforeRole":0,"afterRole":1})", "x"),
         "길동 님이 길드원 에서\n부 길드마스터 로 변경되었습니다.", "role change"},
        {ToGuildBoardText(T::GUILD_BAN, "[1,2]", "x"), "[1,2]", "JSON that is not an object shows as plain text"},
        {ToGuildBoardText(T::GUILD_CREATE, "", ""), "길드가 생성되었습니다!", "creation"},
        {ToGuildBoardText(T::MAX, "x", "y"), "", "other kinds"},
    });
}

// Texts that read the sample tables.
class TableText : public ::testing::Test {
protected:
    // The sample content is put in place before the tables initialise, because the expected texts
    // below come from its rows.
    void SetUp() override {
        test_support::UseBuiltInContent(test_support::SampleContent());
        TableManager::Instance().Initialize();
    }
    // Builds a record with just an id and a level; the other fields keep their defaults.
    static EquipmentRecordData Equipment(uint32_t id, uint32_t level = 0) {
        EquipmentRecordData d;
        d.Idx = id;
        d.Level = level;
        return d;
    }
    // Members are built before SetUp runs, so the driver and the log capture are already in place
    // when the tables load. They are destroyed in reverse order, the log first.
    engine::testing::TestDriver driver;
    LogCapture log;
};

// The first id gives the upper line and the second the line after the arrow. Equal ids collapse to
// the plain option text with no arrow. An unknown id is shown as the empty-slot text instead of
// failing, and that text gets no colour on either side.
TEST_F(TableText, BlessTexts) {
    ExpectAll({
        {ToBlessText(5), "공격 속도 +3%", "option 5 of the sample"},
        {ToBlessText(99), "비어있음", "no such option"},
        {ToCompareBlessText(5, 5), ToBlessText(5), "equal ids"},
        {ToCompareBlessText(1, 99), "공격력 +20\n\t-> 비어있음", "an empty source stays uncoloured"},
        {ToCompareBlessText(99, 2), "비어있음\n\t-> <color=blue>방어력 +20</color>", "the source in blue"},
    });
}

TEST_F(TableText, CompareStatsTextHasALineForEveryStatType) {
    // Grade 1 staff (ATK 10) against the grade 2 staff (ATK 40); the record's level is not used.
    const std::string text = ToCompareStatsText(Equipment(101003, 5), Equipment(102003));
    std::vector<std::string> lines;
    // Splits by hand so that a trailing line break would show up as an extra empty line and spoil
    // the count. For "a\nb" it takes 0 to 1, then starts at 2 and finds no break; the huge length
    // passed to substr is then cut at the end of the text.
    for (size_t at = 0;;) {
        const size_t next = text.find('\n', at);
        lines.push_back(text.substr(at, next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    // An ASSERT, because the fixed indices below would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 28u) << "types 1..28, no line break after the last";
    EXPECT_EQ(lines[0], "힘 : 0 ");
    // Lines follow the numeric order of the types and start at type 1, so a type's line sits at
    // its value minus one.
    EXPECT_EQ(lines[static_cast<size_t>(STAT_TYPE::ATK) - 1], "<color=blue>공격력 : 10 +30</color>");
    EXPECT_EQ(lines[27], ToText(STAT_TYPE::MP_POTION_RATE) + " : 0 ");
}

// The number of breaks is the larger slot count of the two pieces, in whichever order they are
// given: 1 against 3 gives three, and 2 against 1 gives two. An id without an equipment row throws
// instead of counting as zero slots.
TEST_F(TableText, CompareBlessTextIsOneLineBreakPerSlotOfTheRicherGrade) {
    EXPECT_EQ(ToCompareBlessText(Equipment(101003), Equipment(103003)), "\n\n\n"); // normal 1 slot, rare 3
    EXPECT_EQ(ToCompareBlessText(Equipment(102003), Equipment(101003)), "\n\n");
    EXPECT_THROW(ToCompareBlessText(Equipment(101003), Equipment(999)), TableKeyNotFound);
}

// A skill row, the level to describe it at, and the full text expected, markup included.
struct DescriptionCase {
    int32_t skill;
    int32_t level;
    const char* want;
};

TEST_F(TableText, SkillDescriptionsFillInTheirEffectNumbers) {
    ActorStats stats;
    // The main stat decides which value scales damage. With INT at 20 the factor is 20 x 0.01 + 1
    // = 1.2, so the damage rows below differ from the table values by exactly that.
    stats.SetMainStat(STAT_TYPE::INT);
    stats.SetStat(STAT_TYPE::INT, 20);
    const DescriptionCase cases[] = {
        // Damage 15000 at level 1, scaled by the main stat: 15000 x (20 x 0.01 + 1).
        {10301, 1, "적에게 <b><color=white>18000</color></b>%의 피해를 줍니다."},
        // 15000 x 1.03 at level 2 = 15450, then x 1.2 = 18540.
        {10301, 2, "적에게 <b><color=white>18540</color></b>%의 피해를 줍니다."},
        // A buff of ATK, 500 + 500 per level above 1 (ADD), in the buff's colour (ATK_UP: white).
        {10304, 3, "공격력을 <b><color=white>1500</color></b> 올립니다."},
        // The potion's HP recovery buff is drawn in its red.
        {1000, 1, "체력을 <b><color=#A90D02>3000</color></b> 회복합니다."},
    };
    for (const DescriptionCase& c : cases) {
        // The row is looked up by skill id alone; the level goes to StatsToDescription, which
        // works out the growth. The message names skill and level because two cases share skill
        // 10301.
        const auto& row = TableManager::Instance().SkillTableData()->FindData(c.skill);
        EXPECT_EQ(StatsToDescription(row, stats, STAT_TYPE::INT, c.level), c.want) << c.skill << " @" << c.level;
    }
}

} // namespace
