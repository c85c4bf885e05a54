// The social and competitive request members: the body each writes under its name and route, what each reads
// from a reply (and keeps or resets across uses), and the edge cases of stale records and uneven lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "net/NetManagerUtil.h"
#include "net/NetPacket.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGuildRequests.h"
#include "net/requests/NetMazeRequests.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "records/json/NetJson.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

// Text that does not parse marks the test as failed but does not stop it: the caller gets a
// default NetReply, and the message shows the offending text.
NetReply SocialReply(const char* text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

// Scans the route table from the front and returns the prefix of the first entry whose name
// matches. A name without an entry gives "(none)" instead of stopping, so the comparison with the
// member's own prefix fails with both texts visible.
std::string RouteOf(std::string_view name) {
    for (const NetManagerUtil::RouteEntry& entry : NetManagerUtil::Routes())
        if (entry.name == name) return std::string(entry.prefix);
    return "(none)";
}

// One row of the body table. The request type is hidden behind `send`, so members with quite
// different Send signatures can sit in one vector.
struct SocialBodyCase {
    const char* name;
    std::string prefix;
    /// Sends one request of the member and gives back its packet's body as compact JSON.
    std::function<std::string()> send;
    // Compared as text, so key order, number format and escaping all count, not just equal JSON
    // values.
    const char* body;
};

// T is named by the caller and A is deduced from the arguments. They are taken by value, so a
// string literal arrives as a pointer to static text and stays valid inside the stored lambda.
template <class T, class... A>
SocialBodyCase Body(const char* body, A... args) {
    // The lambda copies the arguments and builds the request when it is called, so nothing is sent
    // while the table is being filled.
    return SocialBodyCase{T::Name, T::RoutePrefix,
                    [=] {
                        // sizeof needs a complete type, so a member that is merely forward
                        // declared stops the build here.
                        static_assert(sizeof(T) > 0);
                        T request;
                        // A notification expects no answer and its Send takes no callback, while
                        // the other members take one as their last argument. The choice has to be
                        // made at compile time, because the call with the wrong argument count
                        // would not compile for the given T.
                        if constexpr (std::is_base_of_v<NetNotify<T>, T>)
                            request.Send(args...);
                        else
                            request.Send(args..., [](T&) {});
                        // The body is turned into a string while the local request still exists,
                        // so nothing refers to the packet afterwards. A request that built no
                        // packet gives "(no packet)", which shows up as a plain mismatch instead
                        // of a null access.
                        return request.Packet() ? request.Packet()->Message.dump() : std::string("(no packet)");
                    },
                    body};
}

class SocialRequests : public ::testing::Test {
protected:
    // The managers are made anew for each test, since gtest builds a new fixture object every
    // time. They must exist before a request is sent.
    void SetUp() override { test_support::MakeManagers<NetManager, NetRequestWatch>(); }
    engine::testing::TestDriver driver;
};

// Checks two things for each member: the exact body that Send writes, and that the route table
// holds the member's name with the same prefix the member declares.
TEST_F(SocialRequests, EveryMemberWritesItsBodyInOrderUnderARoutedName) {
    // Many arguments sit at an edge. 9007199254740993 is 2^53 + 1, which a double would round to
    // ...992; 2147483648 is one more than a signed 32-bit number holds; 18446744073709551615
    // exceeds int64_t and so travels as text. Quotes must be escaped, while Korean text and tags
    // such as <b> must pass through unchanged.
    const std::vector<SocialBodyCase> cases = {
        Body<NetCreateGuild>(R"({"name":"길드","mark":3,"joinType":1})", "길드", 3, 1),
        Body<NetGetGuildData>(R"({"guildId":9007199254740993})", int64_t{9007199254740993}),
        Body<NetGetJoinableGuildList>(R"({"count":10})", 10),
        Body<NetSearchGuildByName>(R"({"guildName":"a\"b"})", "a\"b"),
        Body<NetSearchGuildById>(R"({"guildId":7})", int64_t{7}),
        Body<NetUpdateGuildInfo>(R"({"mark":2,"greet_message":"안녕","join_type":2})", 2, "안녕", 2),
        Body<NetAppointGuildRole>(R"({"targetPid":5,"targetRole":99})", int64_t{5}, 99),
        Body<NetBanGuildPlayer>(R"({"targetPid":5})", int64_t{5}),
        Body<NetAnswerApplicant>(R"({"targetPid":5,"answer":0})", int64_t{5}, 0),
        Body<NetJoinGuild>(R"({"guildId":4,"invitationJoin":1,"applicationJoinMessage":"hi"})", int64_t{4}, 1, "hi"),
        Body<NetLeaveGuild>(R"({})"),
        Body<NetAddGuildBoard>(R"({"message":"m","type":1})", "m", 1),
        Body<NetRemoveGuildBoard>(R"({"serial_code":"18446744073709551615"})", "18446744073709551615"),
        Body<NetGetGuildBoardList>(R"({"last_serial_code":"0","count":20})", "0", 20),
        Body<NetRequestFriend>(R"({"friendPid":2147483648})", int64_t{2147483648}),
        Body<NetRejectFriend>(R"({"friendPid":3})", int64_t{3}),
        Body<NetGreetFriends>(R"({})"),
        Body<NetEnterChatChannel>(R"({"channelName":"GL","channelIndex":0})", "GL", 0),
        Body<NetGetChatHistory>(R"({"channelName":"KR","channelIndex":1,"lastSequenceId":40})", "KR", 1, 40),
        Body<NetChat>(R"({"channelName":"KR","channelIndex":1,"message":"<b>x</b>"})", "KR", 1, "<b>x</b>"),
        Body<NetLeaveChatChannel>(R"({"channelName":"KR","channelIndex":1})", "KR", 1),
        Body<NetWhisperChat>(R"({"targetPid":8,"portraitIdx":1,"message":"w"})", int64_t{8}, 1, "w"),
        Body<NetWriteGuestBook>(R"({"targetPid":8,"message":"g"})", int64_t{8}, "g"),
        Body<NetGetArenaHistoryList>(R"({})"),
        Body<NetGetArenaRankList>(R"({"page":1,"countPerPage":10})", 1, 10),
        Body<NetGetArenaTargetList>(R"({})"),
        Body<NetGetMyArenaRankingAndScore>(R"({})"),
        Body<NetSubmitArenaBattleResult>(R"({"targetPid":6,"winFlag":0,"arenaBattleCount":3,"myBattlePoint":5000000000})",
                                         int64_t{6}, 0, 3, int64_t{5000000000}),
        Body<NetSubmitArenaNPCBattleResult>(R"({"winFlag":1,"arenaBattleCount":1,"myBattlePoint":10})", 1, 1,
                                            int64_t{10}),
        Body<NetCreateRaidRoom>(R"({"raidAttrIdx":1,"password":"pw","title":"t"})", 1, "pw", "t"),
        Body<NetEnterRaidRoom>(R"({"roomId":"r1","roomServerId":"room-server-1","password":""})", "r1",
                               "room-server-1", ""),
        Body<NetReadyRoomGame>(R"({"flag":1})", 1),
        Body<NetStartRoomGame>(R"({})"),
        Body<NetFinishRaid>(R"({"authValue":-9223372036854775807,"clearFlag":1})", int64_t{-9223372036854775807}, 1),
        Body<NetRoomChat>(R"({"message":"m"})", "m"),
        Body<NetChangeRoomPassword>(R"({"password":"p"})", "p"),
        Body<NetEnterWorld>(R"({"worldIdx":1,"channelIndex":1,"position":100})", 1, 1, 100),
        Body<NetMovePlayer>(R"({"position":-300,"moveType":1})", -300, 1),
        Body<NetUpdatePlayerShape>(R"({})"),
        Body<NetLeaveWorld>(R"({})"),
        Body<NetEnterMaze>(R"({})"),
        Body<NetClearMazeTile>(R"({"targetTile":2,"currentHp":10000,"currentMp":0})", 2, 10000, 0),
        Body<NetClearMazeFloor>(R"({})"),
    };
    // The checks inside are EXPECTs, so one wrong member does not hide the others; the name in the
    // message tells which row failed.
    for (const SocialBodyCase& c : cases) {
        EXPECT_EQ(c.send(), c.body) << c.name;
        EXPECT_EQ(RouteOf(c.name), c.prefix) << c.name << ": the route table and the member agree";
    }
}

