// What each request member reads from its replies, for the replies its own rules set apart: snapshots without
// their player, list queries without a result code, refusals that must leave the fields at their reset values.
#include <gtest/gtest.h>

#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetGetFullPlayerData.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"

namespace {

NetReply Reply(const char* text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

TEST(LoginReplies, EnterReadsTheAccountAndItsDatesOnlyOnSuccess) {
    NetEnter enter;
    enter.OnResponse(Reply(R"({"resultCode":1,"uid":"42","serverDate":"2026-12-28T00:40:00.000Z",
        "lastLoginDate":"2026-12-27T23:00:00+09:00","lastUdid":7,"lastPid":9007199254740993,"userType":0,"pw":"p|w"})"));
    EXPECT_EQ(enter.uid, 42);
    EXPECT_EQ(enter.serverDate.Hour(), 0);
    EXPECT_EQ(enter.lastLoginDate.Hour(), 14) << "a zoned date text is turned to UTC";
    EXPECT_EQ(enter.lastPid, 9007199254740993);
    EXPECT_EQ(enter.pw, "p|w");
    enter.Reuse();
    enter.OnResponse(Reply(R"({"resultCode":102,"uid":42,"pw":"x"})"));
    EXPECT_EQ(enter.resultCode, 102);
    EXPECT_EQ(enter.uid, 0);
    EXPECT_EQ(enter.pw, "");
    EXPECT_EQ(enter.serverDate.Ticks(), 0);
}

TEST(LoginReplies, ASnapshotWithoutItsPlayerIsAFailureAndNeverAnEmptyPlayer) {
    NetGetFullPlayerData snapshot;
    snapshot.OnResponse(Reply(R"({"resultCode":1,"player":{"pid":5,"save_count":12},"itemList":[{"_type":13,"amount":3}],
        "stageClearList":[{"attr_idx":2}],"dailyQuest":{"progress_3":4},"unknownList":[1]})"));
    ASSERT_FALSE(snapshot.Failed()) << snapshot.netError;
    EXPECT_EQ(snapshot.player.save_count, 12);
    ASSERT_EQ(snapshot.itemList.size(), 1u);
    EXPECT_EQ(snapshot.itemList[0].amount, 3);
    EXPECT_EQ(snapshot.stageClearList.size(), 1u);
    EXPECT_EQ(snapshot.dailyQuest.progress_3, 4);
    EXPECT_EQ(snapshot.dailyQuest.complete_3, 0);

    snapshot.Reuse();
    snapshot.OnResponse(Reply(R"({"resultCode":1,"itemList":[{"_type":13}]})"));
    EXPECT_TRUE(snapshot.Failed());
    EXPECT_NE(snapshot.resultCode, 1) << "a sender checking only the result code applies nothing";
    EXPECT_TRUE(snapshot.itemList.empty());
}

TEST(LoginReplies, FreeDrawCountsHaveNoResultCodeAndAnErrorReplyGivesNone) {
    NetGetFreeGachaCount counts;
    counts.OnResponse(Reply(R"({"freeGachaCountList":[{"first":101,"second":1},{"first":102,"second":0}]})"));
    ASSERT_EQ(counts.freeGachaCountList.size(), 2u);
    EXPECT_EQ(counts.freeGachaCountList[0].first, 101);
    EXPECT_EQ(counts.freeGachaCountList[1].second, 0);
    counts.Reuse();
    counts.OnResponse(Reply(R"({"resultCode":50})"));
    EXPECT_TRUE(counts.freeGachaCountList.empty());
    EXPECT_FALSE(counts.Failed()) << "the server answered";
}

TEST(LoginReplies, PlayerListsAndBoundPlatformsAreReadInOrder) {
    NetListMyPlayers players;
    players.OnResponse(Reply(R"({"resultCode":1,"playerList":[{"_type":35,"pid":3,"name":"a"},{"pid":4}],
        "equipmentList":[{"_type":13,"pid":3,"attr_idx":1001}]})"));
    ASSERT_EQ(players.playerList.size(), 2u);
    EXPECT_EQ(players.playerList[0]._type, NET_DATA_TYPE::PLAYER);
    EXPECT_EQ(players.playerList[1].pid, 4);
    EXPECT_EQ(players.equipmentList.at(0).attr_idx, 1001);

    NetListPlatformBindType bound;
    bound.OnResponse(Reply(R"({"resultCode":1,"platformTypeList":[7,5]})"));
    EXPECT_EQ(bound.platformTypeList, (std::vector<int32_t>{7, 5}));
    bound.Reuse();
    bound.OnResponse(Reply(R"({"resultCode":1})"));
    EXPECT_TRUE(bound.platformTypeList.empty());

    NetCreatePlayer created;
    created.OnResponse(Reply(R"({"resultCode":1,"player":{"pid":8}})"));
    created.Reuse();
    created.OnResponse(Reply(R"({"resultCode":12,"player":{"pid":9}})"));
    EXPECT_EQ(created.player.pid, 8) << "a refusal keeps the earlier player record";
}

} // namespace
