// Friend, guild and arena opponent state: moving players between the friend maps, the pool, and guild roles.
#include <gtest/gtest.h>

#include "core/pool/InstancePoolManager.h"
#include "engine/testing/TestDriver.h"
#include "records/NetSocialData.h"
#include "player/social/ArenaPlayerData.h"
#include "player/social/FriendHandler.h"
#include "player/social/FriendUtil.h"
#include "player/social/GuildHandler.h"
#include "tests/support/ProgressFixture.h"

namespace {

// The row keeps its state as an int, so the enum is cast. No name is set here, which the checks on
// player 7 below build on.
NetFriendData FriendRow(int64_t pid, FRIEND_STATE state) {
    NetFriendData d;
    d.friend_pid = pid;
    d.state = static_cast<int>(state);
    return d;
}

class FriendHandlerTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;

protected:
    InstancePoolManager& pool = InstancePoolManager::Instance();
    // The pool is one instance shared by the whole process, so counts are taken relative to this
    // starting figure and not to zero. Members initialise in declaration order, so pool has to
    // stay above this line.
    size_t usedBefore = pool.UsedCount<FriendPlayerData>();
};

TEST_F(FriendHandlerTest, AFriendRowForAPlayerInBothRequestMapsKeepsOneEntry) {
    {
        // The inner block ends the handler's life before the last count, so that count also covers
        // what its destructor gives back.
        FriendHandler friends;
        friends.AddRequester(7, "요청자");
        friends.AddFollower(7, "요청자");
        // AddFollower reuses the entry it finds, so both maps hold one entry; a second player has two.
        friends.RequestFriendData[8] = pool.AddInstance<FriendPlayerData>();
        friends.RequestFriendData[8]->SetPid(8).SetFriendState(FRIEND_STATE::REQUESTED);
        friends.AddFollower(8, "둘");
        // Overwriting this slot loses nothing, since RequestFriendData still holds the entry the
        // two maps shared. The total is then three: one entry for player 7 and two for player 8.
        friends.FollowerData[8] = pool.AddInstance<FriendPlayerData>();
        friends.FollowerData[8]->SetPid(8).SetFriendState(FRIEND_STATE::REQUEST);
        EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), usedBefore + 3);

        // Player 8 leaves both request maps for the online friends. One of the two entries carries
        // on as the friend and the other returns to the pool, so three in use become two.
        friends.AddFriend(FriendRow(8, FRIEND_STATE::FRIEND), true);
        EXPECT_EQ(friends.GetFriendState(8), FRIEND_STATE::FRIEND);
        EXPECT_EQ(friends.RequestFriendData.count(8) + friends.FollowerData.count(8), 0u);
        EXPECT_EQ(friends.FriendDataByOnline.count(8), 1u);
        EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), usedBefore + 2) << "the follower entry went back";

        friends.AddFriend(FriendRow(7, FRIEND_STATE::FRIEND), false);
        // The row brought no name, so this one was stored by the earlier request calls and has
        // survived the change of state. Player 7 had a single entry under both maps, so nothing is
        // returned and the count stays at two.
        EXPECT_EQ(friends.GetFriendData(7)->NickName, "요청자");
        EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), usedBefore + 2);

        // A friend's one entry is reachable from two maps. Returning it once per map would give
        // the same object back twice, so the count must drop by exactly one.
        friends.RemoveFriend(8);
        EXPECT_EQ(friends.FriendDataByOnline.count(8), 0u);
        EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), usedBefore + 1) << "held twice, returned once";
    }
    EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), usedBefore);
}

TEST_F(FriendHandlerTest, RequestStatesAndApproval) {
    FriendHandler friends;
    friends.AddFollower(5, "a");
    EXPECT_EQ(friends.GetFriendState(5), FRIEND_STATE::REQUEST);
    friends.AddRequester(6, "b");
    EXPECT_EQ(friends.GetFriendState(6), FRIEND_STATE::REQUESTED);
    EXPECT_EQ(friends.GetFriendState(99), FRIEND_STATE::NONE);

    friends.ApproveFriend(5, "a");
    EXPECT_EQ(friends.GetFriendState(5), FRIEND_STATE::FRIEND);
    EXPECT_EQ(friends.FollowerData.count(5), 0u);
    // Taken after the approval, so that neither the rename nor the row without a relation may
    // change it.
    const size_t used = pool.UsedCount<FriendPlayerData>();
    friends.ApproveFriend(5, "renamed");
    EXPECT_EQ(friends.GetFriendData(5)->NickName, "renamed") << "an existing friend is only renamed";
    EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), used);

    friends.AddFriend(FriendRow(9, FRIEND_STATE::NONE), false);
    EXPECT_EQ(friends.FindFriendData(9), nullptr) << "no relation: nothing kept";
    EXPECT_EQ(pool.UsedCount<FriendPlayerData>(), used);
}

