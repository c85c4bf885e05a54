// Keyed lookups: lazy key maps, authored iteration order, typed misses, duplicates and cells that do not parse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/CellParse.h"
#include "data/tables/CostumePsdTable.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/QuestTables.h"
#include "data/tables/RowMap.h"
#include "data/tables/TableManager.h"
#include "data/tables/TownDetailTable.h"
#include "data/tables/UiTables.h"
#include "tests/support/LogCapture.h"

namespace {

// Joins the given cell markup into one table document, one <row> per string in argument order. The
// strings go in verbatim, with no escaping, so a test can pass entities, CDATA, stray text or
// unknown elements and have the loader see exactly those.
std::string Rows(std::initializer_list<std::string> rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rows>";
    for (const auto& r : rows) xml += "<row>" + r + "</row>";
    return xml + "</rows>";
}

// Parses the XML under the table's own name, so log lines and errors name that table, then hands
// the parsed rows to the table. T has to offer RowType, TableName() and SetRows().
template <class T>
void Load(T& table, const std::string& xml) {
    table.SetRows(LoadTableRows<typename T::RowType>(table.TableName(), xml));
}

TEST(TableKeyMap, IteratesInAuthoredOrderNotKeyOrder) {
    // The keys 5, 1, 3 are neither ascending nor descending, so a map that sorted its keys would
    // give 1, 3, 5 and fail the comparison below.
    TokenTable tokens;
    Load(tokens, Rows({"<idx>5</idx><name_idx>e</name_idx>", "<idx>1</idx><name_idx>a</name_idx>",
                       "<idx>3</idx><name_idx>c</name_idx>"}));
    std::vector<int32_t> keys;
    std::vector<std::string> names;
    for (const auto& [key, row] : tokens.GetDataDictionary()) {
        keys.push_back(key);
        names.push_back(row.name_idx);
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{5, 1, 3}));
    EXPECT_EQ(names, (std::vector<std::string>{"e", "a", "c"}));
    // Equal addresses show that both calls hand out one stored map and not a fresh copy per call.
    EXPECT_EQ(&tokens.GetDataDictionary(), &tokens.GetDataDictionary());
}

TEST(TableKeyMap, MissingKeyThrowsTypedErrorAndContainsAnswersFalse) {
    ItemTable items;
    Load(items, Rows({"<idx>101</idx>"}));
    EXPECT_EQ(items.FindData(101).idx, 101);
    EXPECT_FALSE(items.Contains(7));
    EXPECT_EQ(items.TryFindData(7), nullptr);
    // A plain try block is used because the fields of the exception are checked, not just its
    // type. FAIL() keeps the test from passing when the lookup returns normally. The integer key 7
    // comes back as the text "7".
    try {
        items.FindData(7);
        FAIL() << "no throw";
    } catch (const TableKeyNotFound& e) {
        EXPECT_EQ(e.Table(), "Item");
        EXPECT_EQ(e.Key(), "7");
        EXPECT_NE(std::string(e.what()).find("Item"), std::string::npos);
    }
}

// The tables the client carries but never loads still read their columns and answer by their keys.
TEST(TableKeyMap, UnloadedTablesReadTheirRowsAndAnswerByTheirKeys) {
    ItemAssembleTable assembles;
    // cost_list is a list of rewards, while reward_1 and reward_2 hold a single one. A group of
    // three reads as type, index and amount, so [ITEM,111,2] is two of item 111; a group of two,
    // such as [GOLD,500], leaves the index out.
    Load(assembles, Rows({"<idx>7</idx><base_item>101</base_item><base_item_level>3</base_item_level>"
                          "<cost_list>[DIAMOND,20]</cost_list><reward_1>[ITEM,111,2]</reward_1><reward_2>[GOLD,500]</reward_2>"
                          "<assemble_sec>3600</assemble_sec><tradable_ratio>5000</tradable_ratio>"
                          "<reward_1_ratio>9000</reward_1_ratio>"}));
    const ItemAssembleTable::ItemAssembleData& assemble = assembles.FindData(7);
    EXPECT_EQ(assemble.base_item, 101);
    EXPECT_EQ(assemble.base_item_level, 3);
    // ASSERT stops the test here if the list has another size, because the next lines index
    // element 0 and would read past the end of an empty vector.
    ASSERT_EQ(assemble.cost_list.size(), 1u);
    EXPECT_EQ(assemble.cost_list[0].RewardType, REWARD_TYPE::DIAMOND);
    EXPECT_EQ(assemble.cost_list[0].Amount, 20);
    EXPECT_EQ(assemble.reward_1, Reward::FromRecord(REWARD_TYPE::ITEM, 111, 2));
    EXPECT_EQ(assemble.reward_2.RewardType, REWARD_TYPE::GOLD);
    EXPECT_EQ(assemble.assemble_sec, 3600);
    EXPECT_EQ(assemble.tradable_ratio, 5000);
    EXPECT_EQ(assemble.reward_1_ratio, 9000);

    CreateRewardTable creates;
    // The key column holds an enum name. HUNTER and FIGHTER get rows and MAGE does not, so the
    // last check asks for a valid enum value that simply has no row.
    Load(creates, Rows({"<job>HUNTER</job><reward_list>[ITEM,101,3][DIAMOND,300]</reward_list>",
                        "<job>FIGHTER</job><reward_list>[GOLD,100]</reward_list>"}));
    EXPECT_EQ(creates.FindData(JOB_TYPE::HUNTER).reward_list.size(), 2u);
    EXPECT_EQ(creates.FindData(JOB_TYPE::FIGHTER).reward_list[0].RewardType, REWARD_TYPE::GOLD);
    EXPECT_FALSE(creates.Contains(JOB_TYPE::MAGE));

    CostumePsdTable drawing;
    EXPECT_FALSE(drawing.CostumeLayerDatas.has_value()) << "no layers until a file is read into it";
}

