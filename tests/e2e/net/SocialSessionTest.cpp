// Two players against the development server: the client (its connection manager, request objects, facade and
// player store in a real Application) and a second player on a raw connection, each seeing what the other
// does: a guild, a friendship, chat lines and whispers, an arena result, a raid room start and the town.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "RawPlayer.h"
#include "data/tables/TableManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "net/client/Crypt.h"
#include "records/json/NetJson.h"
#include "net/client/PomeloClient.h"
#include "records/NetFullPlayerData.h"
#include "online/OnlineManager.h"
#include "online/SocialNotices.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGuildRequests.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "player/notices/PlayerNotices.h"
#include "player/UserManager.h"
#include "player/social/FriendUtil.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/SampleContent.h"
#include "tests/e2e/net/PatientReplyWatch.h"
#include "core/time/TimeManager.h"
#include "player/battlepass/BattlePassManager.h"
#include "player/chat/ChattingManager.h"
#include "tests/support/Managers.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Arrived;
using e2e::RawPlayer;

// Built from CLIENT_SOURCE_DIR, so the key file is found without regard to the directory the test
// is started from.
const std::filesystem::path kSocialKeyFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json";

/// What the arena result showed: the rank row it took and how often the rank popup opened.
class ArenaLog final : public SocialNotices {
public:
    // Kept apart from ArenaLog because SocialNotices::Install takes the log itself by unique_ptr.
    // The test holds a second shared pointer to this struct and reads the results through that.
    struct Seen {
        std::optional<NetArenaRankData> rank;
        int32_t ranking = 0;
        int shown = 0;
    };
    explicit ArenaLog(std::shared_ptr<Seen> seen) : _seen(std::move(seen)) {}
    // Filling the optional is what tells a test that rank data came at all. The popup count below
    // moves on its own, so a popup without a rank can be told from one with it.
    void UpdateArenaPlayerData(const NetArenaRankData& data, int32_t ranking) override {
        _seen->rank = data;
        _seen->ranking = ranking;
    }
    void ShowArenaRank() override { ++_seen->shown; }

private:
    std::shared_ptr<Seen> _seen;
};

/// The toasts the facade shows.
class ToastLog final : public PlayerNotices {
public:
    explicit ToastLog(std::shared_ptr<std::vector<std::string>> toasts) : _toasts(std::move(toasts)) {}
    // The text comes as a view, so a string of its own is stored here to outlast the call. The
    // display time is dropped.
    void SetSimpleMessage(std::string_view text, float) override { _toasts->emplace_back(text); }

private:
    std::shared_ptr<std::vector<std::string>> _toasts;
};

