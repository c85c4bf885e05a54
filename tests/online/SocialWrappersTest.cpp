// The facade's social and competitive handlers over a running store: each caller hears its own request, the
// arena result's popups and counters, guild replies for the own guild only, board serial codes in full 64 bits,
// the friend request's local refusal, and the greeting's popups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/NetPlayerData.h"
#include "online/OnlineManager.h"
#include "online/SocialNotices.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGuildRequests.h"
#include "player/notices/PlayerNotices.h"
#include "player/chat/ChattingManager.h"
#include "player/social/FriendUtil.h"
#include "tests/support/PlayerFixture.h"
#include "net/NetManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

/// What the handlers showed, in order.
struct SocialShown {
    // Both recorders append here, so a comparison with the whole vector checks the order across
    // the two notice interfaces and also that nothing extra was shown. Tests that care about a
    // single entry use Has() instead.
    std::vector<std::string> calls;
    bool Has(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
};

// Installing a recorder hands over its unique_ptr, so the fixture cannot read results from the
// recorder itself. The log is therefore a shared_ptr held by the recorder and the fixture, and
// stays valid whichever goes first.
class RecordingWrapperNotices final : public PlayerNotices {
public:
    explicit RecordingWrapperNotices(std::shared_ptr<SocialShown> shown) : _shown(std::move(shown)) {}
    // Prefixes the text so a toast can't be mistaken for a social call in the same log; the float
    // argument is left out of the entry.
    void SetSimpleMessage(std::string_view text, float) override { _shown->calls.push_back("toast " + std::string(text)); }

private:
    std::shared_ptr<SocialShown> _shown;
};

class RecordingSocialNotices final : public SocialNotices {
public:
    explicit RecordingSocialNotices(std::shared_ptr<SocialShown> shown) : _shown(std::move(shown)) {}
    void UpdateArenaPlayerData(const NetArenaRankData& data, int32_t ranking) override {
        // Score first, then ranking: a score of 990 at place 7 is logged as "rank 990 7", the form
        // the arena cases expect.
        Add("rank " + std::to_string(data.score) + " " + std::to_string(ranking));
    }
    void UpdateArenaWinRate(bool won) override { Add(won ? "winrate won" : "winrate lost"); }
    void OpenArenaBattleResult(bool won) override { Add(won ? "clear popup" : "fail popup"); }
    void ShowArenaRank() override { Add("explore tab and rank popup"); }
    void GuildEnter(bool entered) override { Add(entered ? "guild entered" : "guild left"); }
    void SetGuildBanResult(RESULT_CODE r) override { Add("ban result " + std::to_string(static_cast<int>(r))); }
    void SetGuildAppointResult(RESULT_CODE r) override { Add("appoint result " + std::to_string(static_cast<int>(r))); }
    void ShowRewardPopup(const std::vector<Reward>& rewards, bool merge) override {
        // Logs the number of rewards and the merge flag, not the rewards themselves; an empty
        // merged list reads "rewards 0 merged".
        Add("rewards " + std::to_string(rewards.size()) + (merge ? " merged" : ""));
    }
    void RefreshFriendPoint() override { Add("friend points"); }

private:
    void Add(std::string call) { _shown->calls.push_back(std::move(call)); }
    std::shared_ptr<SocialShown> _shown;
};

// Turns JSON text into the reply a request's OnResponse takes, so tests can feed handlers without
// a server. It returns a value, which rules out gtest's ASSERT macros; bad text is reported by
// EXPECT and the test goes on with a default-constructed reply.
NetReply SocialReply(const std::string& text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

// Runs the handlers on the player store with recorders in place of the UI. Tests either pass a
// parsed reply straight to an OnReceive handler, or call a Send method with no connection and step
// frames until the request ends.
class SocialWrappers : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The managers are made before ApplyFixture() and the notices are installed after it, so
        // whatever the fixture data triggers does not reach the recorders.
        test_support::MakeManagers<NetManager, NetRequestWatch, OnlineManager>();
        ApplyFixture();
        PlayerNotices::Install(std::make_unique<RecordingWrapperNotices>(shown));
        SocialNotices::Install(std::make_unique<RecordingSocialNotices>(shown));
        // Its fixed channels are announced through the notices, so it comes after them.
        ChattingManager::CreateInstance();
    }
    void TearDown() override {
        // Takes the social recorder out before the base fixture tears down the rest, the reverse
        // of the order in SetUp.
        SocialNotices::Install(nullptr);
        PlayerFixture::TearDown();
    }
    /// Frames until `done` (requests sent without a connection end on a later frame).
    template <class Pred>
    bool Step(Pred done) {
        // The limit of 200 keeps a request that never ends from hanging the test; the result then
        // is false, which callers catch with ASSERT_TRUE.
        return driver.RunUntil(done, 200);
    }
    NetPlayerData& Player() { return *UserManager::Instance().PlayerData; }
    OnlineManager& Online() { return OnlineManager::Instance(); }

