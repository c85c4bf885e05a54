// The push dispatcher: a table of pushes as the server sends them and what each must call, and the per-frame
// limit of ten pushes of each kind, fed by a raw peer on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/coroutine/CoroutineItem.h"
#include "core/coroutine/CoroutineManager.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "net/client/Crypt.h"
#include "net/client/Message.h"
#include "net/client/PackageProtocol.h"
#include "online/OnlineManager.h"
#include "online/PushPacketProcessor.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/social/FriendHandler.h"
#include "player/social/FriendUtil.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetValues.h"
#include "tests/support/PackagePeer.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/TownEvents.h"
#include "core/log/LogManager.h"
#include "core/resources/ResourceManager.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

using namespace std::chrono_literals;

namespace {

// One row of the table below. The members with defaults come last, so a row can stop after its
// calls when a handler takes the push and no town event is expected.
struct PushCase {
    const char* name;
    const char* push;  // the push object as it arrives (its "PKT" names it)
    bool raidRoomOpen;
    // Compared as a whole, so an empty list is a claim too: no screen may be asked for anything.
    std::vector<std::string> calls;  // what the screens were asked, in order
    // This is about the name, not the payload: a push whose name has a handler counts as taken
    // even if its fields cannot be read.
    bool known = true;               // a handler took it
    // Enter, leave and move share this one count, so a row tells how many events were raised but
    // not which kind.
    int townEvents = 0;              // town player events raised
};

// Runs one row without a network: the push text is parsed and given straight to the processor, and
// the effects are read from the recorded calls and the town event count.
class PushDispatch : public ::testing::TestWithParam<PushCase> {
protected:
    void SetUp() override {
        // The recorder is filled in before Install, because the move gives up the pointer. The
        // calls vector stays in the fixture, where the test can still read it.
        auto notices = std::make_unique<RecordingOnlineNotices>();
        notices->calls = &calls;
        notices->raidRoomOpen = GetParam().raidRoomOpen;
        OnlineNotices::Install(std::move(notices));
        test_support::MakeManagers<ResourceManager, LogManager, CoroutineManager, NetRequestWatch, OnlineManager,
                                   GameEventManager, UserManager, ChattingManager>();
        // The guild pushes write the player's guild into this record, so it has to exist before a
        // push is dispatched. It is set after MakeManagers because it belongs to UserManager.
        UserManager::Instance().PlayerData = std::make_unique<NetPlayerData>();
        GameEventManager& bus = GameEventManager::Instance();
        // The numbers 1 to 3 give the three observers of this one fixture different keys.
        bus.AddObserver<TownPlayerEnterEvent>(ObserverKey::Of(this, 1), [this] { ++townEvents; });
        bus.AddObserver<TownPlayerLeaveEvent>(ObserverKey::Of(this, 2), [this] { ++townEvents; });
        bus.AddObserver<TownPlayerMoveEvent>(ObserverKey::Of(this, 3), [this] { ++townEvents; });
    }
    // Returns what the processor answers, which is whether a handler took the push, not whether
    // its payload was usable.
    bool Dispatch(const char* text) {
        engine::Result<NetReply> reply = NetReply::Parse(text);
        EXPECT_TRUE(reply.Ok()) << text;
        NET_PACKET packet;
        packet.Received = *reply;
        // The name comes from the "PKT" field of the same payload, so a row's own name is only a
        // label for the test and cannot affect the dispatch.
        packet.Name = test_support::ReadValue(NetManager::GetStringValue(packet.Received.Root(), "PKT"));
        PushPacketProcessor dispatcher(OnlineManager::Instance());
        return dispatcher.Dispatch(packet);
    }