TEST(TableKeyMap, TwoLevelTableMissesAtEitherLevel) {
    MainQuestTable quests;
    // Group 2 comes first and returns after group 1, so rows of one group need not stand next to
    // each other: the third row has to join the inner map that the first row opened.
    Load(quests, Rows({"<group_idx>2</group_idx><sequence>1</sequence>", "<group_idx>1</group_idx><sequence>2</sequence>",
                       "<group_idx>2</group_idx><sequence>2</sequence>"}));
    struct Case {
        int32_t group, sequence;
        bool present;
    };
    // The two absent cases miss at different depths: {1, 1} finds group 1 but no sequence 1 in it,
    // while {9, 1} finds no group at all. Both must end in the same exception type.
    for (const Case c : {Case{2, 1, true}, Case{2, 2, true}, Case{1, 2, true}, Case{1, 1, false}, Case{9, 1, false}}) {
        EXPECT_EQ(quests.Contains(c.group, c.sequence), c.present) << c.group << "," << c.sequence;
        if (c.present) {
            EXPECT_EQ(quests.FindData(c.group, c.sequence).sequence, c.sequence);
        } else {
            EXPECT_THROW(quests.FindData(c.group, c.sequence), TableKeyNotFound);
        }
    }
    // The outer map lists a group once, at the place of its first row: rows with groups 2, 1, 2
    // give the order 2, 1.
    std::vector<int32_t> groups;
    for (const auto& [group, inner] : quests.GetDataDictionary()) groups.push_back(group);
    EXPECT_EQ(groups, (std::vector<int32_t>{2, 1}));
}

TEST(TableKeyMap, EnumAndStringKeys) {
    ChatChannelTable channels;
    Load(channels, Rows({"<channel_name>kr_1</channel_name><channel_type>NATIONAL</channel_type>"}));
    EXPECT_EQ(channels.FindData("kr_1").channel_type, CHAT_CHANNEL::NATIONAL);
    EXPECT_FALSE(channels.Contains("kr_2"));
    TicketCostTable tickets;
    // The cell text CREATE_GUILD becomes the enum value used as the key, so callers look the row
    // up by TICKET_TYPE and not by string.
    Load(tickets, Rows({"<idx>CREATE_GUILD</idx><cost_list>[DIAMOND,300]</cost_list>"}));
    EXPECT_EQ(tickets.FindData(TICKET_TYPE::CREATE_GUILD).cost_list.at(0).Amount, 300);
    // An enum key is reported by its name, so a miss on TICKET_TYPE::NONE carries the key text
    // "NONE" and not a number.
    try {
        tickets.FindData(TICKET_TYPE::NONE);
        FAIL();
    } catch (const TableKeyNotFound& e) {
        EXPECT_EQ(e.Key(), "NONE");
    }
}