    // Created with the fixture object, so it exists before SetUp passes it to the recorders. It
    // collects for the whole test; a test with several phases clears `calls` between them.
    std::shared_ptr<SocialShown> shown = std::make_shared<SocialShown>();
};

TEST_F(SocialWrappers, BackToBackRequestsOfOneKindEachAnswerTheirOwnCaller) {
    // No server: each request ends with its own failure. With one kept callback per kind the first end would
    // call the second caller and the second end nobody.
    std::vector<std::string> heard;
    // The callbacks capture locals by reference, so the test has to see all of them end before it
    // returns; the wait below covers the four entries in `heard` and the two in `codes`.
    Online().SendGetGuildData(1, [&](NetGetGuildData& r) { heard.push_back("first " + std::to_string(r.resultCode)); });
    Online().SendGetGuildData(2, [&](NetGetGuildData& r) { heard.push_back("second " + std::to_string(r.resultCode)); });
    Online().SendEnterChatChannel("KR", 0, [&](NetEnterChatChannel&) { heard.push_back("enter KR"); });
    Online().SendEnterChatChannel("GL", 0, [&](NetEnterChatChannel&) { heard.push_back("enter GL"); });
    std::vector<RESULT_CODE> codes;
    Online().SendRejectFriend(7, [&](RESULT_CODE c) { codes.push_back(c); });
    Online().SendRejectFriend(8, [&](RESULT_CODE c) { codes.push_back(c); });
    ASSERT_TRUE(Step([&] { return heard.size() == 4 && codes.size() == 2; }));
    // The expected order is the order of sending. Each text names its caller, so swapped callbacks
    // would show as well as lost ones.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 15", "second 15", "enter KR", "enter GL"}));
    EXPECT_EQ(codes, (std::vector<RESULT_CODE>{RESULT_CODE::ERR_NOT_ONLINE, RESULT_CODE::ERR_NOT_ONLINE}));
    // A second call to some callback could come a few frames late, so the count is checked again
    // after five more.
    driver.Frames(5);
    EXPECT_EQ(heard.size(), 4u) << "nobody hears twice";
}

struct ArenaCase {
    const char* name;
    bool won;
    const char* reply;
    std::vector<std::string> shown;
    int64_t diamond;  // -1: unchanged
};

class ArenaResults : public SocialWrappers, public ::testing::WithParamInterface<ArenaCase> {};

// Parses the reply into the request and calls the handler directly. `won` comes from the case, not
// from the reply, as the client knows the outcome and the server supplies the score, ranking and
// diamonds.
TEST_P(ArenaResults, TheReplyDecidesThePopupsAndTheExploreTabAlwaysOpens) {
    const ArenaCase& c = GetParam();
    // Read before the handler runs, since a case with diamond -1 compares against it: "Refused"
    // carries updatedDiamond 0, which must not be stored.
    const int64_t before = Player().diamond;
    NetSubmitArenaBattleResult request;
    request.OnResponse(SocialReply(c.reply));
    Online().OnReceiveResultArena(request, c.won);
    EXPECT_EQ(shown->calls, c.shown);
    EXPECT_EQ(Player().diamond, c.diamond < 0 ? before : c.diamond);
}