    engine::testing::TestDriver driver;
    std::vector<std::string> calls;
    int townEvents = 0;
};

// The three checks are non-fatal, so a failing row reports its result, its calls and its event
// count together.
TEST_P(PushDispatch, CallsItsHandlerWithThePayload) {
    EXPECT_EQ(Dispatch(GetParam().push), GetParam().known);
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(townEvents, GetParam().townEvents);
}

const std::string kPlayer = R"({"pid":7,"name":"동료","level":3})";

// Several rows send the same push with the raid room open and closed, to show that the room
// decides between a screen call, a town event and nothing. A pid sent as the string "8" must still
// be read as 8. The seed 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would
// arrive as 9007199254740992 if it passed through one. "Chat" is refused where "chat" has a
// handler, so case matters. The last row has a known name but the pid "abc": it is taken, yet
// calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Pushes, PushDispatch,
    ::testing::Values(
        PushCase{"PlayerEnterInTown", R"({"PKT":"playerEnter","playerData":{"pid":7,"name":"a"}})", false, {}, true, 1},
        PushCase{"PlayerEnterInRaidRoom", R"({"PKT":"playerEnter","playerData":{"pid":7,"name":"a"}})", true,
                 {"RaidRoomAddPlayerInfo:7"}, true, 0},
        PushCase{"PlayerLeaveInRaidRoom", R"({"PKT":"playerLeave","pid":"8","leaderPid":9})", true,
                 {"RaidRoomRemovePlayerInfo:8:9"}},
        PushCase{"PlayerLeaveInTown", R"({"PKT":"playerLeave","pid":8})", false, {}, true, 1},
        PushCase{"PlayerMoveAlwaysTown", R"({"PKT":"playerMove","pid":8,"oldPosition":1,"newPosition":2,"moveType":1})",
                 true, {}, true, 1},
        PushCase{"PlayerUpdateDoesNothing", R"({"PKT":"playerUpdate","playerData":{"pid":7}})", true, {}},
        PushCase{"PlayerReadyOnlyInTheRoom", R"({"PKT":"playerReady","pid":8,"ready":1})", true, {"RaidRoomPlayerReady:8:1"}},
        PushCase{"PlayerReadyOutsideTheRoom", R"({"PKT":"playerReady","pid":8,"ready":1})", false, {}},
        PushCase{"RaidPrepareOpenOrNot", R"({"PKT":"raidPrepare","playerInfoList":[{"pid":1},{"pid":2}],"randomSeed":"9007199254740993","raidAttrIdx":4})",
                 false, {"RaidRoomPrepare:9007199254740993:2:4"}},
        PushCase{"RaidRoomStateOpensTheRoom",
                 R"({"PKT":"raidRoomState","playerInfoList":[{"pid":1}],"raidAttrIdx":5,"leaderPid":9,"title":"방","password":"12"})",
                 false, {"OpenRaidRoom:1:5:9:방:12"}},
        PushCase{"RoomBanClosesAnOpenRoom", R"({"PKT":"roomBan","resultCode":1})", true, {"CloseRaidRoom"}},
        PushCase{"RoomBanWithoutARoom", R"({"PKT":"roomBan","resultCode":1})", false, {}},
        PushCase{"PasswordChange", R"({"PKT":"passwordChange","password":"77"})", true, {"RaidRoomPasswordChange:77"}},
        PushCase{"Notice", R"({"PKT":"notice","name":"운영자","message":"점검"})", false, {"ShowNotice:운영자:점검"}},
        PushCase{"GuildApplyAccepted", R"({"PKT":"applyResultFromGuild","guild":{"guild_id":5,"name":"g"},"playerOverview":{"pid":1}})",
                 false, {"GuildEnter:1"}},
        PushCase{"GuildBan", R"({"PKT":"banResultFromGuild","guild":{"guild_id":5}})", false, {"GuildEnter:0"}},
        PushCase{"PlatformBindDone", R"({"PKT":"platformBindFinish","resultCode":1,"platformType":7})", false,
                 {"CompletePlatformBind:7"}},
        PushCase{"PlatformBindFailed", R"({"PKT":"platformBindFinish","resultCode":12,"platformType":7})", false,
                 {"SetMessage::계정연동에 실패하였습니다."}},
        PushCase{"SanctionInfoDoesNothing", R"({"PKT":"sanctionInfo","sanctionInfo":{"_type":30}})", false, {}},
        PushCase{"RoomChatDoesNothing", R"({"PKT":"roomChat","pid":1,"message":"hi"})", false, {}},
        PushCase{"RaidClearRewardDecodedOnly", R"({"PKT":"raidClearReward","insertedObjects":[{"_type":13}],"updatedObjects":[],"updatedPlayerProperties":[]})",
                 false, {}},
        PushCase{"WrongCaseIsDropped", R"({"PKT":"Chat","chatInfo":{"message":"x"}})", false, {}, false},
        PushCase{"UnknownNameIsDropped", R"({"PKT":"noSuchPush"})", false, {}, false},
        PushCase{"UnreadablePayloadDropsThePush", R"({"PKT":"playerReady","pid":"abc","ready":1})", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// For pushes whose result is kept in the managers or the log rather than asked of a screen. There
// is no table and no town observer; each test sends its own sequence of pushes.
class PushEffects : public ::testing::Test {
protected:
    void SetUp() override {
        auto notices = std::make_unique<RecordingOnlineNotices>();
        notices->calls = &calls;
        OnlineNotices::Install(std::move(notices));
        test_support::MakeManagers<ResourceManager, LogManager, CoroutineManager, NetRequestWatch, OnlineManager,
                                   GameEventManager, UserManager, ChattingManager>();
        UserManager::Instance().PlayerData = std::make_unique<NetPlayerData>();
    }
    // Each call makes a new processor, so whatever one push leaves for the next has to live in the
    // managers.
    bool Dispatch(const std::string& text) {
        NET_PACKET packet;
        // The parse result is used unchecked here, so the text passed in must be valid JSON.
        packet.Received = *NetReply::Parse(text);
        packet.Name = test_support::ReadValue(NetManager::GetStringValue(packet.Received.Root(), "PKT"));
        return PushPacketProcessor(OnlineManager::Instance()).Dispatch(packet);
    }
    engine::testing::TestDriver driver;
    std::vector<std::string> calls;
};

TEST_F(PushEffects, FriendPushesKeepPidsBeyond32BitsAndGuildPushesSetAndClearTheGuild) {
    // This is 2147483653, six more than the largest 32-bit signed value; cut to 32 bits it would
    // become -2147483643, and the lookups below would miss it.
    const int64_t big = 2147483648LL + 5;
    // The three friend pushes build on one another for the same pid: the request makes it known,
    // the acceptance makes it a friend, and the rejection ends that again. Their order matters.
    ASSERT_TRUE(Dispatch(R"({"PKT":"friendRequested","name":"친구","pid":)" + std::to_string(big) + "}"));
    EXPECT_NE(FriendUtil::Handler().FindFriendData(big), nullptr) << "the requester is known under its full pid";
    ASSERT_TRUE(Dispatch(R"({"PKT":"friendAccepted","name":"친구","pid":)" + std::to_string(big) + "}"));
    EXPECT_TRUE(FriendUtil::IsFriend(big));
    ASSERT_TRUE(Dispatch(R"({"PKT":"friendRejected","name":"친구","pid":)" + std::to_string(big) + "}"));
    EXPECT_FALSE(FriendUtil::IsFriend(big));

    // The guild must be set first, or the cleared values checked after the ban would prove
    // nothing.
    ASSERT_TRUE(Dispatch(R"({"PKT":"applyResultFromGuild","guild":{"guild_id":5,"name":"길드","mark":3},"playerOverview":{"pid":1}})"));
    EXPECT_EQ(UserManager::Instance().PlayerData->guild_id, 5);
    EXPECT_EQ(UserManager::Instance().PlayerData->guild_name, "길드");
    // The ban push still carries guild 5, yet the id must end as 0 and the name as empty: the
    // handler clears the guild instead of copying the one in the push.
    ASSERT_TRUE(Dispatch(R"({"PKT":"banResultFromGuild","guild":{"guild_id":5}})"));
    EXPECT_EQ(UserManager::Instance().PlayerData->guild_id, 0);
    EXPECT_EQ(UserManager::Instance().PlayerData->guild_name, "");
}

TEST_F(PushEffects, ARefusedRecordIsLoggedWithItsNameAndCountsAndAnAcceptedOneIsQuiet) {
    LogCapture logs;
    // The two counts differ so that the expected text also fixes their order: the code's name,
    // then thisSaveCount 12, then serverSaveCount 10.
    ASSERT_TRUE(Dispatch(R"({"PKT":"recordResult","resultCode":59,"thisSaveCount":12,"serverSaveCount":10,"insertedObjects":[]})"));
    EXPECT_TRUE(logs.Contains("recordResult : ERR_SAVE_COUNT_ERROR//12//10"));
    // Without this, a line from the previous push could satisfy the next check, or break the last
    // one, which expects no recordResult line at all.
    logs.lines.clear();
    ASSERT_TRUE(Dispatch(R"({"PKT":"recordResult","resultCode":999,"thisSaveCount":3,"serverSaveCount":3})"));
    EXPECT_TRUE(logs.Contains("recordResult : 999//3//3")) << "a code without a name is written as its number";
    logs.lines.clear();
    // Result code 1 is the accepted case, so nothing may be logged, although the push carries
    // inserted objects of two types.
    ASSERT_TRUE(Dispatch(R"({"PKT":"recordResult","resultCode":1,"thisSaveCount":4,"serverSaveCount":4,"insertedObjects":[{"_type":7},{"_type":15,"idx":1}]})"));
    EXPECT_FALSE(logs.Contains("recordResult"));
}

TEST_F(PushEffects, AChatPushReachesTheChatState) {
    // The sender's pid 4 is used again below as the key for the whisper list.
    ASSERT_TRUE(Dispatch(R"({"PKT":"chat","chatInfo":{"channelName":"n","channelIndex":1,"sequenceId":3,"type":0,"pid":4,"name":"a","message":"안녕"}})"));
    ASSERT_TRUE(Dispatch(R"({"PKT":"chat"})")) << "no chat record: nothing to add, still taken";
    // Lines are added up over the categories, so the test does not depend on where a type 0
    // message is filed. A message filed twice would give 2, and an entry made for the push without
    // a chat record would also raise the sum.
    size_t lines = 0;
    // A category may have no list yet, in which case GetChatList gives null and adds nothing.
    for (CHAT_CATEGORY category : {CHAT_CATEGORY::USER, CHAT_CATEGORY::TOWN, CHAT_CATEGORY::GUILD})
        if (const auto* list = ChattingManager::Instance().GetChatList(category, 0)) lines += list->size();
    // Whisper lists are looked up by the other player's pid, hence 4 and not 0.
    if (const auto* whisper = ChattingManager::Instance().GetChatList(CHAT_CATEGORY::WHISPER, 4)) lines += whisper->size();
    EXPECT_EQ(lines, 1u);
}

/// A peer that answers the handshake and, when the client sends its first data package, pushes `count` JSON pushes
/// of a name no handler knows and `count` binary pushes on "command".
class BurstPeer : public test_support::PackagePeer {
public:
    // Start is called in the body, after _count and _burst have their values, because OnPackage
    // reads both once the peer is running.
    explicit BurstPeer(int count) : PackagePeer(R"({"code":200,"sys":{"heartbeat":30}})"), _count(count) { Start(); }
    // Stopped here and not left to the base destructor, which runs when this class's members and
    // its OnPackage override are already gone.
    ~BurstPeer() override { Stop(); }

private:
    bool OnPackage(PackageType type, const std::vector<uint8_t>&) override {
        // Other package types, and data packages after the first, pass through without a second
        // burst, so the test can rely on exact counts.
        if (type != PackageType::PKG_DATA || _burst) return true;
        _burst = true;
        for (int i = 0; i < _count; ++i) {
            // The layout is a length byte, the route and the body. The 7 is the length of
            // "command" and must change with it; the body is the single byte i, which later shows
            // the arrival order.
            std::vector<uint8_t> plain{7};
            const std::string route = "command";
            plain.insert(plain.end(), route.begin(), route.end());
            plain.push_back(static_cast<uint8_t>(i));
            Write(PackageType::PKG_PLAINTEXT, plain);
        }
        // The JSON pushes are written after all the binary ones on the same connection. The test
        // relies on this when it waits for the JSON count alone.
        for (int i = 0; i < _count; ++i) {
            // The message type sits above the lowest bit, which stays 0, and the route follows as
            // text; 8 is the length of "jsonPush". The outer cast is needed because the shift
            // yields an int, which the braces would refuse to narrow.
            std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_PUSH) << 1), 8};
            const std::string route = "jsonPush";
            const std::string push = R"({"PKT":"noSuchPush","n":)" + std::to_string(i) + "}";
            message.insert(message.end(), route.begin(), route.end());
            message.insert(message.end(), push.begin(), push.end());
            Write(PackageType::PKG_DATA, message);
        }
        return true;
    }