// Replies are handed straight to OnResponse on local objects. No Send comes first, so this covers
// the reading of the keys apart from sending and routing.
TEST_F(SocialRequests, GuildMembersReadTheirReplies) {
    NetCreateGuild create;
    create.OnResponse(SocialReply(R"({"resultCode":1,"guildId":"9223372036854775807","guildName":"길드","guildMark":4,
        "updatedPlayerProperties":[{"first":1,"second":"120"},{"first":40,"second":"7"}]})"));
    // The id came as quoted text and is the largest int64_t value, so it must be parsed as a
    // 64-bit integer without passing through a double.
    EXPECT_EQ(create.guildId, 9223372036854775807);
    EXPECT_EQ(create.guildName, "길드");
    EXPECT_EQ(create.guildMark, 4);
    ASSERT_EQ(create.updatedPlayerProperties.size(), 2u);
    // A property value stays text here, even when it looks like a number; `first` tells which
    // property it belongs to.
    EXPECT_EQ(create.updatedPlayerProperties[1].second, "7");

    NetGetGuildData data;
    data.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"_type":3,"guild_id":3,"name":"g","member_num":2},
        "guildPlayers":[{"pid":1,"guild_role":99},{"pid":2,"guild_role":0}]})"));
    EXPECT_EQ(data.guild.guild_id, 3);
    ASSERT_EQ(data.guildPlayers.size(), 2u);
    EXPECT_EQ(data.guildPlayers[0].guild_role, 99);

    // Three nested records come in one reply. Each is checked by a different field, so a record
    // filled from its neighbour's key would be noticed.
    NetAnswerApplicant answer;
    answer.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"guild_id":3,"member_num":3},
        "playerOverview":{"pid":1,"guild_role":99},"targetPlayerOverview":{"pid":2,"guild_id":3}})"));
    EXPECT_EQ(answer.guild.member_num, 3);
    EXPECT_EQ(answer.playerOverview.pid, 1);
    EXPECT_EQ(answer.targetPlayerOverview.guild_id, 3);

    NetJoinGuild join;
    join.OnResponse(SocialReply(R"({"resultCode":1,"joinResult":1,"guildId":3,"guildName":"g","guildMark":2})"));
    EXPECT_EQ(join.joinResult, 1);
    EXPECT_EQ(join.guildId, 3);
    EXPECT_EQ(join.guildMark, 2);

    NetGetGuildBoardList board;
    // The first serial code is 2^63 + 1, too large for a signed 64-bit integer. The message is
    // itself JSON inside a JSON string: reading the reply removes one level of escaping and leaves
    // the inner object as text.
    board.OnResponse(SocialReply(R"({"resultCode":1,"guildBoardList":[{"_type":57,"serial_code":"9223372036854775809",
        "type":1,"message":"{\"message\":\"hi\"}"},{"serial_code":"9223372036854775810","type":2}]})"));
    ASSERT_EQ(board.guildBoardList.size(), 2u);
    EXPECT_EQ(board.guildBoardList[0].serial_code, "9223372036854775809") << "serial codes stay unsigned text";
    EXPECT_EQ(board.guildBoardList[0].message, R"({"message":"hi"})");

    NetRemoveGuildBoard remove;
    remove.OnResponse(SocialReply(R"({"resultCode":1,"serial_code":"18446744073709551615"})"));
    EXPECT_EQ(remove.serial_code, "18446744073709551615");
    // The same object gets a second successful reply without a Reuse between. The old serial code
    // must not survive it, or a caller could act on the entry of the previous answer.
    remove.OnResponse(SocialReply(R"({"resultCode":1})"));
    EXPECT_EQ(remove.serial_code, "") << "an OK reply without the key gives the empty text";
}