// 5000000000 is above the 32-bit range (4294967295 unsigned), so a diamond count narrowed on the
// way would fail "WonOk". "Refused" has won set to true yet expects no rank, win rate or clear
// popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaResults,
    ::testing::Values(
        ArenaCase{"LostOk", false, R"({"resultCode":1,"arenaRankData":{"score":990},"updatedRanking":7,"updatedDiamond":40})",
                  {"rank 990 7", "winrate lost", "fail popup", "explore tab and rank popup"}, 40},
        ArenaCase{"WonOk", true, R"({"resultCode":1,"arenaRankData":{"score":1020},"updatedRanking":2,"updatedDiamond":5000000000})",
                  {"rank 1020 2", "winrate won", "clear popup", "explore tab and rank popup"}, 5000000000},
        ArenaCase{"Refused", true, R"({"resultCode":53,"updatedDiamond":0})", {"explore tab and rank popup"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialWrappers, AnArenaResultCountsTheDayAndNeedsAnOpponent) {
    const int32_t count = Player().today_arena_battle_count;
    Online().SendResultArena(true);
    EXPECT_EQ(Player().today_arena_battle_count, count) << "no opponent stored: no battle to count";
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"explore tab and rank popup"}));

    NetPlayerSnapshotData opponent;
    opponent.pid = 42;
    UserManager::Instance().SetArenaTargetSnapShotData(opponent);
    // Drops the popup logged by the first call; otherwise the wait below would be satisfied at
    // once by the old entry.
    shown->calls.clear();
    Online().SendResultArena(false);
    // Checked before any frame runs: the battle is counted when the result is sent, not when a
    // reply arrives, so a failed send still counts.
    EXPECT_EQ(Player().today_arena_battle_count, count + 1);
    ASSERT_TRUE(Step([&] { return !shown->calls.empty(); })) << "the refused send still ends in the rank popup";
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"explore tab and rank popup"}));
}

TEST_F(SocialWrappers, GuildRepliesStoreOnlyThePlayersOwnGuild) {
    // Guild 5 is the player's own for the replies that follow: the one for guild 6 must leave id
    // and name alone, the one for guild 5 may rename it.
    UserManager::Instance().SetGuildData(5, "mine", 1);
    int calls = 0;
    NetUpdateGuildInfo other;
    other.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"guild_id":6,"name":"other","mark":3}})"));
    Online().OnReceiveUpdateGuildInfo(other, [&](NetUpdateGuildInfo&) { ++calls; });
    EXPECT_EQ(calls, 1) << "another guild's reply still reaches the caller";
    EXPECT_EQ(Player().guild_id, 5);
    EXPECT_EQ(Player().guild_name, "mine");

    NetGetGuildData own;
    own.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"guild_id":5,"name":"renamed","mark":2},
        "guildPlayers":[{"pid":1,"guild_role":99},{"pid":2}]})"));
    // A null callback is allowed here. The member with role 99 and the one without a role are both
    // kept, which gives the 2 expected below.
    Online().OnReceiveGetGuildData(own, nullptr);
    EXPECT_EQ(Player().guild_name, "renamed");
    EXPECT_EQ(UserManager::Instance().GetGuildHandler().GetAllGuildMembers().size(), 2u);

    // Besides checking the leave, this brings guild_id to 0, so the join steps below can tell an
    // application from a real entry.
    NetLeaveGuild leave;
    leave.OnResponse(SocialReply(R"({"resultCode":1})"));
    Online().OnReceiveLeaveGuild(leave);
    EXPECT_EQ(Player().guild_id, 0);
    EXPECT_TRUE(shown->Has("guild left"));

    NetJoinGuild join;
    // A resultCode of 1 alone doesn't mean membership: joinResult 1 is a pending application and
    // leaves guild_id at 0, while joinResult 0 further down enters guild 9.
    join.OnResponse(SocialReply(R"({"resultCode":1,"joinResult":1,"guildId":9,"guildName":"g","guildMark":1})"));
    Online().OnReceiveJoinGuild(join);
    EXPECT_EQ(Player().guild_id, 0) << "an application joins nothing yet";
    EXPECT_TRUE(shown->Has("toast 길드 가입 요청 성공"));
    join.Reuse();
    join.OnResponse(SocialReply(R"({"resultCode":1,"joinResult":0,"guildId":9,"guildName":"g","guildMark":1})"));
    Online().OnReceiveJoinGuild(join);
    EXPECT_EQ(Player().guild_id, 9);
    EXPECT_TRUE(shown->Has("guild entered"));
}

