// Requests that the development server answers late or never: the time-out ends them once, a late reply is
// ignored also when the same pooled object is waiting again, and a dropped connection ends what was waiting;
// and a binary body, which travels as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "../net/DevServer.h"
#include "core/pool/InstancePoolManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/client/Crypt.h"
#include "net/requests/NetRequest.h"
#include "net/requests/NetRequestWatch.h"

namespace {

using namespace std::chrono_literals;

const std::filesystem::path kTimeOutKeyFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json";

/// The development server's late answer: {"resultCode": 1, "delayMs"} after the delay asked for.
class NetLater : public NetRequest<NetLater> {
public:
    static constexpr const char* Name = "later";
    static constexpr const char* RoutePrefix = "connector.devHandler.";

    int32_t resultCode = 0;
    int32_t delayMs = 0;

    void Send(int32_t in_delayMs, Callback callback) { SendBody(std::move(callback), {{"delayMs", in_delayMs}}); }
    template <class V>
    void Fields(V& v) {
        v.Int32("delayMs", delayMs);
    }
};

/// The development server's binary echo: the body's length and its bytes in hex.
class NetEchoBinary : public NetRequest<NetEchoBinary> {
public:
    static constexpr const char* Name = "echoBinary";
    static constexpr const char* RoutePrefix = "connector.devHandler.";

    int32_t resultCode = 0;
    int32_t length = 0;
    std::string hex;

    void Send(std::span<const uint8_t> bytes, Callback callback) { SendBytes(std::move(callback), bytes); }
    template <class V>
    void Fields(V& v) {
        v.Int32("length", length);
        v.Text("hex", hex);
    }
};

class LateReplies : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        std::filesystem::create_directories(documents);
        manager = engine::SceneObject::Create("NetManager")
                      ->AddComponent<NetManager>(NetManagerDef{.documentsFolder = documents, .keyFile = kTimeOutKeyFile});
        NetRequestWatch::CreateInstance(NetRequestWatchDef{.replyTimeOutSeconds = 0.5});
        std::vector<bool> entered;
        manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { entered.push_back(ok); });
        ASSERT_TRUE(Step([&] { return !entered.empty(); }, 0.02));
        ASSERT_EQ(entered, std::vector<bool>{true});
        manager->AddPacketDest(NetLater::Name, NetLater::RoutePrefix);
        manager->AddPacketDest(NetEchoBinary::Name, NetEchoBinary::RoutePrefix);
    }
    void TearDown() override {
        std::filesystem::remove_all(documents);
        Crypt::setKeys(1, 0, 0);
    }
    /// Frames of `dt` seconds of the application's clock, with real time passing for the sockets.
    template <class Pred>
    bool Step(Pred pred, double dt, std::chrono::milliseconds limit = 8000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(dt);
            std::this_thread::sleep_for(2ms);
        }
        return pred();
    }
    InstancePoolManager& Pool() { return InstancePoolManager::Instance(); }

    DevServer server{1};
    engine::testing::TestDriver driver;
    std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("net-late-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    NetManager* manager = nullptr;
};

TEST_F(LateReplies, ATimedOutRequestEndsOnceAndItsLateReplyNeverReachesTheNextSend) {
    NetLater* first = NetLater::Take();
    std::vector<std::string> firstErrors;
    first->Send(1500, [&](NetLater& r) { firstErrors.push_back(r.netError); });
    ASSERT_TRUE(Step([&] { return !firstErrors.empty(); }, 0.02, 1400ms)) << "the time-out comes before the reply";
    EXPECT_EQ(firstErrors, std::vector<std::string>{"time-out"});
    EXPECT_EQ(Pool().UsedCount<NetLater>(), 0u);

    // The same object, waiting again, while the first reply is still on its way; the application clock
    // hardly moves now, so only a reply can end this send.
    NetLater* second = NetLater::Take();
    ASSERT_EQ(second, first);
    std::vector<int32_t> secondDelays;
    second->Send(2500, [&](NetLater& r) { secondDelays.push_back(r.resultCode == 1 ? r.delayMs : -1); });
    ASSERT_TRUE(Step([&] { return !secondDelays.empty(); }, 0.00005));
    EXPECT_EQ(secondDelays, std::vector<int32_t>{2500}) << "the first reply (1500) was ignored";
    EXPECT_EQ(firstErrors.size(), 1u);
    EXPECT_EQ(Pool().UsedCount<NetLater>(), 0u);
    EXPECT_EQ(NetRequestWatch::Instance().WaitingCount(), 0u);
}

TEST_F(LateReplies, ADroppedConnectionEndsEveryWaitingRequest) {
    std::vector<std::string> errors;
    for (int i = 0; i < 3; ++i) NetLater::Take()->Send(5000, [&](NetLater& r) { errors.push_back(r.netError); });
    driver.Frames(3, 0.001);
    manager->Disconnect();
    ASSERT_TRUE(Step([&] { return errors.size() == 3; }, 0.001));
    for (const std::string& e : errors) EXPECT_FALSE(e.empty());
    EXPECT_EQ(Pool().UsedCount<NetLater>(), 0u);
    EXPECT_EQ(Pool().FreeCount<NetLater>(), 3u);
}

TEST_F(LateReplies, ABinaryBodyTravelsAsItIsAndItsJsonReplyIsRead) {
    const std::vector<uint8_t> body = {0x00, 0x64, 0xFF, 0x7F, 0x01};
    std::string hex;
    int32_t length = -1;
    NetEchoBinary::Take()->Send(body, [&](NetEchoBinary& r) {
        hex = r.hex;
        length = r.length;
    });
    ASSERT_TRUE(Step([&] { return length >= 0; }, 0.001));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(hex, "0064ff7f01");
    EXPECT_EQ(Pool().UsedCount<NetEchoBinary>(), 0u);
}

} // namespace