// Fixture of the tests below. SetUp logs the client in by hand-written calls, then connects the
// second player; the tests drive the client through Step, since replies and pushes to it are taken
// in while frames run. A fatal failure in SetUp skips the test body but not TearDown.
class SocialSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        // Process id and test name together keep the folders apart when several runs or tests
        // share the machine. The removal below clears what an earlier process with the same id may
        // have left.
        folder = std::filesystem::temp_directory_path() /
                 ("social-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolders::SetBase(folder);
        test_support::UseBuiltInContent(test_support::SampleContent());
        InstallScreenNotices();
        // Installed after InstallScreenNotices so that the log is the last PlayerNotices put in
        // place, and the facade's messages end up in toasts.
        PlayerNotices::Install(std::make_unique<ToastLog>(toasts));
        TableManager::Instance().Initialize();
        // The server client is this session's own component; the rest the social rules find.
        test_support::MakeManagers<TimeManager, OnlineManager, BattlePassManager, UserManager, ChattingManager>();
        // Has to stand before the NetManager is made and the login calls further down send the
        // first requests.
        test_support::UsePatientReplyWatch();
        manager = engine::SceneObject::Create("NetManager")
                      ->AddComponent<NetManager>(NetManagerDef{.documentsFolder = folder, .keyFile = kSocialKeyFile});
        std::vector<bool> entered;
        manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { entered.push_back(ok); });
        ASSERT_TRUE(Step([&] { return !entered.empty(); }));
        // Comparing the whole vector checks two things at once: the connection succeeded, and its
        // callback has run exactly once so far.
        ASSERT_EQ(entered, std::vector<bool>{true});
        // Gives the short name "grant" its route prefix; GrantDiamonds relies on it when it passes
        // that bare name to Call.
        manager->AddPacketDest("grant", "data.devHandler.");
        // At most three digits, which keeps the names short: process id 48213 gives the tag 213,
        // and the two players differ by the letter A or B before it.
        const std::string tag = std::to_string(::getpid() % 1000);
        // The fallback -1 makes a reply without a resultCode fail the comparison with 1. The steps
        // build on one another: enter, then createPlayer, which yields the pid, then loadPlayer
        // with that pid.
        ASSERT_EQ(Call("enter", {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2},
                                 {"store", 12}, {"push_alarm", 1}})
                      .value("resultCode", -1),
                  1);
        const NetJson created = Call("createPlayer", {{"name", "소셜A" + tag}, {"job", 1}, {"gender", 0},
                                                      {"hairIdx", 0}, {"faceIdx", 0}, {"colorIdx", 0}});
        ASSERT_EQ(created.value("resultCode", -1), 1) << created.dump();
        pid = created["player"]["pid"].get<int64_t>();
        ASSERT_EQ(Call("loadPlayer", {{"pid", pid}, {"udid", 1}}).value("resultCode", -1), 1);
        other = std::make_unique<RawPlayer>(server.ConnectorPort(), "소셜B" + tag);
        ApplySnapshot();
    }
    void TearDown() override {
        // The second player goes first, while the client and the server are still there; the
        // server itself ends later, with the fixture's members.
        other.reset();
        // The pointer is still null when SetUp stopped before the component was made.
        if (manager) manager->Disconnect();
        // The keys belong to the process and not to the fixture, so they are put back to fixed
        // values before another test starts.
        Crypt::setKeys(1, 0, 0);
        // With an error code the removal reports failure without throwing, so a file still in use
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Frames of 20 ms of the application's clock, 2 ms of real time apart, until `pred` holds or `limit` (real
    /// time) passed; the client's pushes are collected.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit = 8000ms) {
        // The limit counts real time while the frames move the application's clock. With at least
        // 2 ms of sleep a frame, 8000 ms allow up to 4000 frames, or 80 s on that clock; this is
        // why a reply watch of 30 s on it would be too short.
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            // Asked before the frame, so a condition that already holds returns without moving the
            // clock or collecting pushes.
            if (pred()) return true;
            driver.Frame(0.02);
            // Empties the queue after each frame. The time stored with a push is the moment it is
            // taken out here, so a measured delay includes the wait for the frame.
            while (std::optional<NET_PACKET> push = manager->GetPacket())
                pushes.push_back({push->Name, NetJson::parse(push->Received.Root().Text()), Clock::now()});
            std::this_thread::sleep_for(2ms);
        }
        // The last frame may have met the condition just as the time ran out, so it is asked once
        // more.
        return pred();
    }
    /// The first push to the client named `name` (earlier ones are forgotten).
    std::optional<Arrived> Next(const std::string& name, std::chrono::milliseconds limit = 3000ms) {
        std::optional<Arrived> found;
        // The result of Step is not needed: found stays empty on a timeout, and the pushes
        // collected meanwhile remain for later calls.
        Step(
            [&] {
                for (size_t n = 0; n < pushes.size(); ++n)
                    if (pushes[n].name == name) {
                        // Copied out before the erase, which destroys the element.
                        found = pushes[n];
                        // Drops the match and what came before it. From playerEnter, playerReady,
                        // playerMove a call for playerReady leaves playerMove, and a later call
                        // for playerEnter waits for a new one. Tests must therefore ask in the
                        // order of arrival.
                        pushes.erase(pushes.begin(), pushes.begin() + static_cast<long>(n) + 1);
                        return true;
                    }
                return false;
            },
            limit);
        return found;
    }
    NetJson Call(const std::string& name, const NetJson& body) {
        std::vector<NetJson> replies;
        manager->Send(name, body, [&](const NetReply& d) { replies.push_back(NetJson::parse(d.Root().Text())); });
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return one. After a timeout the caller gets an empty object, on which
        // value("resultCode", -1) gives -1.
        EXPECT_TRUE(Step([&] { return !replies.empty(); })) << "no reply to " << name;
        return replies.empty() ? NetJson::object() : replies.front();
    }
    void ApplySnapshot() {
        NetFullPlayerData snapshot;
        std::vector<NetReply> replies;
        manager->Send("getFullPlayerData", NetJson::object(), [&](const NetReply& d) { replies.push_back(d); });
        ASSERT_TRUE(Step([&] { return !replies.empty(); }));
        // Decoded into a local first, so the player store is left as it was when the reply cannot
        // be read.
        ASSERT_TRUE(DecodeFullPlayerData(replies.front().Root(), snapshot));
        UserManager::Instance().ApplySnapshot(std::move(snapshot));
    }
    /// Gives the client's player diamonds on the server and takes the new snapshot.
    void GrantDiamonds(int amount) {
        // This changes the server's record alone; the client's store learns of the diamonds from
        // the snapshot taken afterwards.
        ASSERT_EQ(Call("grant", {{"rewards", NetJson::array({{{"type", 3}, {"idx", 0}, {"amount", amount}}})}})
                      .value("resultCode", -1),
                  1);
        ApplySnapshot();
    }
    /// Sets every stored player's level on the server (the raid asks for one no new player has).
    void SetLevelOnServer(int level) {
        // Node runs in the devserver folder because a script given with -e looks up its modules
        // from the working directory. The update has no WHERE, so both players get the level. No
        // snapshot is taken, so the client's store keeps the old one.
        const std::string command = "cd '" + std::string(CLIENT_SOURCE_DIR) +
                                    "/devserver' && node -e \"const D=require('better-sqlite3');const d=new D('" +
                                    server.RunDir() + "/devserver.sqlite');d.prepare('UPDATE players SET level=" +
                                    std::to_string(level) + "').run();d.close();\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    /// Runs one request object taken from the pool and waits for its callback.
    template <class T, class... A>
    void Run(A... args) {
        bool done = false;
        T::Take()->Send(args..., [&](T& request) {
            last = NetJson{{"resultCode", request.resultCode}};
            done = true;
        });
        ASSERT_TRUE(Step([&] { return done; })) << T::Name;
    }

    // Declared first so that it is destroyed last: the driver and the raw player below are gone
    // before the server stops.
    DevServer server{5};
    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    // Not owned here; the component belongs to the scene object made in SetUp.
    NetManager* manager = nullptr;
    int64_t pid = 0;
    std::unique_ptr<RawPlayer> other;
    std::vector<Arrived> pushes;
    // Shared with the ToastLog, which PlayerNotices owns once it is installed.
    std::shared_ptr<std::vector<std::string>> toasts = std::make_shared<std::vector<std::string>>();
    NetJson last;
};

