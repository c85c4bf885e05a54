// The full player snapshot through the facade, against a scripted peer that counts the routes it is asked for:
// what each applied snapshot replaces and sends after it, and what a failed one leaves alone.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "net/client/Message.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "online/OnlineManager.h"
#include "player/UserManager.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/support/PackagePeer.h"

using namespace std::chrono_literals;

namespace {

/// Answers every request by its name: the scripted answers of that name in turn, {"resultCode":1} once they ran
/// out; counts the names asked for.
class SnapshotPeer : public test_support::PackagePeer {
public:
    explicit SnapshotPeer(std::deque<std::string> snapshots) : SnapshotPeer(std::map<std::string, std::deque<std::string>>{
                                                                   {"getFullPlayerData", std::move(snapshots)}}) {}
    explicit SnapshotPeer(std::map<std::string, std::deque<std::string>> answers)
        : PackagePeer(R"({"code":200,"sys":{"heartbeat":30}})"), _answers(std::move(answers)) {
        Start();
    }
    ~SnapshotPeer() override { Stop(); }
    int Count(const std::string& route) {
        std::lock_guard lock(_mutex);
        return _counts[route];
    }

private:
    bool OnPackage(PackageType type, const std::vector<uint8_t>& body) override {
        if (type != PackageType::PKG_DATA || body.empty()) return true;
        const bool request = (body[0] >> 1) == static_cast<uint8_t>(MessageType::MSG_REQUEST);
        size_t offset = 1;
        uint32_t id = 0;
        if (request) {
            const auto read = MessageProtocol::readVarint(body, offset);
            if (!read) return false;
            id = *read;
        }
        if (offset >= body.size()) return false;
        const size_t n = body[offset++];
        const std::string route(body.begin() + offset, body.begin() + offset + n);
        const std::string name = route.substr(route.rfind('.') + 1);
        std::string answer = R"({"resultCode":1})";
        {
            std::lock_guard lock(_mutex);
            ++_counts[name];
            auto scripted = _answers.find(name);
            if (scripted != _answers.end() && !scripted->second.empty()) {
                answer = scripted->second.front();
                scripted->second.pop_front();
            }
        }
        if (!request) return true;
        std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
        MessageProtocol::writeVarint(message, id);
        message.insert(message.end(), answer.begin(), answer.end());
        Write(PackageType::PKG_DATA, message);
        return true;
    }

    std::map<std::string, std::deque<std::string>> _answers;
    std::mutex _mutex;
    std::map<std::string, int> _counts;
};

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
        NetManager::CreateInstance(NetManagerDef{.documentsFolder = folder, .keyFile = folder / "keys.json"});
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
    void Connect(int port) {
        UserManager::Instance();
        OnlineManager& online = OnlineManager::Instance();
        online.SetServerState(R"({"State":0,"Version":"1.0.0.3","MinVersion":"0.0.0.0","AosInfos":[{"Host":"127.0.0.1","Port":)" +
                              std::to_string(port) + "}]}");
        ASSERT_TRUE(online.ChooseServerAndConnect());
        ASSERT_TRUE(Step([&] { return !calls.empty(); }));
        calls.clear();
    }

    engine::testing::TestDriver driver;
    std::filesystem::path folder;
    std::vector<std::string> calls;
};

TEST_F(Snapshot, EachAppliedSnapshotReplacesEveryListAndSendsItsFollowUpsOnceAndAFailedOneChangesNothing) {
    const std::string first =
        R"({"resultCode":1,"player":{"_type":1,"pid":31,"level":4,"save_count":17},)"
        R"("itemList":[{"_type":13,"serial_code":1,"attr_idx":1,"bag_type":0,"amount":1},{"_type":13,"serial_code":2,"attr_idx":2,"bag_type":0,"amount":1}],)"
        R"("stageClearList":[{"attr_idx":2,"time_stamp":50},{"attr_idx":1,"time_stamp":10}]})";
    const std::string second = R"({"resultCode":1,"player":{"_type":1,"pid":31,"level":5,"save_count":18}})";
    const std::string failed = R"({"resultCode":0})";
    SnapshotPeer peer({first, second, failed});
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
    SnapshotPeer peer(std::map<std::string, std::deque<std::string>>{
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

} // namespace