TEST(TableKeyMap, DuplicateKeyIsReportedAndTheFirstRowKept) {
    // The capture is created before the load, so the duplicate message is caught whether it is
    // written while loading or at the first lookup.
    LogCapture log;
    ItemTable items;
    // The duplicate sits in the middle on purpose: key 1 is met at row 1 and refused at row 3, and
    // key 3 at row 4 must still be added. Four rows therefore leave three keys.
    Load(items, Rows({"<idx>1</idx><item_name>first</item_name>", "<idx>2</idx>", "<idx>1</idx><item_name>second</item_name>",
                      "<idx>3</idx>"}));
    EXPECT_EQ(items.FindData(1).item_name, "first");
    EXPECT_TRUE(items.Contains(3));
    EXPECT_EQ(items.GetDataDictionary().size(), 3u);
    // Row numbers in the log count from 1 in file order, so the refused row is row 3.
    EXPECT_TRUE(log.Contains("Table Item: duplicate key 1 at row 3"));
}

TEST(TableKeyMap, RowsAddedAfterTheMapIsBuiltStayOutOfIt) {
    TownDetailTable towns;
    Load(towns, Rows({"<Idx>1</Idx><TownSize>4000</TownSize><BuildingDatas>[1,300][2,900]</BuildingDatas>"}));
    // This lookup is what makes the map exist before the next row arrives. Without it the map
    // would first be built after AddData, and key 2 could be part of it.
    EXPECT_EQ(towns.FindData(1).BuildingDatas.size(), 2u);
    towns.AddData({2, 100, {}, {}});
    // The row list and the map differ from here on: Infos holds two rows, but a lookup of key 2
    // misses.
    EXPECT_FALSE(towns.HasData(2));
    EXPECT_EQ(towns.Infos.size(), 2u);
    // The map still answers the first row although the row list has grown.
    EXPECT_EQ(towns.FindData(1).BuildingDatas[1], (TownDetailBuildingData{2, 900}));
}

// Keys whose low bits agree (multiples of 4096), negative keys and string keys, far more than the map first
// makes room for: every key finds its own row, absent keys miss, a second add of a key is refused, order holds.
TEST(TableKeyMap, ManyKeysGrowTheMapWithoutLosingARow) {
    // The row carries its own key, so a lookup can be checked for returning the right row and not
    // merely some row.
    struct Row {
        int32_t id;
    };
    std::vector<Row> rows;
    std::vector<int32_t> keys;
    // Gives 700 keys from 0 to 2863104 whose low twelve bits are zero; the next loop adds -1 to
    // -300, for 1000 keys in total.
    for (int32_t i = 0; i < 700; ++i) keys.push_back(i * 4096);
    for (int32_t i = 1; i <= 300; ++i) keys.push_back(-i);
    // The rows are complete before the maps receive their address, and rows[i] is built from
    // keys[i]. That shared position is why Add is given i as the row number.
    for (const int32_t k : keys) rows.push_back({k});
    RowMap<int32_t, Row> byId(&rows);
    RowMap<std::string, Row> byName(&rows);
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(byId.Add(keys[i], static_cast<uint32_t>(i)));
        ASSERT_TRUE(byName.Add("k" + std::to_string(keys[i]), static_cast<uint32_t>(i)));
    }
    // Tries every seventh key again with row 0. Had the refused add replaced the stored row
    // number, keys[7] = 28672 would now find the row with id 0 and the checks below would fail.
    for (size_t i = 0; i < keys.size(); i += 7) {
        EXPECT_FALSE(byId.Add(keys[i], 0));
        EXPECT_FALSE(byName.Add("k" + std::to_string(keys[i]), 0));
    }
    ASSERT_EQ(byId.size(), keys.size());
    for (const int32_t k : keys) {
        // A null result ends the test here, before the next line dereferences it.
        ASSERT_NE(byId.Find(k), nullptr) << k;
        EXPECT_EQ(byId.Find(k)->id, k);
        ASSERT_NE(byName.Find("k" + std::to_string(k)), nullptr) << k;
        EXPECT_EQ(byName.Find("k" + std::to_string(k))->id, k);
    }
    // These lie close to stored keys: 1 and 4097 are one above 0 and 4096, -301 is one past the
    // last negative key, and 700 * 4096 is the first multiple that was not added.
    for (const int32_t absent : {1, 4097, -301, 700 * 4096}) {
        EXPECT_FALSE(byId.Contains(absent)) << absent;
        EXPECT_EQ(byName.Find("k" + std::to_string(absent)), nullptr) << absent;
    }
    // Iteration must follow the order of the adds even after growth and refused adds; the negative
    // keys therefore come last.
    std::vector<int32_t> order;
    for (const auto& [key, row] : byId) order.push_back(key);
    EXPECT_EQ(order, keys);

    // Two levels: many first keys, one of them with many second keys.
    RowMap2<int32_t, int32_t, Row> pairs(&rows);
    // Keys divisible by 3 share the first key 0 and the rest are their own first key: 12288 is
    // stored as (0, 12288), 4096 as (4096, 4096). That puts 334 second keys under first key 0. The
    // lookups below must repeat the same expression.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(pairs.Add(keys[i] % 3 == 0 ? 0 : keys[i], keys[i], static_cast<uint32_t>(i)));
    for (const int32_t k : keys) {
        ASSERT_NE(pairs.Find(k % 3 == 0 ? 0 : k, k), nullptr) << k;
        EXPECT_EQ(pairs.Find(k % 3 == 0 ? 0 : k, k)->id, k);
    }
    // keys[0] is 0, so the pair (0, 0) is already taken. The two lookups after it miss
    // differently: first key 0 exists without a second key 1, and first key 1 does not exist.
    EXPECT_FALSE(pairs.Add(0, keys[0], 0));
    EXPECT_EQ(pairs.Find(0, 1), nullptr);
    EXPECT_EQ(pairs.Find(1, 1), nullptr);
}

