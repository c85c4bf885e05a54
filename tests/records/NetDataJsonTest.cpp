// Server record decoding: keys to fields, kinds, wrong types, list and object-delta rules, the full snapshot.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "records/NetDataJson.h"
#include "records/NetFullPlayerData.h"
#include "records/NetObjectDelta.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

namespace {

// A text that does not parse records a failure without ending the test, and the caller goes on
// with an empty reply. Where the result is a temporary, it lives only to the end of the full
// expression, so its root is decoded within that same expression.
NetReply Parse(std::string_view text) {
    auto read = NetReply::Parse(text);
    EXPECT_TRUE(read.Ok()) << text << ": " << read.Error();
    return read.Ok() ? std::move(*read) : NetReply();
}

// Counts warnings and errors logged during its own lifetime. The handler captures this, so the
// destructor has to unregister it, or a later log line would write to a dead object. Create it
// after any call whose log lines should not be counted.
class LogCount {
public:
    LogCount() {
        id_ = engine::Log::AddHandler([this](std::string_view, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Warning || type == engine::LogType::Error) ++count;
        });
    }
    ~LogCount() { engine::Log::RemoveHandler(id_); }
    int count = 0;

private:
    int id_ = 0;
};

TEST(NetRecordDecodeTest, BagEntryKindsAndExtraKeys) {
    NetBagData pending;
    // The unknown key "zzz" does not make the decode fail, and a pending entry fills the same
    // record type as a bag entry. Without "_type" the kind stays NONE, as the second record shows.
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"_type":34,"serial_code":5,"attr_idx":7,"zzz":1})").Root(), pending));
    EXPECT_EQ(pending._type, NET_DATA_TYPE::PENDING_BAG);
    EXPECT_EQ(pending.serial_code, 5);
    EXPECT_EQ(pending.attr_idx, 7);
    NetBagData plain;
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"attr_idx":7})").Root(), plain));
    EXPECT_EQ(plain._type, NET_DATA_TYPE::NONE);
    EXPECT_EQ(plain.amount, 0);
}

TEST(NetRecordDecodeTest, WideGroupIdxOnlyWhereTheFieldIsSixtyFourBit) {
    // The number is 2^32 + 1. The rank's 64-bit field takes it whole, while cutting it to 32 bits
    // would give 1. The 0 expected for the player therefore proves that the value is refused and
    // not wrapped.
    const NetReply json = Parse(R"({"group_idx":4294967297})");
    NetArenaRankData rank;
    ASSERT_TRUE(DecodeNetRecord(json.Root(), rank));
    EXPECT_EQ(rank.group_idx, 4294967297);
    LogCount logs;
    NetPlayerData player;
    ASSERT_TRUE(DecodeNetRecord(json.Root(), player));
    EXPECT_EQ(player.group_idx, 0);  // out of the int32 range: logged, zero kept
    EXPECT_EQ(logs.count, 1);
}

TEST(NetRecordDecodeTest, RepeatQuestStepsAreSeparateFields) {
    NetDailyQuestData daily;
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"progress_3":9})").Root(), daily));
    EXPECT_EQ(daily.progress_3, 9);
    EXPECT_EQ(daily.complete_3, 0);
}

// One row of the field table: the text, the two values expected after decoding, and how many
// warnings or errors the whole text may cause.
struct FieldCase {
    const char* name;
    const char* json;
    int64_t serial;
    int32_t level;
    int logs;
};

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that row fails if decimal text ever
// passes through floating point. 2147483648 is one above the int32 maximum, and
// 18446744073709551615 is the uint64 maximum, too large for int64. Null counts as a missing key
// and logs nothing, whereas each refused field logs once, which is why the row with two bad fields
// expects two.
const FieldCase kFieldCases[] = {
    {"Numbers", R"({"serial_code":12,"level":3})", 12, 3, 0},
    {"DecimalTexts", R"({"serial_code":"9007199254740993","level":"4"})", 9007199254740993, 4, 0},
    {"IntegralFloat", R"({"serial_code":2.0,"level":5.0})", 2, 5, 0},
    {"NullIsMissing", R"({"serial_code":null,"level":null})", 0, 0, 0},
    {"FractionRefused", R"({"level":1.5})", 0, 0, 1},
    {"BoolRefused", R"({"level":true})", 0, 0, 1},
    {"ObjectRefused", R"({"serial_code":{},"level":[]})", 0, 0, 2},
    {"TextWithJunkRefused", R"({"level":"4x"})", 0, 0, 1},
    {"Int32Overflow", R"({"level":2147483648})", 0, 0, 1},
    {"Int64Overflow", R"({"serial_code":18446744073709551615})", 0, 0, 1},
};

class NetRecordFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NetRecordFieldTest, WrongTypesAreLoggedAndKeepZero) {
    const FieldCase& c = GetParam();
    LogCount logs;
    NetBagData bag;
    // The decode still reports success when fields are refused: a bad field costs only its own
    // value, not the record.
    ASSERT_TRUE(DecodeNetRecord(Parse(c.json).Root(), bag));
    EXPECT_EQ(bag.serial_code, c.serial);
    EXPECT_EQ(bag.level, c.level);
    EXPECT_EQ(logs.count, c.logs);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, NetRecordFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetRecordDecodeTest, NonObjectsAreNoRecordAndLeaveTheTargetAlone) {
    // Each text is valid JSON, so Parse accepts it and the refusal comes from the record decoder.
    // The fourth is a string whose content starts like an object but does not parse as one.
    for (const char* text : {"[]", "3", "\"text\"", "\"{broken\"", "null"}) {
        NetBagData bag;
        // A value other than the default, so that a decoder which resets the target before
        // refusing it would be caught.
        bag.level = 77;
        EXPECT_FALSE(DecodeNetRecord(Parse(text).Root(), bag)) << text;
        EXPECT_EQ(bag.level, 77) << text;
    }
    NetBagData fromText;
    EXPECT_TRUE(DecodeNetRecord(NetReply::FromJson(NetJson(R"({"level":2})")).Root(), fromText));  // a text holding an object
    EXPECT_EQ(fromText.level, 2);
}

TEST(NetRecordDecodeTest, DatesAndTextsRoundTrip) {
    NetBenefitData benefit;
    // The fraction .250 must survive as 250 milliseconds and the Z as UTC. The unreadable expiry
    // date becomes a default DateTime without failing the record.
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"_type":15,"start_date":"2024-03-01T09:30:15.250Z","expire_date":"bad"})").Root(),
                                benefit));
    EXPECT_EQ(benefit.start_date, DateTime(2024, 3, 1, 9, 30, 15, DateTimeKind::Utc).AddMilliseconds(250));
    EXPECT_EQ(benefit.expire_date, DateTime());
    NetBenefitData again;
    // Encoding has to write the kind and the milliseconds as well, or the second record would
    // differ from the first.
    ASSERT_TRUE(DecodeNetRecord(NetReply::FromJson(EncodeNetRecord(benefit)).Root(), again));
    EXPECT_EQ(again.start_date, benefit.start_date);
    EXPECT_EQ(again._type, NET_DATA_TYPE::BENEFIT);

    NetIntStringPairInfo pair;
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"first":7,"second":500})").Root(), pair));
    EXPECT_EQ(pair.second, "500");  // a number where text is expected keeps its digits
    NetChatInfo chat;
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"name":"<b>x</b>","message":"안녕"})").Root(), chat));
    EXPECT_EQ(EncodeNetRecord(chat)["message"], "안녕");
}

