// The login chain's replies through the facade, against a scripted peer that counts the routes it is asked for:
// an "enter" that names no account leaves the stored one alone, what each applied snapshot replaces and sends
// after it, what a failed one leaves alone, and every place the chain stops shown on the title once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/save/ES3Util.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/online/ScriptedPeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawPeer.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "net/requests/NetRequestWatch.h"
#include "player/battlepass/BattlePassManager.h"
#include "tests/support/Managers.h"

using namespace std::chrono_literals;

namespace {

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("online-snapshot-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetBase(folder / "data");
        std::ofstream(folder / "keys.json") << R"({"streamCipher":{"multiplier":1,"addend":0,"initialKey":0,"enabled":false},)"
                                               R"("loginToken":{"aesKey":"0123456789abcdef0123456789abcdef","aesIv":"0123456789abcdef"}})";
        NetManager::CreateInstance(NetManagerDef{
            .documentsFolder = folder, .keyFile = folder / "keys.json", .handshakeTimeoutMSec = handshakeTimeoutMSec});
        // The table registry has no source here: a snapshot's lookups find no rows.
        test_support::MakeManagers<TableManager, CoroutineManager, TimeManager, NetRequestWatch, BattlePassManager>();
        auto notices = std::make_unique<RecordingOnlineNotices>();
        notices->calls = &calls;
        notices->titleScene = true;
        OnlineNotices::Install(std::move(notices));
    }
    void TearDown() override {
        NetManager::Instance().RemoveNetClient();
        std::filesystem::remove_all(folder);
        Crypt::SetPassThrough();
    }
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
    /// Starts the connect to the peer; a device with a stored account sends "enter" once connected.
    void StartConnect(int port) {
        test_support::MakeManagers<UserManager, OnlineManager>();
        OnlineManager& online = OnlineManager::Instance();
        online.SetServerState(R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0","AosInfos":[{"Host":"127.0.0.1","Port":)" +
                              std::to_string(port) + "}]}");
        ASSERT_TRUE(online.ChooseServerAndConnect());
    }
    /// Connects a device without an account and waits for the login panel.
    void Connect(int port) {
        StartConnect(port);
        ASSERT_TRUE(Step([&] { return !calls.empty(); }));
        calls.clear();
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::vector<std::string> calls;
    /// How long a connected server may keep the handshake unanswered.
    int handshakeTimeoutMSec = 10000;
};

const std::string kLoginFailed = std::string("TitleLoginFailed:") + OnlineManager::LoginFailedMessage;
const std::string kConnectFailed = "TitleLoginFailed:" + std::string(OnlineManager::ConnectFailedMessage);

TEST_F(Snapshot, EachAppliedSnapshotReplacesEveryListAndSendsItsFollowUpsOnceAndAFailedOneChangesNothing) {
    const std::string first =
        R"({"resultCode":1,"player":{"_type":1,"pid":31,"level":4,"save_count":17},)"
        R"("itemList":[{"_type":13,"serial_code":1,"attr_idx":1,"bag_type":0,"amount":1},{"_type":13,"serial_code":2,"attr_idx":2,"bag_type":0,"amount":1}],)"
        R"("stageClearList":[{"attr_idx":2,"time_stamp":50},{"attr_idx":1,"time_stamp":10}]})";
    const std::string second = R"({"resultCode":1,"player":{"_type":1,"pid":31,"level":5,"save_count":18}})";
    const std::string failed = R"({"resultCode":0})";
    ScriptedPeer peer({first, second, failed});
    Connect(peer.Port());
    OnlineManager& online = OnlineManager::Instance();
    UserManager& store = UserManager::Instance();

    online.SendGetFullPlayerData();
    ASSERT_TRUE(Step([&] { return online.IsLogin(); }));
    EXPECT_EQ(store.PlayerData->level, 4);
    EXPECT_EQ(store.LastRecordCount(), 17);
    EXPECT_EQ(store.ItemDatas.size(), 2u);
    ASSERT_EQ(store.StageClearDatas.size(), 2u);
    EXPECT_EQ(store.StageClearDatas[0]->attr_idx, 1) << "stored by time stamp";
    ASSERT_TRUE(Step([&] { return peer.Count("getFreeGachaCount") == 1 && peer.Count("listPlatformBindType") == 1; }));
    EXPECT_EQ(calls, std::vector<std::string>{"TitleComplete"});

    // The refresh: the lists stay while the reply is outstanding, then the new snapshot replaces every one.
    online.OnDataRefresh();
    EXPECT_EQ(store.ItemDatas.size(), 2u);
    ASSERT_TRUE(Step([&] { return store.PlayerData->level == 5; }));
    EXPECT_TRUE(store.ItemDatas.empty()) << "an absent list ends up empty";
    EXPECT_TRUE(store.StageClearDatas.empty());
    EXPECT_EQ(store.LastRecordCount(), 18);
    ASSERT_TRUE(Step([&] { return peer.Count("getFreeGachaCount") == 2 && peer.Count("listPlatformBindType") == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"TitleComplete", "TitleComplete", "RefreshLobbyHeader"}));

    // A refused snapshot leaves the store as it was and sends nothing after it; the top bar is still refreshed.
    online.OnDataRefresh();
    ASSERT_TRUE(Step([&] { return peer.Count("getFullPlayerData") == 3 && calls.size() == 4; }));
    driver.Frames(10, 0.02);
    EXPECT_EQ(store.PlayerData->level, 5);
    EXPECT_EQ(store.LastRecordCount(), 18);
    EXPECT_EQ(peer.Count("getFreeGachaCount"), 2);
    EXPECT_EQ(calls.back(), "RefreshLobbyHeader");
}

TEST_F(Snapshot, ANewAccountListsNoPlayerCreatesOneAndLoadsItByItsPidAndAFailedCreateLoadsNothing) {
    ScriptedPeer peer(std::map<std::string, std::deque<std::string>>{
        {"enter", {R"({"resultCode":1,"uid":5,"pw":"secret","lastPid":0,"serverDate":"2024-03-01T00:00:00.000Z"})"}},
        {"listMyPlayers", {R"({"resultCode":1,"playerList":[]})"}},
        {"createPlayer", {R"({"resultCode":3})", R"({"resultCode":1,"player":{"_type":1,"pid":77}})"}},
        {"getFullPlayerData", {R"({"resultCode":1,"player":{"_type":1,"pid":77}})"}},
    });
    Connect(peer.Port());
    OnlineManager& online = OnlineManager::Instance();
    auto& notices = static_cast<RecordingOnlineNotices&>(OnlineNotices::Get());
    notices.titleScene = false;
    online.SendEnter();
    ASSERT_TRUE(Step([&] { return !calls.empty(); })) << "no creation popup";
    EXPECT_EQ(calls, std::vector<std::string>{"OpenCreateCharacterPopup"});
    EXPECT_EQ(UserManager::Instance().Uid, 5);
    EXPECT_EQ(peer.Count("listMyPlayers"), 1) << "last player id 0: the account's players are listed";
    EXPECT_EQ(peer.Count("loadPlayer"), 0);
    ASSERT_TRUE(notices.lastCreate);

    // The server refuses the first creation: nothing is loaded.
    notices.lastCreate(JOB_TYPE::FIGHTER, GENDER_TYPE::MALE);
    ASSERT_TRUE(Step([&] { return peer.Count("createPlayer") == 1; }));
    driver.Frames(10, 0.02);
    EXPECT_EQ(peer.Count("loadPlayer"), 0);
    // The second is taken: the new player is loaded by the pid of its record, then snapshotted.
    notices.lastCreate(JOB_TYPE::FIGHTER, GENDER_TYPE::MALE);
    ASSERT_TRUE(Step([&] { return online.IsLogin(); }));
    EXPECT_EQ(peer.Count("loadPlayer"), 1);
    EXPECT_EQ(UserManager::Instance().Pid, 77);
}

// An "enter" that says OK but names no usable account is refused like a failed one: the stored account (id and
// password) stays, nothing else is asked, and the log says why; a reply with an account goes on to the player.
struct EnterCase {
    const char* name;
    const char* reply;
    bool accepted;
};

class EnterReply : public Snapshot, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterReply, NeverReplacesTheStoredAccountWithAnEmptyOrZeroOne) {
    UserManager::SaveUid(41);
    UserManager::SaveUdid(7);
    UserManager::SavePw("kept-secret");
    ES3Util::SaveConfig<int64_t>("last_pid", 0);
    ScriptedPeer peer(std::map<std::string, std::deque<std::string>>{{"enter", {GetParam().reply}}});
    LogCapture log;
    StartConnect(peer.Port());
    ASSERT_TRUE(Step([&] { return peer.Count("enter") == 1; }));
    if (GetParam().accepted) {
        ASSERT_TRUE(Step([&] { return !calls.empty(); }));
        EXPECT_EQ(calls, std::vector<std::string>{"TitleLoadPlayer"});
        EXPECT_EQ(UserManager::GetSavedUid(), 52);
        EXPECT_EQ(UserManager::GetSavedPw(), "new-secret");
        return;
    }
    ASSERT_TRUE(Step([&] { return log.Contains("enter"); })) << "the refusal is logged";
    driver.Frames(10, 0.02);
    EXPECT_EQ(calls, std::vector<std::string>{kLoginFailed}) << "the chain stops at the refused reply and says so";
    EXPECT_EQ(UserManager::GetSavedUid(), 41);
    EXPECT_EQ(UserManager::GetSavedPw(), "kept-secret");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EnterReply,
    ::testing::Values(EnterCase{"NoUid", R"({"resultCode":1,"pw":"new-secret"})", false},
                      EnterCase{"UidZero", R"({"resultCode":1,"uid":0,"pw":"new-secret"})", false},
                      EnterCase{"UidNegative", R"({"resultCode":1,"uid":-52,"pw":"new-secret"})", false},
                      EnterCase{"UidAWord", R"({"resultCode":1,"uid":"abc","pw":"new-secret"})", false},
                      EnterCase{"NoPassword", R"({"resultCode":1,"uid":52})", false},
                      EnterCase{"EmptyPassword", R"({"resultCode":1,"uid":52,"pw":""})", false},
                      EnterCase{"UidAsDecimalText", R"({"resultCode":1,"uid":"52","pw":"new-secret"})", true},
                      EnterCase{"Account", R"({"resultCode":1,"uid":52,"pw":"new-secret"})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step of the login that is refused or comes back unreadable stops the chain there and has the title show
// the login failure, once; nothing after the step is asked for.
struct StopCase {
    const char* name;
    std::map<std::string, std::deque<std::string>> answers;
    std::vector<std::string> calls;
    /// How often each route of the chain was asked for: the failed step once, nothing after it.
    std::map<std::string, int> asked;
};

class LoginStop : public Snapshot, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LoginStop, StopsTheChainAtTheStepAndShowsTheTitleTheLoginFailureOnce) {
    const StopCase& c = GetParam();
    UserManager::SaveUid(41);
    UserManager::SaveUdid(7);
    UserManager::SavePw("kept-secret");
    ES3Util::SaveConfig<int64_t>("last_pid", 0);
    ScriptedPeer peer(c.answers);
    auto& notices = static_cast<RecordingOnlineNotices&>(OnlineNotices::Get());
    StartConnect(peer.Port());
    // The title's part of the chain, as the title does it: load the player once entered, create the character
    // the popup offers.
    size_t seen = 0;
    ASSERT_TRUE(Step([&] {
        for (; seen < calls.size(); ++seen) {
            if (calls[seen] == "TitleLoadPlayer") OnlineManager::Instance().LoadPlayer();
            if (calls[seen] == "OpenCreateCharacterPopup") notices.lastCreate(JOB_TYPE::FIGHTER, GENDER_TYPE::MALE);
        }
        return !calls.empty() && calls.back().rfind("TitleLoginFailed:", 0) == 0;
    })) << "no failure shown";
    driver.Frames(10, 0.02);
    EXPECT_EQ(calls, c.calls);
    for (const auto& [route, count] : c.asked) EXPECT_EQ(peer.Count(route), count) << route;
    EXPECT_FALSE(OnlineManager::Instance().IsLogin());
}

const char* const kEnterOk = R"({"resultCode":1,"uid":41,"pw":"kept-secret","lastPid":0})";
const char* const kEnterOkWithPlayer = R"({"resultCode":1,"uid":41,"pw":"kept-secret","lastPid":9})";
const char* const kRefused = R"({"resultCode":0})";

INSTANTIATE_TEST_SUITE_P(
    Steps, LoginStop,
    ::testing::Values(
        StopCase{"EnterRefused", {{"enter", {R"({"resultCode":3})"}}}, {kLoginFailed}, {{"enter", 1}, {"listMyPlayers", 0}}},
        StopCase{"EnterUnreadable", {{"enter", {"[1,2]"}}}, {kLoginFailed}, {{"enter", 1}, {"listMyPlayers", 0}}},
        StopCase{"EnterWithoutAccount", {{"enter", {R"({"resultCode":1})"}}}, {kLoginFailed},
                 {{"enter", 1}, {"listMyPlayers", 0}}},
        StopCase{"PlayerListRefused", {{"enter", {kEnterOk}}, {"listMyPlayers", {kRefused}}},
                 {"TitleLoadPlayer", kLoginFailed}, {{"listMyPlayers", 1}, {"createPlayer", 0}, {"loadPlayer", 0}}},
        StopCase{"CreationRefused",
                 {{"enter", {kEnterOk}}, {"listMyPlayers", {R"({"resultCode":1,"playerList":[]})"}},
                  {"createPlayer", {R"({"resultCode":7})"}}},
                 {"TitleLoadPlayer", "OpenCreateCharacterPopup", kLoginFailed}, {{"createPlayer", 1}, {"loadPlayer", 0}}},
        StopCase{"LoadRefused", {{"enter", {kEnterOkWithPlayer}}, {"loadPlayer", {kRefused}}},
                 {"TitleLoadPlayer", kLoginFailed}, {{"loadPlayer", 1}, {"getFullPlayerData", 0}}},
        StopCase{"SnapshotRefused", {{"enter", {kEnterOkWithPlayer}}, {"getFullPlayerData", {kRefused}}},
                 {"TitleLoadPlayer", kLoginFailed}, {{"getFullPlayerData", 1}, {"getFreeGachaCount", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Snapshot, AStopOutsideTheTitleIsOnlyLogged) {
    UserManager::SaveUid(41);
    UserManager::SaveUdid(7);
    UserManager::SavePw("kept-secret");
    auto& notices = static_cast<RecordingOnlineNotices&>(OnlineNotices::Get());
    notices.titleScene = false;
    ScriptedPeer peer(std::map<std::string, std::deque<std::string>>{{"enter", {R"({"resultCode":3})"}}});
    LogCapture log;
    StartConnect(peer.Port());
    ASSERT_TRUE(Step([&] { return log.Contains("enter refused"); }));
    driver.Frames(10, 0.02);
    EXPECT_TRUE(calls.empty()) << "the world's reconnect sequence owns retries there";
}

// A connect that fails, however it fails, stops before "enter" with the connection failure on the title.
class ConnectStop : public Snapshot {
protected:
    ConnectStop() { handshakeTimeoutMSec = 300; }
};

TEST_F(ConnectStop, ANoServerASilentOneAndAHalfHandshakeEachShowTheConnectionFailure) {
    UserManager::SaveUid(41);
    UserManager::SaveUdid(7);
    UserManager::SavePw("kept-secret");
    int closedPort = 0;
    {
        test_support::RawPeer gone(test_support::PeerMode::SILENT);
        closedPort = gone.Port();
    }
    struct Server {
        const char* name;
        std::unique_ptr<test_support::RawPeer> peer;
    };
    Server servers[] = {{"no server", nullptr},
                        {"silent", std::make_unique<test_support::RawPeer>(test_support::PeerMode::SILENT)},
                        {"half handshake", std::make_unique<test_support::RawPeer>(test_support::PeerMode::HALF_HANDSHAKE)}};
    for (Server& server : servers) {
        SCOPED_TRACE(server.name);
        calls.clear();
        StartConnect(server.peer ? server.peer->Port() : closedPort);
        ASSERT_TRUE(Step([&] { return !calls.empty(); }, 4000ms)) << "no failure shown";
        driver.Frames(10, 0.02);
        EXPECT_EQ(calls, std::vector<std::string>{kConnectFailed});
    }
}

} // namespace