TEST_F(SocialSession, AGuildCreatedByOnePlayerIsJoinedByTheOther) {
    GrantDiamonds(100000);
    int64_t guildId = 0;
    bool created = false;
    NetCreateGuild::Take()->Send("소셜길드" + std::to_string(::getpid() % 100), 1, 0, [&](NetCreateGuild& r) {
        EXPECT_EQ(r.resultCode, 1);
        guildId = r.guildId;
        // The request object is used directly here, so the callback itself hands the changed
        // properties to the store. Without this the check of guild_id below would still see the
        // old value.
        UserManager::Instance().UpdatePlayerProperties(r.updatedPlayerProperties);
        created = true;
    });
    ASSERT_TRUE(Step([&] { return created; }));
    ASSERT_NE(guildId, 0);
    EXPECT_EQ(UserManager::Instance().PlayerData->guild_id, guildId) << "the reply's properties name the guild";

    const NetJson joined = other->Request("guild.guildHandler.joinGuild",
                                          {{"guildId", guildId}, {"invitationJoin", 0}, {"applicationJoinMessage", ""}});
    RawPlayer::Expect(joined);
    EXPECT_EQ(joined["joinResult"], 0) << "a free guild takes the player at once";

    // Starts at -1 so that even a reply with an empty member list ends the wait, and the count
    // check then reports it.
    int members = -1;
    // Sent through the facade and not as a bare request, since the checks below look at the
    // members stored in the player store.
    OnlineManager::Instance().SendGetGuildData(guildId, [&](NetGetGuildData& r) { members = static_cast<int>(r.guildPlayers.size()); });
    ASSERT_TRUE(Step([&] { return members >= 0; }));
    EXPECT_EQ(members, 2);
    const auto& stored = UserManager::Instance().GetGuildHandler().GetAllGuildMembers();
    ASSERT_EQ(stored.size(), 2u) << "the own guild's members are stored";
    // Relies on the order of the list: the founder at index 0, the one who joined at 1.
    EXPECT_EQ(stored[1].pid, other->pid);
}