// The name becomes the suffix of the generated test, so it must be unique within the suite and
// made of letters, digits or underscores.
struct CellTextCase {
    const char* name;
    const char* cell; // the inside of a <name_idx> element
    const char* read;
};

class CellTexts : public ::testing::TestWithParam<CellTextCase> {};

// A cell reads its first text, whatever form the text takes and whatever follows it; text beside the cells of a
// row is not a cell.
TEST_P(CellTexts, CellReadsItsFirstText) {
    LogCapture log;
    TokenTable tokens;
    Load(tokens, Rows({std::string("stray<idx>1</idx><name_idx>") + GetParam().cell + "</name_idx>tail"}));
    ASSERT_EQ(tokens.Infos.size(), 1u);
    EXPECT_EQ(tokens.Infos[0].idx, 1);
    EXPECT_EQ(tokens.Infos[0].name_idx, GetParam().read);
    // The words around the cells must neither be taken for a column nor cost the row, so both
    // messages have to be absent.
    EXPECT_FALSE(log.Contains("unknown column"));
    EXPECT_FALSE(log.Contains("row skipped"));
}

// The first text that belongs to the cell itself wins. "<i/>y" skips the element and reads "y",
// but "<i>z</i>" reads as empty because z belongs to the child. CDATA keeps its markup characters
// as text, and a cell of blanks reads as the empty string.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTexts,
    ::testing::Values(CellTextCase{"Plain", "abc", "abc"}, CellTextCase{"Escaped", "a&amp;b&lt;c", "a&b<c"},
                      CellTextCase{"Cdata", "<![CDATA[a<b]]>", "a<b"}, CellTextCase{"CdataThenText", "<![CDATA[c]]>t", "c"},
                      CellTextCase{"TextThenCdata", "t<![CDATA[c]]>", "t"}, CellTextCase{"TextThenElement", "x<i/>y", "x"},
                      CellTextCase{"ElementThenText", "<i/>y", "y"}, CellTextCase{"OnlyElement", "<i>z</i>", ""},
                      CellTextCase{"Blank", "   ", ""}, CellTextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntCellCase {
    const char* text;
    bool parses;
    int32_t value; // what the member holds afterwards (it starts at -99)
};

class IntegerCells : public ::testing::TestWithParam<IntCellCase> {};

// Plain digits take a short road; everything else (blanks, signs, ten digits, junk) the full one: both must agree.
TEST_P(IntegerCells, ReadAsTheWholeTextOrRefused) {
    // -99 marks an untouched member; starting at 0 would not show whether a blank or refused cell
    // had written a zero.
    int32_t value = -99;
    std::string error;
    EXPECT_EQ(ParseCell(GetParam().text, value, &error), GetParam().parses) << error;
    EXPECT_EQ(value, GetParam().value);
    // The error text must be filled exactly when the cell is refused, so a blank cell, which
    // counts as parsed, leaves it empty.
    EXPECT_EQ(error.empty(), GetParam().parses) << error;
}

// Nine digits reach at most 999999999, which fits 32 bits, but ten may not: 2147483647 is accepted
// and 2147483648 refused. Blank text succeeds without writing, so the member stays -99 just as
// after a refusal; the returned bool tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Cells, IntegerCells,
    ::testing::Values(IntCellCase{"7", true, 7}, IntCellCase{"007", true, 7}, IntCellCase{"123456789", true, 123456789},
                      IntCellCase{"2147483647", true, 2147483647}, IntCellCase{"-2147483648", true, INT32_MIN},
                      IntCellCase{"+12", true, 12}, IntCellCase{" 12\t", true, 12}, IntCellCase{"", true, -99},
                      IntCellCase{"  ", true, -99}, IntCellCase{"2147483648", false, -99},
                      IntCellCase{"9999999999", false, -99}, IntCellCase{"12a", false, -99},
                      IntCellCase{"1 2", false, -99}, IntCellCase{"-", false, -99}, IntCellCase{"[1]", false, -99}));

