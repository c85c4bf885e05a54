// What each request member reads from its replies, for the replies its own rules set apart: snapshots without
// their player, list queries without a result code, refusals that must leave the fields at their reset values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/testing/TestDriver.h"

#include "net/requests/NetChangePlayerName.h"
#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetGetFullPlayerData.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "net/requests/NetGetRaidInfoList.h"
#include "net/requests/NetGetSoldCount.h"
#include "net/requests/NetGreetFriends.h"
#include "net/requests/NetInvokeMazeGimmick.h"
#include "net/requests/NetJoinGuild.h"
#include "net/requests/NetListFriend.h"
#include "net/requests/NetListGuestBook.h"
#include "net/requests/NetListMail.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"
#include "net/requests/NetListStorage.h"

namespace {

// Lets a test hand a reply to OnResponse without a server or a Send. Text that is no JSON is
// reported with the literal itself, and the default NetReply returned then keeps the test running.
NetReply ParsedReply(const char* text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

TEST(LoginReplies, EnterReadsTheAccountAndItsDatesOnlyOnSuccess) {
    NetEnter enter;
    // uid comes as text and must end as the number 42. In lastLoginDate, 23:00 at +09:00 is nine
    // hours ahead, so UTC is 14:00 on the same day. lastPid is 2^53 + 1, which would change if it
    // passed through a double.
    enter.OnResponse(ParsedReply(R"({"resultCode":1,"uid":"42","serverDate":"2026-12-28T00:40:00.000Z",
        "lastLoginDate":"2026-12-27T23:00:00+09:00","lastUdid":7,"lastPid":9007199254740993,"userType":0,"pw":"p|w"})"));
    EXPECT_EQ(enter.uid, 42);
    EXPECT_EQ(enter.serverDate.Hour(), 0);
    EXPECT_EQ(enter.lastLoginDate.Hour(), 14) << "a zoned date text is turned to UTC";
    EXPECT_EQ(enter.lastPid, 9007199254740993);
    EXPECT_EQ(enter.pw, "p|w");
    enter.Reuse();
    // The refused reply still carries uid and pw; zero and empty text after it show they were not
    // read, as Reuse had already cleared the values of the first reply.
    enter.OnResponse(ParsedReply(R"({"resultCode":102,"uid":42,"pw":"x"})"));
    EXPECT_EQ(enter.resultCode, 102);
    EXPECT_EQ(enter.uid, 0);
    EXPECT_EQ(enter.pw, "");
    EXPECT_EQ(enter.serverDate.Ticks(), 0);
}

TEST(LoginReplies, ASnapshotWithoutItsPlayerIsAFailureAndNeverAnEmptyPlayer) {
    NetGetFullPlayerData snapshot;
    // unknownList matches no field and is passed over. dailyQuest has progress_3 but no
    // complete_3, so the latter reads as 0 with no failure; a missing player is the gap that is
    // not forgiven.
    snapshot.OnResponse(ParsedReply(R"({"resultCode":1,"player":{"pid":5,"save_count":12},"itemList":[{"_type":13,"amount":3}],
        "stageClearList":[{"attr_idx":2}],"dailyQuest":{"progress_3":4},"unknownList":[1]})"));
    ASSERT_FALSE(snapshot.Failed()) << snapshot.netError;
    EXPECT_EQ(snapshot.player.save_count, 12);
    ASSERT_EQ(snapshot.itemList.size(), 1u);
    EXPECT_EQ(snapshot.itemList[0].amount, 3);
    EXPECT_EQ(snapshot.stageClearList.size(), 1u);
    EXPECT_EQ(snapshot.dailyQuest.progress_3, 4);
    EXPECT_EQ(snapshot.dailyQuest.complete_3, 0);

    snapshot.Reuse();
    // The result code says success and itemList is readable, but player is missing. The code must
    // then change from 1 and the list must be empty, so that a sender cannot mistake this for a
    // player with nothing.
    snapshot.OnResponse(ParsedReply(R"({"resultCode":1,"itemList":[{"_type":13}]})"));
    EXPECT_TRUE(snapshot.Failed());
    EXPECT_NE(snapshot.resultCode, 1) << "a sender checking only the result code applies nothing";
    EXPECT_TRUE(snapshot.itemList.empty());
}

TEST(LoginReplies, FreeDrawCountsHaveNoResultCodeAndAnErrorReplyGivesNone) {
    NetGetFreeGachaCount counts;
    counts.OnResponse(ParsedReply(R"({"freeGachaCountList":[{"first":101,"second":1},{"first":102,"second":0}]})"));
    ASSERT_EQ(counts.freeGachaCountList.size(), 2u);
    EXPECT_EQ(counts.freeGachaCountList[0].first, 101);
    EXPECT_EQ(counts.freeGachaCountList[1].second, 0);
    counts.Reuse();
    // The list is empty because the reply has no such key. Failed stays false, since a code
    // without netError means the server itself answered.
    counts.OnResponse(ParsedReply(R"({"resultCode":50})"));
    EXPECT_TRUE(counts.freeGachaCountList.empty());
    EXPECT_FALSE(counts.Failed()) << "the server answered";
}

TEST(LoginReplies, PlayerListsAndBoundPlatformsAreReadInOrder) {
    NetListMyPlayers players;
    // The second player has no _type and is kept, unlike in the lists of mixed objects, where an
    // entry without a kind is skipped: here the key alone decides the record type.
    players.OnResponse(ParsedReply(R"({"resultCode":1,"playerList":[{"_type":35,"pid":3,"name":"a"},{"pid":4}],
        "equipmentList":[{"_type":13,"pid":3,"attr_idx":1001}]})"));
    ASSERT_EQ(players.playerList.size(), 2u);
    EXPECT_EQ(players.playerList[0]._type, NET_DATA_TYPE::PLAYER);
    EXPECT_EQ(players.playerList[1].pid, 4);
    EXPECT_EQ(players.equipmentList.at(0).attr_idx, 1001);

    NetListPlatformBindType bound;
    bound.OnResponse(ParsedReply(R"({"resultCode":1,"platformTypeList":[7,5]})"));
    EXPECT_EQ(bound.platformTypeList, (std::vector<int32_t>{7, 5}));
    bound.Reuse();
    bound.OnResponse(ParsedReply(R"({"resultCode":1})"));
    EXPECT_TRUE(bound.platformTypeList.empty());

    NetCreatePlayer created;
    created.OnResponse(ParsedReply(R"({"resultCode":1,"player":{"pid":8}})"));
    // Reuse keeps nested records and the refusal reads none, so pid stays 8 and does not become 0
    // or 9. A sender must look at resultCode before it uses player.
    created.Reuse();
    created.OnResponse(ParsedReply(R"({"resultCode":12,"player":{"pid":9}})"));
    EXPECT_EQ(created.player.pid, 8) << "a refusal keeps the earlier player record";
}

} // namespace

namespace {

TEST(AccountSocialReplies, PagedListsReadTheServersCountersAlsoWithoutEntries) {
    NetGetPlayerOverviewByName search;
    search.OnResponse(ParsedReply(R"({"resultCode":1,"overviewList":[],"page":3,"countPerPage":4,"totalCount":9})"));
    EXPECT_TRUE(search.overviewList.empty());
    EXPECT_EQ(search.page, 3);
    EXPECT_EQ(search.countPerPage, 4);
    EXPECT_EQ(search.totalCount, 9);

    NetGetRaidInfoList rooms;
    rooms.OnResponse(ParsedReply(R"({"list":[{"roomId":"a","attrIdx":2,"locked":1},{"roomId":"b"}],"page":1,"totalPage":2})"));
    ASSERT_EQ(rooms.list.size(), 2u) << "no result code, and still read";
    EXPECT_EQ(rooms.list[0].locked, 1);
    EXPECT_EQ(rooms.totalPage, 2);
    rooms.Reuse();
    // A reply without the counters gives 0 for both, not the 1 and 2 of the reply before.
    rooms.OnResponse(ParsedReply(R"({"list":[]})"));
    EXPECT_EQ(rooms.page, 0);
    EXPECT_EQ(rooms.totalPage, 0);
}

struct RefusalCase {
    const char* name;
    std::function<void()> check;
};

/// A refusal (or a success without the key) leaves the member's fields at their reset values.
const RefusalCase kRefusals[] = {
    {"ChangePlayerNameRefused",
     [] {
         NetChangePlayerName r;
         r.OnResponse(ParsedReply(R"({"resultCode":53,"name":"x","updatedDiamond":5})"));
         EXPECT_EQ(r.resultCode, 53);
         EXPECT_EQ(r.name, "");
         EXPECT_EQ(r.updatedDiamond, 0);
     }},
    {"JoinGuildResult2",
     [] {
         // Only code 1 counts as success. Code 2 is treated as a refusal even though the reply
         // carries joinResult 1 and full guild data, so all four fields stay at their reset
         // values.
         NetJoinGuild r;
         r.OnResponse(ParsedReply(R"({"resultCode":2,"joinResult":1,"guildId":5,"guildName":"g","guildMark":3})"));
         EXPECT_EQ(r.joinResult, 0);
         EXPECT_EQ(r.guildId, 0);
         EXPECT_EQ(r.guildName, "");
         EXPECT_EQ(r.guildMark, 0);
     }},
    {"SoldCountWithoutList",
     [] {
         NetGetSoldCount r;
         r.OnResponse(ParsedReply(R"({"resultCode":1})"));
         EXPECT_TRUE(r.soldCountList.empty());
         EXPECT_FALSE(r.Failed());
     }},
    {"GreetFriendsReadsNoDeletedObjects",
     [] {
         NetGreetFriends r;
         r.OnResponse(ParsedReply(R"({"resultCode":1,"insertedObjects":[],"updatedObjects":[{"_type":13,"serial_code":4}],
             "deletedObjects":[{"_type":13}],"updatedPlayerProperties":[{"first":12,"second":"30"}]})"));
         EXPECT_EQ(r.updatedObjects.size(), 1u);
         EXPECT_EQ(r.updatedPlayerProperties.at(0).first, 12);
     }},
    {"MazeGimmickKeepsItsMazeOnRefusal",
     [] {
         NetInvokeMazeGimmick r;
         r.OnResponse(ParsedReply(R"({"resultCode":1,"mazeData":"{\"current_floor\":2}","deletedObjects":[{"_type":15}]})"));
         EXPECT_EQ(r.mazeData.current_floor, 2) << "a maze given as text holding the record";
         EXPECT_EQ(r.deletedObjects.size(), 1u);
         r.Reuse();
         r.OnResponse(ParsedReply(R"({"resultCode":22,"mazeData":{"current_floor":3}})"));
         EXPECT_EQ(r.mazeData.current_floor, 2);
         EXPECT_TRUE(r.deletedObjects.empty());
         // This one is a success, so mazeData is replaced: an empty text leaves a blank record
         // with floor 0 rather than the old 2, and there was no Reuse in between.
         r.OnResponse(ParsedReply(R"({"resultCode":1,"mazeData":""})"));
         EXPECT_EQ(r.mazeData.current_floor, 0) << "an empty text is no record";
     }},
    {"ListFriendUnreadableOnlineListLeavesAllListsEmpty",
     [] {
         NetListFriend r;
         // The last list holds true, which is no number. Both earlier lists are readable, yet all
         // three must end empty, so a sender does not get friends from a reply that was only
         // partly read.
         r.OnResponse(ParsedReply(R"({"resultCode":1,"friendList":[{"pid":1}],"friendOverviewList":[{"pid":2}],
             "onlinePidList":[3,true]})"));
         EXPECT_TRUE(r.Failed());
         EXPECT_TRUE(r.friendList.empty() && r.friendOverviewList.empty() && r.onlinePidList.empty());
     }},
    {"StorageGoodsArePendingBagEntries",
     [] {
         NetListStorage r;
         // Kind 48 is dropped and 34 kept, so one of the two entries remains. The size is asserted
         // first because the next line follows the pointer in entry 0.
         r.OnResponse(ParsedReply(R"({"resultCode":1,"storageList":[{"serial_code":1,"goods_type":1}],
             "storageGoodsList":[{"_type":34,"serial_code":9},{"_type":48}]})"));
         ASSERT_EQ(r.storageGoodsList.size(), 1u);
         EXPECT_EQ(r.storageGoodsList[0]->_type, NET_DATA_TYPE::PENDING_BAG);
         EXPECT_EQ(r.storageList.at(0).goods_type, 1);
     }},
    {"MailsAndGuestBooksDecodeTheirRecords",
     [] {
         NetListMail mail;
         // Midnight UTC on 1 January makes a time zone slip visible: a shift to an earlier local
         // time would give the year 2026.
         mail.OnResponse(ParsedReply(R"({"resultCode":1,"mails":[{"_type":27,"serial_code":3,"message":"선물",
             "expire_date":"2027-01-01T00:00:00.000Z","target":1}]})"));
         ASSERT_EQ(mail.mails.size(), 1u);
         EXPECT_EQ(mail.mails[0].message, "선물");
         EXPECT_EQ(mail.mails[0].expire_date.Year(), 2027);
         NetListGuestBook book;
         book.OnResponse(ParsedReply(R"({"resultCode":1,"offset":10,"guestBookList":[{"guest_name":"손님","type":1}]})"));
         EXPECT_EQ(book.offset, 10);
         EXPECT_EQ(book.guestBookList.at(0).guest_name, "손님");
     }},
};

class AccountSocialRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The assertions sit in the row's function. An ASSERT there leaves just that function, which is
// enough as nothing follows the call here.
TEST_P(AccountSocialRefusals, FieldsAfterTheReply) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(Members, AccountSocialRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AccountSocialReplies, APooledObjectHandedOutAgainStartsEmptyAfterAnError) {
    engine::testing::TestDriver driver;
    NetListFriend* first = NetListFriend::Take();
    first->OnResponse(ParsedReply(R"({"resultCode":1,"friendList":[{"pid":1}],"onlinePidList":[5]})"));
    // The second reply puts a text where a list of numbers belongs, so the object is left in the
    // failed state that must be gone after the next Take.
    first->OnResponse(ParsedReply(R"({"resultCode":1,"friendList":[{"pid":2}],"onlinePidList":"x"})"));
    ASSERT_TRUE(first->Failed());
    // Nothing has been sent, and no line here returns the object: handling a reply must have put
    // it back. The same pointer with blank fields shows that old replies do not reach the next
    // user.
    NetListFriend* again = NetListFriend::Take();
    ASSERT_EQ(again, first) << "returned once by its own reply handling";
    EXPECT_TRUE(again->friendList.empty() && again->onlinePidList.empty());
    EXPECT_FALSE(again->Failed());
    EXPECT_EQ(again->resultCode, 0);
}

} // namespace