TEST_F(SocialSession, AFriendRequestIsAcceptedByTheOther) {
    std::vector<RESULT_CODE> codes;
    OnlineManager::Instance().SendRequestFriend(other->pid, [&](RESULT_CODE c) { codes.push_back(c); });
    ASSERT_TRUE(Step([&] { return !codes.empty(); }));
    EXPECT_EQ(codes[0], RESULT_CODE::OK);
    // No snapshot is taken in between, so this shows that the reply alone updated the client's
    // friend data.
    EXPECT_TRUE(FriendUtil::IsFollowOrRequest(other->pid));
    const std::optional<Arrived> requested = other->Next("friendRequested");
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->body["pid"], pid);

    // The toast is checked with no frame in between, so the refusal has to come within the call.
    // The callback must stay silent too: codes still has one entry at the end, after the frames
    // that Next runs.
    OnlineManager::Instance().SendRequestFriend(other->pid, [&](RESULT_CODE c) { codes.push_back(c); });
    EXPECT_EQ(toasts->back(), "이미 친구이거나 친구 신청을 한 플레이어입니다.") << "asked already: nothing is sent";

    // No separate accept is sent. A request in the opposite direction completes the pair, and the
    // client hears of it as friendAccepted.
    RawPlayer::Expect(other->Request("data.friendHandler.requestFriend", {{"friendPid", pid}}));
    const std::optional<Arrived> accepted = Next("friendAccepted");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->body["pid"], other->pid);
    EXPECT_EQ(codes.size(), 1u);
}

TEST_F(SocialSession, AChannelLineAndAWhisperReachTheOtherWithinASecond) {
    std::string channelName;
    int channelIndex = -1;
    OnlineManager::Instance().SendEnterChatChannel("GL", 0, [&](NetEnterChatChannel& r) {
        channelName = r.channelName;
        channelIndex = r.channelIndex;
    });
    ASSERT_TRUE(Step([&] { return channelIndex >= 0; }));
    ASSERT_FALSE(channelName.empty());
    RawPlayer::Expect(other->Request("chat.chatHandler.enterChatChannel", {{"channelName", "GL"}, {"channelIndex", 0}}));

    const auto sent = Clock::now();
    other->Notify("chat.chatHandler.chat",
                  {{"channelName", channelName}, {"channelIndex", channelIndex}, {"message", "<b>안녕</b>"}});
    // Waits longer than the one second allowed below, so a line that takes 1.5 s is reported as
    // late and not as missing.
    const std::optional<Arrived> line = Next("chat", 2000ms);
    ASSERT_TRUE(line);
    EXPECT_LT(line->at - sent, 1s);
    EXPECT_EQ(line->body["chatInfo"]["message"].get<std::string>(), "<b>안녕</b>") << "the text arrives as written";
    EXPECT_EQ(line->body["chatInfo"]["pid"], other->pid);

    // Also takes this line out of the way; left waiting, it could be mistaken for the whisper,
    // which arrives under the same name "chat".
    ASSERT_TRUE(other->Next("chat")) << "the sender hears its own line too";

    const auto whispered = Clock::now();
    OnlineManager::Instance().SendWhisperChat(other->pid, 1, "귓속말");
    const std::optional<Arrived> whisper = other->Next("chat", 2000ms);
    ASSERT_TRUE(whisper);
    EXPECT_LT(whisper->at - whispered, 1s);
    EXPECT_EQ(whisper->body["chatInfo"]["message"].get<std::string>(), "귓속말");

    // Copied now, as other is null after the reset and the whisper still needs the pid.
    const int64_t partner = other->pid;
    other.reset();  // the partner goes offline
    // The condition is never true, so this runs frames for the full 300 ms and gives the server
    // time to notice the closed connection.
    Step([] { return false; }, 300ms);
    OnlineManager::Instance().SendWhisperChat(partner, 1, "없음");
    EXPECT_TRUE(Step([&] { return !toasts->empty() && toasts->back() == "대상이 오프라인 상태입니다."; }));
}