    int _count;
    bool _burst = false;
};

// Runs the facade with a real NetManager, against a peer on loopback where a test starts one. Each
// test gets its own folder for documents, data and keys.
class OnlineChain : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders apart when several test processes run
        // at once.
        folder = std::filesystem::temp_directory_path() /
                 ("online-chain-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetBase(folder / "data");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before NetManager is given its path.
        std::ofstream(folder / "keys.json") << R"({"streamCipher":{"multiplier":1,"addend":0,"initialKey":0,"enabled":false},)"
                                               R"("loginToken":{"aesKey":"0123456789abcdef0123456789abcdef","aesIv":"0123456789abcdef"}})";
        NetManager::CreateInstance(NetManagerDef{.documentsFolder = folder, .keyFile = folder / "keys.json"});
        auto notices = std::make_unique<RecordingOnlineNotices>();
        notices->calls = &calls;
        OnlineNotices::Install(std::move(notices));
        test_support::MakeManagers<CoroutineManager, NetRequestWatch, OnlineManager, UserManager>();
    }
    void TearDown() override {
        // The client is removed while the folder that NetManager was given still exists; only then
        // is the folder deleted.
        NetManager::Instance().RemoveNetClient();
        std::filesystem::remove_all(folder);
        Crypt::SetPassThrough();
    }
    // Runs frames until the condition holds or the limit passes. The condition is tested before
    // the first frame, so one that already holds costs none, and once more after the limit, so a
    // change made by the last frame still counts. The short sleep gives the network time to work
    // between frames.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit = 5000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return pred();
    }
    // The port is a parameter because the peer's port is known only once it runs. Only the Android
    // list is filled, which is the one used while the recorder's ios is false.
    static std::string Document(int port) {
        return R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0","AosInfos":[{"Host":"127.0.0.1","Port":)" +
               std::to_string(port) + "}]}";
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::vector<std::string> calls;
};