TEST_F(SocialWrappers, GuildOfficerRepliesReportTheirResultWhateverItIs) {
    NetAnswerApplicant answer;
    answer.OnResponse(SocialReply(R"({"resultCode":309})"));
    int answered = 0;
    // The refusal is shown as a toast and the caller's callback still runs, so a caller waiting on
    // the answer is not left hanging.
    Online().OnReceiveAnswerApplicant(answer, [&](NetAnswerApplicant&) { ++answered; });
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(shown->Has("toast 이미 처리된 요청입니다."));

    NetBanGuildPlayer ban;
    ban.OnResponse(SocialReply(R"({"resultCode":303})"));
    // Ban and appoint pass their code on to the notices, refused or not: 303 is logged as "ban
    // result 303", 1 as "appoint result 1".
    Online().OnReceiveBanGuildPlayer(ban);
    NetAppointGuildRole appoint;
    appoint.OnResponse(SocialReply(R"({"resultCode":1,"guild":{"guild_id":5},"playerOverview":{"pid":1},
        "targetPlayerOverview":{"pid":2,"guild_role":1}})"));
    Online().OnReceiveAppointGuildRole(appoint);
    EXPECT_TRUE(shown->Has("ban result 303"));
    EXPECT_TRUE(shown->Has("appoint result 1"));
    EXPECT_EQ(Player().guild_id, 5);
}

// The codes are 2^64-1 and 2^63+1, both above the signed 64-bit maximum. Read through a double,
// the second would round to 2^63, and the lookup by exact code would miss it. The replies carry
// them as text.
TEST_F(SocialWrappers, BoardSerialCodesRoundTripInFull64Bits) {
    ChattingManager& chat = ChattingManager::Instance();
    UserManager::Instance().SetGuildData(5, "g", 1);
    NetGetGuildBoardList list;
    list.OnResponse(SocialReply(R"({"resultCode":1,"guildBoardList":[
        {"serial_code":"18446744073709551615","guild_id":5,"pid":3,"type":1,"message":"top","state":1},
        {"serial_code":"9223372036854775809","guild_id":5,"pid":3,"type":1,"message":"low","state":1}]})"));
    Online().OnReceiveGetGuildBoardList(list);
    ASSERT_NE(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 18446744073709551615u), nullptr);
    ASSERT_NE(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775809u), nullptr);

    std::vector<RESULT_CODE> codes;
    NetRemoveGuildBoard remove;
    remove.OnResponse(SocialReply(R"({"resultCode":1,"serial_code":"18446744073709551615"})"));
    Online().OnReceiveRemoveGuildBoard(remove, [&](RESULT_CODE c) { codes.push_back(c); });
    EXPECT_EQ(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 18446744073709551615u), nullptr) << "no narrowing on the way back";
    // The neighbouring post must survive, so removal goes by the exact code and doesn't clear the
    // category.
    EXPECT_NE(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775809u), nullptr);

    remove.Reuse();
    remove.OnResponse(SocialReply(R"({"resultCode":1,"serial_code":"-1"})"));
    Online().OnReceiveRemoveGuildBoard(remove, [&](RESULT_CODE c) { codes.push_back(c); });
    EXPECT_NE(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775809u), nullptr) << "an unreadable code removes nothing";
    // The caller hears the server's resultCode, so the second entry is OK too although no post was
    // removed locally.
    EXPECT_EQ(codes, (std::vector<RESULT_CODE>{RESULT_CODE::OK, RESULT_CODE::OK}));
}