// Follows one object through four replies to separate three effects: a refusal does not touch the
// record, Reuse does not clear it, and a success replaces it even when the key is absent.
TEST_F(SocialRequests, ALookupRefusedKeepsTheGuildOfTheEarlierUse) {
    NetSearchGuildByName search;
    // The refusal carries a guild on purpose: id 9 must be ignored, because the record is read on
    // success alone.
    search.OnResponse(SocialReply(R"({"resultCode":305,"guild":{"guild_id":9}})"));
    EXPECT_EQ(search.resultCode, 305);
    EXPECT_EQ(search.guild.guild_id, 0) << "first use: the constructor's empty record";
    search.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"guild_id":4,"name":"a"}})"));
    // Reuse leaves guild 4 in place, so after the refusal below a caller still finds the earlier
    // guild. Callers therefore have to look at resultCode before they use the record.
    search.Reuse();
    search.OnResponse(SocialReply(R"({"resultCode":305})"));
    EXPECT_EQ(search.guild.guild_id, 4) << "a refusal leaves the record of the previous use";
    search.Reuse();
    // Here the code is a success, so the missing key counts as an empty record and the id goes
    // from 4 back to 0.
    search.OnResponse(SocialReply(R"({"resultCode":1})"));
    EXPECT_EQ(search.guild.guild_id, 0) << "a success without the key sets no record";
}