TEST_F(OnlineChain, NoAccountShowsTheLoginPanelAndPushesAreDrainedTenOfEachKindPerFrame) {
    // Twelve is two more than the limit of ten, so the first drain must leave 2 of each kind. A
    // count of ten or fewer would not show the limit.
    BurstPeer peer(12);
    OnlineManager& online = OnlineManager::Instance();
    online.SetServerState(Document(peer.Port()));
    // A new device: the store writes account id 0.
    UserManager::Instance();
    ASSERT_TRUE(online.ChooseServerAndConnect());
    // A true result above does not mean the connection is up. The first recorded call is the sign
    // that it completed, and frames have to run for it to come.
    ASSERT_TRUE(Step([&] { return !calls.empty(); })) << "the connect never completed";
    EXPECT_EQ(calls, std::vector<std::string>{"TitleBindPlatform"}) << "account id 0 sends no \"enter\"";

    // The facade's own per-frame draining stays out of the count: the pushes are taken by hand below.
    online.Owner().SetActive(false);
    NetManager& net = NetManager::Instance();
    net.AddPacketDest("burst", "test.");
    // The empty request matters only as the client's first data package, which sets off the burst.
    // It has to follow the SetActive call above, so that no frame takes pushes before they are
    // counted.
    net.Send("burst", NetJson::object());
    // This loop runs no frames, unlike Step, so nothing is drained while it waits. Counting JSON
    // pushes is enough, since the peer wrote the binary ones earlier on the same connection.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (net.GetPacketCount() < 12 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    // Fatal, so a burst that did not arrive stops the test here instead of showing up as wrong
    // counts after the drain.
    ASSERT_EQ(net.GetPacketCount(), 12u);

    online.DrainPushes();
    EXPECT_EQ(net.GetPacketCount(), 2u) << "ten JSON pushes in one frame, unknown names included";
    size_t plainLeft = 0;
    // GetPlainPacket removes what it returns, so the loop empties the binary queue and leaves only
    // the two JSON pushes for the second drain.
    std::vector<NET_PLAIN_PACKET> kept;
    while (auto plain = net.GetPlainPacket()) kept.push_back(std::move(*plain));
    plainLeft = kept.size();
    EXPECT_EQ(plainLeft, 2u) << "then ten binary pushes";
    // Fatal because the next line reads kept[0].
    ASSERT_EQ(kept.size(), 2u);
    // The bodies were numbered from 0, so the first drain took 0 to 9 and the next one holds 10.
    // Plaintext is the body alone, without the length byte and the route.
    EXPECT_EQ(kept[0].Plaintext, std::vector<uint8_t>{10}) << "in arrival order";
    online.DrainPushes();
    EXPECT_EQ(net.GetPacketCount(), 0u);
}