class SocialStoreTest : public ProgressFixture {};

TEST_F(SocialStoreTest, FriendUtilAnswersForTheOneHandler) {
    StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
    FriendUtil::AddFollower(501, "p");
    EXPECT_TRUE(FriendUtil::IsFollowOrRequest(501));
    EXPECT_FALSE(FriendUtil::IsFriend(501));
    FriendUtil::AddRequester(502, "<b>q</b>");
    EXPECT_EQ(FriendUtil::FindFriend(502)->NickName, "<b>q</b>") << "stored as the plain text it is";
    EXPECT_FALSE(FriendUtil::IsFriend(503));
    EXPECT_FALSE(FriendUtil::IsFollowOrRequest(503));
    // Player 503 was never added. A comparison with an unknown player gives 0, so neither is
    // placed first.
    EXPECT_EQ(FriendUtil::SortRegisterDate(501, 503), 0);
    FriendUtil::RemoveFriend(501);
    FriendUtil::RemoveFriend(502);
    EXPECT_EQ(FriendUtil::FindFriend(501), nullptr);
}

TEST_F(SocialStoreTest, GuildRolesAndMembers) {
    StartPlayer(Utc(2024, 3, 1), Utc(2024, 3, 5));
    GuildHandler guild;
    // Permissions come from the player's own member entry, so an empty member list grants nothing.
    // Adding an entry under kPid with the MASTER role is what turns the same question true below.
    EXPECT_FALSE(guild.IsHavePermission(GUILD_PERMISSION::BAN)) << "no own entry";
    NetPlayerOverviewData me;
    me.pid = ProgressFixture::kPid;
    me.guild_role = static_cast<int>(GUILD_ROLE::MASTER);
    guild.AddMember(me);
    EXPECT_TRUE(guild.IsHavePermission(GUILD_PERMISSION::BAN));
    EXPECT_EQ(guild.GetMyGuildRole(), GUILD_ROLE::MASTER);

    NetPlayerOverviewData other;
    other.pid = 42;
    other.name = "first";
    guild.AddMember(other);
    other.name = "second";
    guild.AddMember(other);
    // Adding pid 42 a second time replaces its entry instead of appending one: the list holds the
    // player and 42, now named "second".
    ASSERT_EQ(guild.GetAllGuildMembers().size(), 2u);
    // The int64_t argument selects the lookup by pid; the next line uses the lookup by role.
    EXPECT_EQ(guild.FindGuildPlayer(int64_t{42})->name, "second");
    EXPECT_EQ(guild.FindGuildPlayer(GUILD_ROLE::MASTER)->pid, ProgressFixture::kPid);
    guild.RemoveMember(other);
    EXPECT_EQ(guild.FindGuildPlayer(int64_t{42}), nullptr);

    EXPECT_TRUE(GuildUtil::IsHavePermission(GUILD_ROLE::SUB_MASTER, GUILD_PERMISSION::INVITATION));
    EXPECT_FALSE(GuildUtil::IsHavePermission(GUILD_ROLE::NONE, GUILD_PERMISSION::INVITATION));
}

TEST(ArenaPlayer, ReuseClearsTheShownFields) {
    ArenaPlayerData opponent;
    opponent.SetPid(3).SetNickName("x").SetLevel(9).SetRank(2).SetScore(100).SetIsNpc(true).SetBattlePoint(77);
    // Reuse leaves the battle point of the previous opponent in place, so whoever refills a reused
    // entry has to set it again.
    opponent.Reuse();
    EXPECT_FALSE(opponent.NickName.has_value());
    EXPECT_EQ(opponent.Level, 0);
    EXPECT_FALSE(opponent.IsNpc);
    EXPECT_EQ(opponent.BattlePoint, 77) << "kept until set";
}

} // namespace