TEST(NetRecordDecodeTest, GuildBoardSerialStaysTextInFull) {
    NetGuildBoardData post;
    // The serial is 2^64 - 1, beyond int64, so the field is text. The message is itself JSON in
    // escaped form: decoding removes one level of escaping and leaves the inner object as plain
    // text.
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"_type":57,"serial_code":"18446744073709551615","guild_id":31,"pid":9,
        "name":"<b>m</b>","type":7,"message":"{\"name\":\"x\"}","reg_date":"2024-03-02T08:00:00.000Z","state":1})").Root(),
                                post));
    EXPECT_EQ(post._type, NET_DATA_TYPE::GUILD_BOARD);
    EXPECT_EQ(post.serial_code, "18446744073709551615");
    EXPECT_EQ(post.guild_id, 31);
    EXPECT_EQ(post.type, 7);
    EXPECT_EQ(post.message, R"({"name":"x"})");
    EXPECT_EQ(post.reg_date, DateTime(2024, 3, 2, 8, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(post.state, 1);
    NetGuildBoardData numeric;  // a server that writes the serial as a number still gives every digit
    ASSERT_TRUE(DecodeNetRecord(Parse(R"({"serial_code":18446744073709551615})").Root(), numeric));
    EXPECT_EQ(numeric.serial_code, "18446744073709551615");
    NetGuildBoardData again;
    ASSERT_TRUE(DecodeNetRecord(NetReply::FromJson(EncodeNetRecord(post)).Root(), again));
    EXPECT_EQ(again.serial_code, post.serial_code);
    EXPECT_EQ(again.message, post.message);
}

TEST(NetObjectDeltaTest, DecodesOnlyBagBenefitAndAssemblyKindsInOrder) {
    // Eight elements go in and four come out. Kinds 13, 34, 15 and 25 are kept in their order;
    // kind 45, the element without a kind, the bare 7 and the one whose kind is a word are
    // dropped. A value that is not an array gives an empty list and does not disturb the lists
    // after it.
    const NetReply reply = Parse(R"({
        "insertedObjects":[{"_type":13,"attr_idx":1},{"_type":45,"attr_idx":2},{"_type":34,"attr_idx":3},
                           {"attr_idx":4},{"_type":15,"attr_idx":5},{"_type":25,"attr_idx":6},7,{"_type":"x"}],
        "updatedObjects":{"not":"an array"},
        "deletedObjects":[{"_type":13,"serial_code":99}],
        "updatedPlayerProperties":[{"first":7,"second":"1500"},{"first":"gold","second":"1"}]})");
    NetObjectDelta delta;
    DecodeObjectDelta(reply.Root(), delta);
    ASSERT_EQ(delta.insertedObjects.size(), 4u);
    const NET_DATA_TYPE kinds[] = {NET_DATA_TYPE::BAG, NET_DATA_TYPE::PENDING_BAG, NET_DATA_TYPE::BENEFIT,
                                   NET_DATA_TYPE::ITEM_ASSEMBLE};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(delta.insertedObjects[i]->_type, kinds[i]);
    // The list holds base pointers. A cast to a reference throws when the element has another
    // type, so a wrongly created record fails the test instead of being misread.
    EXPECT_EQ(dynamic_cast<NetBagData&>(*delta.insertedObjects[1]).attr_idx, 3);
    EXPECT_EQ(dynamic_cast<NetBenefitData&>(*delta.insertedObjects[2]).attr_idx, 5);
    EXPECT_EQ(dynamic_cast<NetItemAssembleData&>(*delta.insertedObjects[3]).attr_idx, 6);
    EXPECT_TRUE(delta.updatedObjects.empty());
    ASSERT_EQ(delta.deletedObjects.size(), 1u);
    EXPECT_EQ(dynamic_cast<NetBagData&>(*delta.deletedObjects[0]).serial_code, 99);
    ASSERT_EQ(delta.updatedPlayerProperties.size(), 1u);  // a pair whose property id is unreadable is left out
    EXPECT_EQ(delta.updatedPlayerProperties[0].second, "1500");
}

// A list element whose key field is there but unreadable would stand in the list under id 0; it is skipped with a
// log line naming the key, while other bad fields, an absent or null key and keyless records keep their element.
struct KeyCase {
    const char* name;
    const char* reply;
    /// Decodes the reply's list "list" and gives the kept elements' ids.
    std::vector<std::string> (*decode)(NetValue reply);
    // Ids in list order, with repeats: two elements without a readable pid that are both kept
    // appear as "0", "0".
    std::vector<std::string> kept;
    // Counts only the lines that report a skipped element. A bad field that is not a key may log
    // too, but does not count here.
    int skipLogs;
};

