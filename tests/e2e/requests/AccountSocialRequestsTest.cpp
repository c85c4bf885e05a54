// The player, account, social, mail, room and list requests against the development server: every member
// is answered by the server (never a failure of the client's own), its reply read into its fields, and every
// object goes back to its pool; the notifies get no reply.
#include <gtest/gtest.h>

#include "RequestSessionSupport.h"
#include "net/requests/NetChangePlayerGender.h"
#include "net/requests/NetChangePlayerName.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "net/requests/NetGetRaidInfoList.h"
#include "net/requests/NetGetSanctionList.h"
#include "net/requests/NetGetSoldCount.h"
#include "net/requests/NetGetWorldList.h"
#include "net/requests/NetGiveLike.h"
#include "net/requests/NetGreetFriends.h"
#include "net/requests/NetInviteGuildPlayer.h"
#include "net/requests/NetInvokeMazeGimmick.h"
#include "net/requests/NetJoinGuild.h"
#include "net/requests/NetLeaveChatChannel.h"
#include "net/requests/NetLeaveGuild.h"
#include "net/requests/NetLeaveRoom.h"
#include "net/requests/NetLeaveWorld.h"
#include "net/requests/NetListFriend.h"
#include "net/requests/NetListGuestBook.h"
#include "net/requests/NetListMail.h"
#include "net/requests/NetListStorage.h"