struct ListCellCase {
    const char* name;
    std::string text;
    bool parses;
    std::string read; // the rewards read, "TYPE:index:amount" each, or the error text when the cell is refused
};

// Flattens the rewards into one string with single spaces between them, so one comparison covers
// type, index, amount and order. An empty vector gives an empty string, which is what the
// empty-list cases expect.
std::string Spell(const std::vector<Reward>& rewards) {
    std::string spelled;
    for (const Reward& r : rewards)
        spelled += (spelled.empty() ? "" : " ") + EnumToNameOrNumber(r.RewardType) + ":" + std::to_string(r.Index) +
                   ":" + std::to_string(r.Amount);
    return spelled;
}

// Puts nothing between the copies; a separator has to be part of the piece, as in "GOLD:0:1 ".
std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class ListCells : public ::testing::TestWithParam<ListCellCase> {};

// Plain lists of whole groups are split in one pass, every other shape by the bracket parser: a cell reads the
// same, and fails with the same text, whichever road it takes.
TEST_P(ListCells, ReadAsTheBracketParserReadsThem) {
    // The vector starts with one reward in it, so cases that expect an empty result also prove
    // that parsing clears earlier content.
    std::vector<Reward> rewards{Reward(REWARD_TYPE::DIAMOND, 0, 9)};
    std::string error;
    EXPECT_EQ(ParseCell(GetParam().text, rewards, &error), GetParam().parses) << error;
    // For a refused cell the error text is compared and the vector is not, so its content after a
    // failure is left open here.
    EXPECT_EQ(GetParam().parses ? Spell(rewards) : error, GetParam().read);
}