TEST_F(SocialRequests, FriendAndChatMembersReadTheirReplies) {
    NetRequestFriend request;
    // The pid 3000000000 does not fit a signed 32-bit integer. The field is spelled `friend_`
    // because `friend` is a C++ keyword, while the JSON key stays "friend".
    request.OnResponse(SocialReply(R"({"resultCode":1,"friend":{"_type":22,"pid":3000000000,"friend_pid":1,"state":2}})"));
    EXPECT_EQ(request.friend_.pid, 3000000000);
    EXPECT_EQ(request.friend_.state, 2);

    NetGreetFriends greet;
    greet.OnResponse(SocialReply(R"({"resultCode":1,"insertedObjects":[],"updatedObjects":[{"_type":13,"serial_code":5}],
        "updatedPlayerProperties":[{"first":12,"second":"30"}]})"));
    // An empty list in the reply is valid and gives an empty list, and the two lists after it are
    // still read.
    EXPECT_TRUE(greet.insertedObjects.empty());
    ASSERT_EQ(greet.updatedObjects.size(), 1u);
    ASSERT_EQ(greet.updatedPlayerProperties.size(), 1u);

    NetEnterChatChannel enter;
    enter.OnResponse(SocialReply(R"({"resultCode":1,"channelName":"KR","channelIndex":3})"));
    EXPECT_EQ(enter.channelName, "KR");
    EXPECT_EQ(enter.channelIndex, 3) << "the server's channel index, not the one asked for";

    NetGetChatHistory history;
    history.OnResponse(SocialReply(R"({"chatList":[{"channelName":"KR","sequenceId":7,"type":0,"message":"<i>"},
        {"sequenceId":8}]})"));
    ASSERT_EQ(history.chatList.size(), 2u) << "no result code: every reply is read";
    EXPECT_EQ(history.chatList[0].message, "<i>");
    // Code 0 is not a success, yet the list is read here as well. The entry joins the two from the
    // first reply, 2 + 1 = 3, so an object used for another page without Reuse would show old
    // lines again.
    history.OnResponse(SocialReply(R"({"resultCode":0,"chatList":[{"sequenceId":9}]})"));
    EXPECT_EQ(history.chatList.size(), 3u) << "lists append until the object is reused";

    NetWhisperChat whisper;
    // In contrast to the chat history, this member reads its fields on success alone: the name "x"
    // sent with code 15 is dropped, and the later success fills it.
    whisper.OnResponse(SocialReply(R"({"resultCode":15,"targetName":"x"})"));
    EXPECT_EQ(whisper.resultCode, 15);
    EXPECT_EQ(whisper.targetName, "");
    whisper.OnResponse(SocialReply(R"({"resultCode":1,"targetName":"상대"})"));
    EXPECT_EQ(whisper.targetName, "상대");
}

TEST_F(SocialRequests, ArenaMembersReadTheirReplies) {
    NetGetArenaRankList ranks;
    // The reply has no resultCode and is read all the same. The group index 4294967296 is 2^32,
    // which would turn into 0 if it were cut to 32 bits.
    ranks.OnResponse(SocialReply(R"({"list":[{"pid":1,"group_idx":4294967296,"score":1020}],"page":2,"totalPage":5})"));
    ASSERT_EQ(ranks.list.size(), 1u);
    EXPECT_EQ(ranks.list[0].group_idx, 4294967296);
    EXPECT_EQ(ranks.page, 2);
    EXPECT_EQ(ranks.totalPage, 5);

    NetGetArenaTargetList targets;
    // The four lists have 3, 1, 2 and 2 entries and are neither padded nor cut to a common length.
    // Code that walks them side by side must check each size. Battle points may come as text or as
    // numbers, even within one list.
    targets.OnResponse(SocialReply(R"({"resultCode":1,"rankingList":[1,2,3],"scoreList":[1000],
        "battlePointList":["5000000000",6],"playerSnapshotList":[{"pid":7},{"pid":8}]})"));
    EXPECT_EQ(targets.rankingList, (std::vector<int32_t>{1, 2, 3})) << "each list decodes as it comes";
    EXPECT_EQ(targets.scoreList, (std::vector<int32_t>{1000}));
    EXPECT_EQ(targets.battlePointList, (std::vector<int64_t>{5000000000, 6}));
    ASSERT_EQ(targets.playerSnapshotList.size(), 2u);
    EXPECT_EQ(targets.playerSnapshotList[1].pid, 8);

    NetGetArenaHistoryList historyList;
    historyList.OnResponse(SocialReply(R"({"resultCode":1,"list":[{"attacker_pid":1,"defender_pid":2,"win_flag":1}]})"));
    ASSERT_EQ(historyList.list.size(), 1u);
    EXPECT_EQ(historyList.list[0].win_flag, 1);

    NetSubmitArenaBattleResult result;
    result.OnResponse(SocialReply(R"({"resultCode":1,"arenaRankData":{"pid":1,"score":1020},"updatedRanking":4,
        "updatedDiamond":"9000000000"})"));
    EXPECT_EQ(result.arenaRankData.score, 1020);
    EXPECT_EQ(result.updatedRanking, 4);
    EXPECT_EQ(result.updatedDiamond, 9000000000);
    // Reuse sets the plain numbers back to 0, so a later refusal cannot show an old ranking or
    // diamond count. The nested rank record is not reset.
    result.Reuse();
    EXPECT_EQ(result.updatedRanking, 0);
    EXPECT_EQ(result.updatedDiamond, 0);
    // The record has now come through both a Reuse and a refusal: the score stays 1020 and the 1
    // in the refused reply is not taken.
    result.OnResponse(SocialReply(R"({"resultCode":53,"arenaRankData":{"pid":1,"score":1}})"));
    EXPECT_EQ(result.arenaRankData.score, 1020) << "a refused result keeps the earlier rank record";
}