namespace {

// Sends pooled request objects to the server one at a time and checks the result code together
// with the fields read from the reply. Each test first logs in a new player, then goes through
// Answered, which wraps the base class's Call, or sends notifies directly. A request object
// returns to its pool once it is answered, so the tests copy what they need into locals inside the
// `read` callback. Those locals start with values the reply should not contain, which shows that a
// field was really written.
class AccountSocialRequests : public RequestSession {
protected:
    /// Sends a taken T and checks that the server itself answered; returns its result code (1 for members
    /// without one), `read` seeing the object in its callback.
    template <class T, class Read, class... Args>
    int32_t Answered(Read read, Args&&... args) {
        // Stays -1 when no reply comes. A caller that only expects something other than 1 would
        // accept that, which is why `done` is checked separately below.
        int32_t code = -1;
        const bool done = Call<T>(
            [&](T& r) {
                // Separates a refusal by the server, which is a valid answer here, from a failure
                // on the client's side.
                EXPECT_FALSE(r.Failed()) << T::Name << ": " << r.netError;
                // Decided at compile time for each T, so a request type without a resultCode
                // member still compiles and counts as 1.
                if constexpr (requires { r.resultCode; }) code = r.resultCode;
                else code = 1;
                // Runs for refusals as well, so tests can check which values the fields hold then.
                read(r);
            },
            std::forward<Args>(args)...);
        EXPECT_TRUE(done) << T::Name << " never answered";
        // Checked after the callback has ended, when the object must be back in its pool.
        EXPECT_EQ(Pool().UsedCount<T>(), 0u) << T::Name;
        return code;
    }
    // A generic lambda, so it fits any request type when only the code matters.
    static constexpr auto Nothing = [](auto&) {};
};

TEST_F(AccountSocialRequests, ProfileRequestsChangeAndFindThePlayer) {
    const int64_t pid = LoginNewPlayer();
    ASSERT_NE(pid, 0);
    std::string stored;
    EXPECT_EQ(Answered<NetChangePlayerName>([&](NetChangePlayerName& r) { stored = r.name; }, "새이름용사"), 1);
    EXPECT_EQ(stored, "새이름용사");
    int64_t diamonds = -1;
    // Both locals differ from what is expected: `stored` still holds the first name and `diamonds`
    // is -1. An empty name and 0 can therefore only come from this reply.
    EXPECT_EQ(Answered<NetChangePlayerName>([&](NetChangePlayerName& r) { diamonds = r.updatedDiamond; stored = r.name; },
                                            "다른이름"),
              53)
        << "the second change costs diamonds a new player lacks";
    EXPECT_EQ(stored, "") << "a refusal leaves the name empty";
    EXPECT_EQ(diamonds, 0);

    int32_t gender = -1;
    EXPECT_EQ(Answered<NetChangePlayerGender>([&](NetChangePlayerGender& r) { gender = r.gender; }, 1), 1);
    EXPECT_EQ(gender, 1);

    std::vector<int64_t> found;
    int32_t page = 0, perPage = 0, total = -1;
    EXPECT_EQ(Answered<NetGetPlayerOverviewByName>(
                  [&](NetGetPlayerOverviewByName& r) {
                      for (const auto& o : r.overviewList) found.push_back(o.pid);
                      page = r.page;
                      perPage = r.countPerPage;
                      total = r.totalCount;
                  },
                  "새이름", 1, 4),
              1);
    // The search text "새이름" is only the beginning of "새이름용사", so part of a name is enough. Finding
    // it also shows that the refused second change left the stored name alone.
    EXPECT_EQ(found, std::vector<int64_t>{pid});
    EXPECT_EQ(page, 1);
    EXPECT_EQ(perPage, 4);
    EXPECT_EQ(total, 1);
    // No match is still a success with code 1; only the total falls, from the 1 left by the search
    // before to 0.
    EXPECT_EQ(Answered<NetGetPlayerOverviewByName>([&](NetGetPlayerOverviewByName& r) { total = r.totalCount; }, "없는사람",
                                                   1, 4),
              1);
    EXPECT_EQ(total, 0);
}

TEST_F(AccountSocialRequests, ListsAnswerForANewPlayer) {
    ASSERT_NE(LoginNewPlayer(), 0);
    // Starts at 99 so that the first check for 0 cannot pass by itself.
    size_t count = 99;
    EXPECT_EQ(Answered<NetGetSanctionList>([&](NetGetSanctionList& r) { count = r.sanctionList.size(); }), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Answered<NetGetSoldCount>(Nothing), 1);
    EXPECT_EQ(Answered<NetGetWorldList>([&](NetGetWorldList& r) { count = r.list.size(); }), 1);
    EXPECT_GT(count, 0u) << "every town world has its first channel";
    int32_t page = -1;
    EXPECT_EQ(Answered<NetGetRaidInfoList>([&](NetGetRaidInfoList& r) { page = r.page; count = r.list.size(); }, 1, 10), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(page, 1);
    // One sum covers both lists, since it is 0 only when both are empty.
    EXPECT_EQ(Answered<NetListFriend>([&](NetListFriend& r) { count = r.friendList.size() + r.onlinePidList.size(); }), 1);
    EXPECT_EQ(count, 0u);
    // The number of mails is read but not checked; only the code counts here.
    EXPECT_EQ(Answered<NetListMail>([&](NetListMail& r) { count = r.mails.size(); }), 1);
    EXPECT_EQ(Answered<NetListStorage>([&](NetListStorage& r) { count = r.storageList.size() + r.storageGoodsList.size(); }),
              1);
    EXPECT_EQ(count, 0u);
}

TEST_F(AccountSocialRequests, SocialRefusalsCarryTheServersCodes) {
    const int64_t pid = LoginNewPlayer();
    ASSERT_NE(pid, 0);
    EXPECT_EQ(Answered<NetGreetFriends>(Nothing), 21) << "ERR_NO_TARGET without friends";
    EXPECT_EQ(Answered<NetListGuestBook>(Nothing, pid, 1), 1);
    // The exact code is left open, but Answered still demands that the refusal comes from the
    // server.
    EXPECT_NE(Answered<NetGiveLike>(Nothing, int64_t{987654321}), 1) << "no such player";
    EXPECT_NE(Answered<NetInviteGuildPlayer>(Nothing, pid), 1) << "no guild to invite into";
    // None of these starting values is expected after the refusal, so each check below proves that
    // the field was overwritten.
    int32_t joinResult = -1;
    int64_t guildId = -1;
    std::string guildName = "x";
    EXPECT_NE(Answered<NetJoinGuild>(
                  [&](NetJoinGuild& r) {
                      joinResult = r.joinResult;
                      guildId = r.guildId;
                      guildName = r.guildName;
                  },
                  int64_t{424242}, 0, "안녕하세요"),
              1);
    // 0 is also the joinResult of a successful join, so only the result code tells the refusal
    // apart.
    EXPECT_EQ(joinResult, 0);
    EXPECT_EQ(guildId, 0);
    EXPECT_EQ(guildName, "");
    EXPECT_NE(Answered<NetLeaveGuild>(Nothing), 1) << "not in a guild";
    EXPECT_NE(Answered<NetInvokeMazeGimmick>(Nothing, 1, 0), 1) << "no gimmick on a tile never reached";
}

TEST_F(AccountSocialRequests, LeavingNotifiesGetNoReply) {
    ASSERT_NE(LoginNewPlayer(), 0);
    NetLeaveChatChannel::Take()->Send("GL", 1);
    NetLeaveRoom::Take()->Send();
    NetLeaveWorld::Take()->Send();
    // No frame has run since the sends, so each object has to return to its pool within Send and
    // not on some later reply.
    EXPECT_EQ(Pool().UsedCount<NetLeaveChatChannel>() + Pool().UsedCount<NetLeaveRoom>() + Pool().UsedCount<NetLeaveWorld>(),
              0u);
    // A request sent after them is answered first and alone: the notifies added nothing to wait for.
    int32_t code = -1;
    ASSERT_TRUE(Call<NetListMail>([&](NetListMail& r) { code = r.resultCode; }));
    EXPECT_EQ(code, 1);
    // 20 frames of 0.02 s are 0.4 s on the application's clock, time for a stray reply to show up
    // before the counts are checked.
    driver.Frames(20, 0.02);
    EXPECT_EQ(manager->PendingResponseCount(), 0u);
    // The connection must also have survived the notifies, not just have nothing pending.
    EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::ConnectedToConnector);
}

} // namespace