TEST_F(SocialSession, AnArenaResultChangesBothRanks) {
    GrantDiamonds(100000);
    std::vector<NetPlayerSnapshotData> offered;
    bool listed = false;
    NetGetArenaTargetList::Take()->Send([&](NetGetArenaTargetList& r) {
        EXPECT_EQ(r.resultCode, 1);
        // The list is copied out of the request, and target below points into this copy; offered
        // must stay unchanged while target is in use.
        offered = r.playerSnapshotList;
        listed = true;
    });
    ASSERT_TRUE(Step([&] { return listed; }));
    const NetPlayerSnapshotData* target = nullptr;
    for (const NetPlayerSnapshotData& s : offered)
        if (s.pid == other->pid) target = &s;
    ASSERT_NE(target, nullptr) << "the other stored player is offered";
    // SendResultArena is told only of the win, so the opponent has to be in the store before it is
    // called.
    UserManager::Instance().SetArenaTargetSnapShotData(*target);

    auto seen = std::make_shared<ArenaLog::Seen>();
    // Installed before the result is sent, so that the reply finds the log in place.
    SocialNotices::Install(std::make_unique<ArenaLog>(seen));
    OnlineManager::Instance().SendResultArena(true);
    ASSERT_TRUE(Step([&] { return seen->shown == 1; }));
    ASSERT_TRUE(seen->rank) << "the reply was a success";
    // The winner's 1020 and the loser's 980, checked below, lie 20 points on either side of 1000.
    EXPECT_EQ(seen->rank->score, 1020);
    EXPECT_EQ(UserManager::Instance().PlayerData->today_arena_battle_count, 1);
    bool done = false;
    std::vector<NetArenaRankData> ranks;
    NetGetArenaRankList::Take()->Send(1, 10, [&](NetGetArenaRankList& r) {
        ranks = r.list;
        done = true;
    });
    ASSERT_TRUE(Step([&] { return done; }));
    // A player missing from the list keeps 0, which fails the comparisons below.
    int32_t mine = 0, theirs = 0;
    for (const NetArenaRankData& r : ranks) {
        if (r.pid == pid) mine = r.score;
        if (r.pid == other->pid) theirs = r.score;
    }
    EXPECT_EQ(mine, 1020);
    EXPECT_EQ(theirs, 980);
}