// Text outside the brackets is ignored, and a lone unclosed group parses to an empty list. Errors
// quote the faulty group, not the whole cell: "[GOLD,1][SPOON,2]" names '[SPOON,2]'. The no-break
// space literal is split before the 5 because a hex escape would otherwise swallow that digit. The
// expected text for seventeen groups is sixteen copies with a trailing space and one without,
// matching Spell.
INSTANTIATE_TEST_SUITE_P(
    Cells, ListCells,
    ::testing::Values(
        ListCellCase{"OneGroup", "[GOLD,100]", true, "GOLD:0:100"},
        ListCellCase{"TwoGroups", "[ITEM,601,3][EQUIPMENT,101001]", true, "ITEM:601:3 EQUIPMENT:101001:0"},
        ListCellCase{"WhiteSpaceInside", "[ITEM, 601 ,3]\t[GOLD,\xC2\xA0" "5]", true, "ITEM:601:3 GOLD:0:5"},
        ListCellCase{"Empty", "[]", true, ""}, ListCellCase{"EmptyWithBlanks", " [ ] ", true, ""},
        ListCellCase{"NoText", "", true, ""},
        ListCellCase{"TextAfter", "[GOLD,100]x", true, "GOLD:0:100"},
        ListCellCase{"TextBefore", "x[GOLD,100]", true, "GOLD:0:100"},
        ListCellCase{"Unclosed", "[GOLD,100", true, ""},
        ListCellCase{"SeventeenGroups", Repeat("[GOLD,1]", 17), true, Repeat("GOLD:0:1 ", 16) + "GOLD:0:1"},
        ListCellCase{"BadAmount", "[GOLD,1x]", false, "'[GOLD,1x]': amount '1x' is not a 32-bit decimal integer"},
        ListCellCase{"BadSecondGroup", "[GOLD,1][SPOON,2]", false, "'[SPOON,2]': 'SPOON' is no REWARD_TYPE"},
        ListCellCase{"EmptyGroupFirst", "[][GOLD,1]", false, "'[]': '' is no REWARD_TYPE"},
        ListCellCase{"Nested", "[ITEM,[5],2]", false, "'[5]': index missing"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCellCase {
    const char* name;
    const char* row;
    const char* reportedColumn;
};

class TableCellErrors : public ::testing::TestWithParam<BadCellCase> {};

TEST_P(TableCellErrors, BadCellSkipsOnlyItsRowAndNamesTableRowColumn) {
    LogCapture log;
    EquipmentTable equipment;
    // The bad row stands between two good ones, so the test sees both that loading goes on after
    // it and that it is counted as row 2.
    Load(equipment, Rows({"<idx>1</idx><grade>1</grade>", GetParam().row, "<idx>3</idx><grade>3</grade>"}));
    std::vector<int32_t> ids;
    for (const auto& e : equipment.Infos) ids.push_back(e.idx);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(log.Contains(std::string("Table Equipment row 2 column ") + GetParam().reportedColumn))
        << (log.lines.empty() ? "" : log.lines.front());
}

// 4294967296 is 2 to the power of 32 and would wrap to 0 if cut to 32 bits, so it must be refused.
// In [FIGHTER,COOK] one unknown name is enough to drop the row, although FIGHTER is valid.
INSTANTIATE_TEST_SUITE_P(Cells, TableCellErrors,
                         ::testing::Values(BadCellCase{"NotAnInt", "<idx>2</idx><grade>two</grade>", "grade"},
                                           BadCellCase{"IntOverflow", "<idx>2</idx><grade>4294967296</grade>", "grade"},
                                           BadCellCase{"UnknownEnum", "<idx>2</idx><equip_type>SPOON</equip_type>", "equip_type"},
                                           BadCellCase{"BadEnumInList", "<idx>2</idx><require_job>[FIGHTER,COOK]</require_job>", "require_job"},
                                           BadCellCase{"BadReward", "<idx>2</idx><mastery_25_reward_list>[GOLD]</mastery_25_reward_list>", "mastery_25_reward_list"},
                                           BadCellCase{"BadStat", "<idx>2</idx><mastery_25_stat>[ATK]</mastery_25_stat>", "mastery_25_stat"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableFile, EmptyCellsKeepDefaultsAndUnknownColumnsAreReported) {
    LogCapture log;
    ShopProductTable products;
    // Covers three ways to leave a cell without a value: an empty element, an empty list and a
    // self-closed element. None of them, nor the unknown column, may cost the row.
    Load(products, Rows({"<idx>4</idx><cost_list></cost_list><reward_list>[]</reward_list><stock/><typo_column>1</typo_column>"}));
    ASSERT_EQ(products.Infos.size(), 1u);
    EXPECT_TRUE(products.Infos[0].cost_list.empty());
    EXPECT_TRUE(products.Infos[0].reward_list.empty());
    EXPECT_EQ(products.Infos[0].stock, 0);
    EXPECT_TRUE(log.Contains("unknown column <typo_column>"));
}

// The empty list is "[]" with any white space around or inside it; anything else in the brackets is a value.
TEST(TableFile, EmptyListCellsTakeWhiteSpaceAnywhere) {
    struct Case {
        const char* cell;
        bool empty; // false: two empty groups, which are no values, so the row is skipped
    };
    // The escapes are the ideographic, no-break and em space, which must count as white space like
    // the plain ones. With two groups the cell is no longer an empty list, and an empty group has
    // no reward type.
    const Case cases[] = {{"[]", true},     {" [ ]\n", true}, {"[\u3000]", true}, {"\t[\u00a0]\u2003", true},
                          {"[][]", false}, {"[ ][\u3000]", false}};
    for (const Case& c : cases) {
        LogCapture log;
        ShopProductTable products;
        Load(products, Rows({std::string("<idx>4</idx><reward_list>") + c.cell + "</reward_list>"}));
        EXPECT_EQ(products.Infos.size(), c.empty ? 1u : 0u) << c.cell;
        if (c.empty && !products.Infos.empty()) {
            EXPECT_TRUE(products.Infos[0].reward_list.empty()) << c.cell;
        }
    }
}

TEST(TableFile, NotATableFileLeavesTheTableEmpty) {
    // In turn: a document cut off before its closing tags, a well-formed one whose root is not
    // <rows>, and no text. ok starts as true, so the loader itself has to set it to false.
    for (const char* text : {"<rows><row><idx>1</idx>", "<table><row><idx>1</idx></row></table>", ""}) {
        LogCapture log;
        bool ok = true;
        EXPECT_TRUE(LoadTableRows<ItemTable::ItemData>("Item", text, nullptr, &ok).empty()) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_TRUE(log.Contains("Table Item")) << text;
    }
}

} // namespace