TEST_F(OnlineChain, RepeatedPlayerLoadsStartOnePingTask) {
    OnlineManager& online = OnlineManager::Instance();
    UserManager::Instance();
    // Three loads in a row, as after reconnects, with no frame between them, so the ping task must
    // not depend on a frame to avoid doubling.
    for (int reconnect = 0; reconnect < 3; ++reconnect) online.LoadPlayer();
    size_t pings = 0;
    // Empty slots and tasks that are no longer playing are skipped. The test therefore accepts
    // either way of reaching one live task: keeping the first or replacing it.
    for (const auto& item : CoroutineManager::Instance().Items())
        if (item && item->IsPlay() && item->MethodName == OnlineManager::PingTaskName) ++pings;
    EXPECT_EQ(pings, 1u);
    EXPECT_TRUE(online.IsPingLoopRunning());
}

TEST_F(OnlineChain, TheServerListFollowsThePlatformAndAnEmptyListShowsTheFailure) {
    OnlineManager& online = OnlineManager::Instance();
    UserManager::Instance();
    // The two lists differ in host, so the selected host alone tells which list was read.
    online.SetServerState(R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0",)"
                          R"("AosInfos":[{"Host":"127.0.0.1","Port":1}],"IosInfos":[{"Host":"127.0.0.2","Port":2}]})");
    // Only the choice of server is tested; the test does not wait for a connection to either
    // address.
    ASSERT_TRUE(online.ChooseServerAndConnect());
    EXPECT_EQ(online.SelectedServerInfo().Host, "127.0.0.1") << "every platform but iOS takes the Android list";
    auto ios = std::make_unique<RecordingOnlineNotices>();
    ios->calls = &calls;
    // Set before Install takes the recorder, since the pointer is empty after the move. The facade
    // must ask again on the next choice instead of keeping the earlier answer.
    ios->ios = true;
    OnlineNotices::Install(std::move(ios));
    ASSERT_TRUE(online.ChooseServerAndConnect());
    EXPECT_EQ(online.SelectedServerInfo().Host, "127.0.0.2");

    online.SetServerState(R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0","AosInfos":[]})");
    OnlineNotices::Install(nullptr);
    // The new recorder's ios is false by default, so the choice goes back to the Android list,
    // which is now empty.
    auto android = std::make_unique<RecordingOnlineNotices>();
    android->calls = &calls;
    OnlineNotices::Install(std::move(android));
    // The vector is shared by the recorders of this test, so entries from the earlier attempts
    // have to go before the exact comparison below.
    calls.clear();
    // With no server to choose, the call returns false and the player gets one message; its title
    // "Error" stands before the text, as SetMessage records it.
    EXPECT_FALSE(online.ChooseServerAndConnect());
    EXPECT_EQ(calls, std::vector<std::string>{"SetMessage:Error:서버와의 접속에 실패했습니다."});
}

} // namespace