// R appears in no parameter, so callers name it, while Id is deduced from the lambda. The callers
// below are plain functions so that the table can hold them as function pointers.
template <class R, class Id>
std::vector<std::string> KeptIds(NetValue reply, Id id) {
    std::vector<R> list;
    DecodeNetRecordList(reply, "list", list);
    std::vector<std::string> ids;
    for (const R& r : list) ids.push_back(id(r));
    return ids;
}
std::vector<std::string> Players(NetValue v) {
    return KeptIds<NetPlayerData>(v, [](const NetPlayerData& r) { return std::to_string(r.pid); });
}
std::vector<std::string> Bags(NetValue v) {
    return KeptIds<NetBagData>(v, [](const NetBagData& r) { return std::to_string(r.serial_code); });
}
std::vector<std::string> Friends(NetValue v) {
    return KeptIds<NetFriendData>(v, [](const NetFriendData& r) { return std::to_string(r.friend_pid); });
}
std::vector<std::string> Rooms(NetValue v) {
    return KeptIds<NetRaidInfo>(v, [](const NetRaidInfo& r) { return r.roomId; });
}
// A channel is identified by two fields, so both go into the id: world 1 with channel 2 reads
// "1/2".
std::vector<std::string> Worlds(NetValue v) {
    return KeptIds<NetWorldInfo>(v, [](const NetWorldInfo& r) { return std::to_string(r.worldIdx) + "/" + std::to_string(r.channelIndex); });
}
// A reward has no key field; its amount merely shows that the element stayed in the list.
std::vector<std::string> Rewards(NetValue v) {
    return KeptIds<NetRewardInfo>(v, [](const NetRewardInfo& r) { return std::to_string(r.amount); });
}
// Delta lists are decoded through their own function and hold base pointers, so the row using this
// may contain only kinds that become NetBagData, or the cast throws.
std::vector<std::string> DeltaBags(NetValue v) {
    NetDataList list;
    DecodeObjectDeltaList(v, "list", list);
    std::vector<std::string> ids;
    for (const auto& r : list) ids.push_back(std::to_string(dynamic_cast<const NetBagData&>(*r).serial_code));
    return ids;
}

// A friend has two keys and either one being unreadable drops it: of three friends, two go and
// only the third, which merely lacks a serial, stays. For a text key a number is readable, so
// roomId 3 becomes "3" while an array is refused. A serial written as "1e3" is not accepted as a
// decimal number.
const KeyCase kKeyCases[] = {
    {"PidAsWord", R"({"list":[{"pid":"abc","name":"x"},{"pid":7}]})", Players, {"7"}, 1},
    {"PidPastInt64", R"({"list":[{"pid":18446744073709551615},{"pid":"8"}]})", Players, {"8"}, 1},
    {"OtherFieldBadKeyFine", R"({"list":[{"pid":9,"level":"x"}]})", Players, {"9"}, 0},
    {"AbsentOrNullKeyKept", R"({"list":[{"name":"a"},{"pid":null}]})", Players, {"0", "0"}, 0},
    {"SerialAsObject", R"({"list":[{"serial_code":{}},{"serial_code":5,"level":[]}]})", Bags, {"5"}, 1},
    {"EitherKeyOfAFriend", R"({"list":[{"serial_code":1,"friend_pid":"x"},{"serial_code":"y","friend_pid":2},{"friend_pid":3}]})",
     Friends, {"3"}, 2},
    {"TextKeyAsArray", R"({"list":[{"roomId":[1]},{"roomId":"r-2"},{"roomId":3}]})", Rooms, {"r-2", "3"}, 1},
    {"SecondKeyOfAChannel", R"({"list":[{"worldIdx":1,"channelIndex":true},{"worldIdx":1,"channelIndex":2}]})", Worlds,
     {"1/2"}, 1},
    {"KeylessRecordKeepsItsElement", R"({"list":[{"type":"x","amount":4}]})", Rewards, {"4"}, 0},
    {"DeltaBagEntry", R"({"list":[{"_type":13,"serial_code":"1e3"},{"_type":34,"serial_code":6}]})", DeltaBags, {"6"}, 1},
};

class ListKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ListKeyTest, AnElementWithAnUnreadableKeyIsSkippedWithALogLine) {
    const KeyCase& c = GetParam();
    int skipLogs = 0;
    // The count depends on the words "is skipped" in the message, so rewording that log line in
    // the decoder means changing this filter too. The handler refers to a local variable and must
    // be removed before the test returns.
    const int id = engine::Log::AddHandler([&](std::string_view message, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Warning && message.find("is skipped") != std::string_view::npos) ++skipLogs;
    });
    const NetReply reply = Parse(c.reply);
    EXPECT_EQ(c.decode(reply.Root()), c.kept);
    engine::Log::RemoveHandler(id);
    EXPECT_EQ(skipLogs, c.skipLogs);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Binary mode keeps the file's bytes as they are. A file that cannot be opened gives an empty text
// here instead of an error, so the problem only shows up when the caller parses it.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/tests/fixtures/records/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NetFullPlayerDataTest, FixtureSnapshotDecodesByKey) {
    NetFullPlayerData snapshot;
    ASSERT_TRUE(DecodeFullPlayerData(Parse(ReadFixture("full_snapshot.json")).Root(), snapshot));
    EXPECT_EQ(snapshot.resultCode, 1);
    EXPECT_EQ(snapshot.player.pid, 70001);
    EXPECT_EQ(snapshot.player.name, "용사");
    EXPECT_EQ(snapshot.player.save_count, 41);
    EXPECT_EQ(snapshot.player.equip_serial_14, 9003);
    EXPECT_EQ(snapshot.player.reg_date, DateTime(2024, 3, 1, 9, 30, 0, DateTimeKind::Utc));
    ASSERT_EQ(snapshot.itemList.size(), 1u);
    // The sizes are asserted, not just expected, because the lines after them index into the lists
    // and would read past the end of a shorter one.
    ASSERT_EQ(snapshot.equipmentList.size(), 2u);  // the non-object element and the one without a readable serial skipped
    EXPECT_EQ(snapshot.equipmentList[1].level, 2);
    EXPECT_TRUE(snapshot.costumeList.empty());
    EXPECT_TRUE(snapshot.tokenList.empty());
    ASSERT_EQ(snapshot.skillList.size(), 2u);
    EXPECT_EQ(snapshot.skillList[1].mastery_reward_step, 1);
    EXPECT_EQ(snapshot.stageClearList.at(0).time_stamp, 3600);
    EXPECT_EQ(snapshot.dailyQuest.progress_3, 7);
    EXPECT_EQ(snapshot.weeklyQuest.complete_10, 1);
}

TEST(NetFullPlayerDataTest, RefusedOrPlayerlessRepliesAreNotApplied) {
    NetFullPlayerData refused;
    // A refusal by the server is still a readable reply, so the result is true and the caller has
    // to look at resultCode before using the player. False is for a reply that claims success
    // without a player object, or that is no object at all.
    EXPECT_TRUE(DecodeFullPlayerData(Parse(R"({"resultCode":13,"player":{"pid":1}})").Root(), refused));
    EXPECT_EQ(refused.resultCode, 13);
    EXPECT_EQ(refused.player.pid, 0);  // other keys are read only on success

    NetFullPlayerData noPlayer;
    EXPECT_FALSE(DecodeFullPlayerData(Parse(R"({"resultCode":1,"player":[1]})").Root(), noPlayer));
    NetFullPlayerData notObject;
    EXPECT_FALSE(DecodeFullPlayerData(Parse("[1]").Root(), notObject));
}

} // namespace