TEST_F(SocialRequests, RoomWorldAndMazeMembersReadTheirReplies) {
    NetCreateRaidRoom create;
    create.OnResponse(SocialReply(R"({"resultCode":1,"newRoomId":"r-1","password":"p","serverId":"room-server-1"})"));
    EXPECT_EQ(create.newRoomId, "r-1");
    EXPECT_EQ(create.serverId, "room-server-1");

    NetEnterRaidRoom enter;
    enter.OnResponse(SocialReply(R"({"resultCode":1,"raidAttrIdx":2,"playerInfoList":[{"pid":1,"ready":0},{"pid":2,"ready":1}],
        "leaderPid":1,"title":"t","password":"p"})"));
    EXPECT_EQ(enter.raidAttrIdx, 2);
    ASSERT_EQ(enter.playerInfoList.size(), 2u);
    EXPECT_EQ(enter.playerInfoList[1].ready, 1);
    // For this member Reuse empties the player list and resets the leader and title, so one room's
    // players do not mix with those of the next.
    enter.Reuse();
    EXPECT_TRUE(enter.playerInfoList.empty());
    EXPECT_EQ(enter.leaderPid, 0);
    EXPECT_EQ(enter.title, "");
    // Each value differs from the first reply, such as leader 9 instead of 1 and title "u" instead
    // of "t", so a leftover could not pass for a freshly read key.
    enter.OnResponse(SocialReply(R"({"resultCode":1,"raidAttrIdx":3,"leaderPid":9,"title":"u","password":"q"})"));
    EXPECT_TRUE(enter.playerInfoList.empty()) << "no list: the list stays empty";
    EXPECT_EQ(enter.leaderPid, 9) << "and the keys after it are still read";
    EXPECT_EQ(enter.title, "u");
    EXPECT_EQ(enter.password, "q");

    NetEnterWorld world;
    world.OnResponse(SocialReply(R"({"resultCode":1,"channelName":"world_1","channelIndex":2})"));
    EXPECT_EQ(world.channelName, "world_1");
    EXPECT_EQ(world.channelIndex, 2);

    NetClearMazeTile tile;
    // Type 13 is a bag entry, which the object lists accept. The entry of type 7 in updatedObjects
    // is dropped without failing the reply, so that list ends up empty although the server sent
    // one element.
    tile.OnResponse(SocialReply(R"({"resultCode":1,"mazeData":{"pid":1,"current_tile":2,"tile_gimmick_25":3},
        "insertedObjects":[{"_type":13,"serial_code":4}],"updatedObjects":[{"_type":7}],
        "updatedPlayerProperties":[{"first":2,"second":"1000"}]})"));
    EXPECT_EQ(tile.mazeData.current_tile, 2);
    EXPECT_EQ(tile.mazeData.tile_gimmick_25, 3);
    EXPECT_EQ(tile.insertedObjects.size(), 1u);
    EXPECT_TRUE(tile.updatedObjects.empty()) << "a kind the deltas do not carry is skipped";
    // The delta lists must be emptied, or the next tile would apply the same objects again.
    // mazeData stays at tile 2 until another reply replaces it.
    tile.Reuse();
    EXPECT_TRUE(tile.insertedObjects.empty() && tile.updatedPlayerProperties.empty());
    EXPECT_EQ(tile.mazeData.current_tile, 2) << "reuse keeps the nested run";
}

} // namespace