TEST_F(SocialSession, ARaidRoomOfTwoStartsWithOneSeed) {
    // Done before the room is made, so that both players have the level by the time they create or
    // enter it.
    SetLevelOnServer(10);
    std::string roomId, serverId, password;
    bool created = false;
    NetCreateRaidRoom::Take()->Send(1, "", "함께", [&](NetCreateRaidRoom& r) {
        EXPECT_EQ(r.resultCode, 1);
        roomId = r.newRoomId;
        serverId = r.serverId;
        password = r.password;
        created = true;
    });
    ASSERT_TRUE(Step([&] { return created; }));
    ASSERT_FALSE(roomId.empty());
    // Zero doubles as "no reply yet", so the wait also fails if the reply names no leader. The
    // creator enters its own room with the id, server and password it was just given.
    int64_t leader = 0;
    NetEnterRaidRoom::Take()->Send(roomId, serverId, password, [&](NetEnterRaidRoom& r) {
        EXPECT_EQ(r.resultCode, 1);
        leader = r.leaderPid;
    });
    ASSERT_TRUE(Step([&] { return leader != 0; }));
    EXPECT_EQ(leader, pid);

    const NetJson entered = other->Request("room.roomHandler.enterRaidRoom",
                                           {{"roomId", roomId}, {"roomServerId", serverId}, {"password", password}});
    RawPlayer::Expect(entered);
    EXPECT_EQ(entered["playerInfoList"].size(), 2u);
    const std::optional<Arrived> enter = Next("playerEnter");
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->body["playerData"]["pid"], other->pid);

    other->Notify("room.roomHandler.readyRoomGame", {{"flag", 1}});
    const std::optional<Arrived> ready = Next("playerReady");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->body["ready"], 1);

    // Sent without a callback; the raidPrepare push to both members is what shows that the start
    // was accepted.
    NetStartRoomGame::Take()->Send();
    const std::optional<Arrived> mine = Next("raidPrepare");
    const std::optional<Arrived> theirs = other->Next("raidPrepare");
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->body["randomSeed"], theirs->body["randomSeed"]);
    EXPECT_EQ(mine->body["playerInfoList"].size(), 1u) << "each member is told of the others";
    EXPECT_EQ(mine->body["playerInfoList"][0]["pid"], other->pid);

    // A second round of readiness: the flag sent before the start led to raidPrepare, and after
    // that both members report ready again before raidStart comes.
    OnlineManager::Instance().SendReadyRoomGame(1);
    other->Notify("room.roomHandler.readyRoomGame", {{"flag", 1}});
    ASSERT_TRUE(Next("raidStart"));
    ASSERT_TRUE(other->Next("raidStart"));

    // The raid's end names the room's seed, which the server takes as this member's part in the raid.
    UserManager::Instance().RaidRandomSeed = mine->body["randomSeed"].is_string()
                                                 ? std::stoll(mine->body["randomSeed"].get<std::string>())
                                                 : mine->body["randomSeed"].get<int64_t>();
    // The call takes no seed, so RaidRandomSeed has to be set first. The seed may arrive as a
    // string or as a number, and both forms are turned into the same 64-bit integer.
    OnlineManager::Instance().SendResultRaid(true);
    EXPECT_TRUE(Next("raidClearReward")) << "a clear with the room's seed is rewarded";
    other->Notify("room.roomHandler.finishRaid", {{"authValue", 1}, {"clearFlag", 1}});
    // Proving that nothing comes takes the whole second, so a passing run spends that time here.
    EXPECT_FALSE(other->Next("raidClearReward", 1000ms)) << "another value counts for nothing";
}

TEST_F(SocialSession, TheOtherPlayerIsSeenEnteringMovingAndLeavingTheTown) {
    bool entered = false;
    NetEnterWorld::Take()->Send(1, 1, 100, [&](NetEnterWorld& r) {
        EXPECT_EQ(r.resultCode, 1);
        entered = true;
    });
    ASSERT_TRUE(Step([&] { return entered; }));
    // The client is already in the same world and channel, so the entry is announced both ways:
    // the client hears of position 200, and the newcomer hears of the client.
    const NetJson theirs =
        other->Request("room.worldHandler.enterWorld", {{"worldIdx", 1}, {"channelIndex", 1}, {"position", 200}});
    RawPlayer::Expect(theirs);
    const std::optional<Arrived> enter = Next("playerEnter");
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->body["playerData"]["pid"], other->pid);
    EXPECT_EQ(enter->body["playerData"]["position"], 200);
    const std::optional<Arrived> seen = other->Next("playerEnter");
    ASSERT_TRUE(seen) << "the newcomer is told who is there";
    EXPECT_EQ(seen->body["playerData"]["pid"], pid);

    RawPlayer::Expect(other->Request("room.worldHandler.movePlayer", {{"position", -300}, {"moveType", 1}}));
    const std::optional<Arrived> moved = Next("playerMove");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->body["pid"], other->pid);
    // The old position is the 200 given on entering, so the server must have kept it; the new one
    // shows that negative positions pass through unchanged.
    EXPECT_EQ(moved->body["oldPosition"], 200);
    EXPECT_EQ(moved->body["newPosition"], -300);

    bool mineMoved = false;
    NetMovePlayer::Take()->Send(500, 1, [&](NetMovePlayer& r) {
        EXPECT_EQ(r.resultCode, 1);
        mineMoved = true;
    });
    ASSERT_TRUE(Step([&] { return mineMoved; }));
    const std::optional<Arrived> mine = other->Next("playerMove");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->body["newPosition"], 500);

    // A notification has no reply to check, so the playerLeave push to the client is the evidence
    // that it took effect.
    other->Notify("room.worldHandler.leaveWorld", NetJson::object());
    const std::optional<Arrived> left = Next("playerLeave");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->body["pid"], other->pid);
}

} // namespace