TEST_F(SocialWrappers, ARefusedBoardPostDoesNotShowTheEarlierPostAgain) {
    ChattingManager& chat = ChattingManager::Instance();
    NetAddGuildBoard add;
    add.OnResponse(SocialReply(R"({"resultCode":1,"guildBoardData":{"serial_code":"9223372036854775900","pid":3,"type":1,
        "message":"first","state":1}})"));
    Online().OnReceiveAddGuildBoard(add);
    ASSERT_NE(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775900u), nullptr);
    // Takes the first post out of the chat so that its return would be visible: if the handler
    // used board data left over from the earlier reply, the last lookup would find it again.
    chat.RemoveChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775900u);
    add.Reuse();
    add.OnResponse(SocialReply(R"({"resultCode":304})"));
    Online().OnReceiveAddGuildBoard(add);
    EXPECT_EQ(chat.FindChatInfo(CHAT_CATEGORY::GUILD, 9223372036854775900u), nullptr);
}

TEST_F(SocialWrappers, AFriendRequestToAPlayerAlreadyAskedSendsNothing) {
    // Being a recorded follower is what makes the request below a repeat. The pid 3000000000
    // doesn't fit a signed 32-bit integer, where it would turn into -1294967296.
    FriendUtil::AddFollower(3000000000, "");
    int heard = 0;
    Online().SendRequestFriend(3000000000, [&](RESULT_CODE) { ++heard; });
    // A request sent without a connection would end with a failure within a few frames and raise
    // `heard`, so the frames must pass before 0 proves anything.
    driver.Frames(5);
    EXPECT_EQ(heard, 0) << "nothing was sent, so nothing ends";
    EXPECT_TRUE(shown->Has("toast 이미 친구이거나 친구 신청을 한 플레이어입니다."));

    NetRequestFriend accepted;
    // The new friend is the one in friend_pid; pid 1 is the other side of the record.
    accepted.OnResponse(SocialReply(R"({"resultCode":1,"friend":{"pid":1,"friend_pid":3000000000,"state":3}})"));
    std::vector<RESULT_CODE> codes;
    Online().OnReceiveAcceptFriend(accepted, [&](RESULT_CODE c) { codes.push_back(c); });
    EXPECT_TRUE(FriendUtil::IsFriend(3000000000)) << "a pid beyond 32 bits is approved unchanged";
    EXPECT_EQ(codes, (std::vector<RESULT_CODE>{RESULT_CODE::OK}));
}

TEST_F(SocialWrappers, GreetingFriendsShowsTheRewardsAndRefreshesTheFriendPoints) {
    NetGreetFriends greet;
    greet.OnResponse(SocialReply(R"({"resultCode":1,"insertedObjects":[],"updatedObjects":[],
        "updatedPlayerProperties":[{"first":10,"second":"70"}]})"));
    Online().OnReceiveGreestFriends(greet);
    // The reward popup opens even with no inserted or updated objects, and the friend points are
    // refreshed after it.
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"rewards 0 merged", "friend points"}));
}

TEST_F(SocialWrappers, WhisperToAnAbsentPlayerSaysSo) {
    NetWhisperChat whisper;
    whisper.OnResponse(SocialReply(R"({"resultCode":15})"));
    Online().OnReceiveWhisperChat(whisper);
    whisper.OnResponse(SocialReply(R"({"resultCode":1,"targetName":"x"})"));
    Online().OnReceiveWhisperChat(whisper);
    // Two replies, one entry: the first, with code 15, gives the toast, and the successful one
    // adds nothing.
    EXPECT_EQ(shown->calls, (std::vector<std::string>{"toast 대상이 오프라인 상태입니다."}));
}

} // namespace
