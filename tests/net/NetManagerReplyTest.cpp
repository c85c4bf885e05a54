// The connection manager's hand-over of replies and pushes whose bodies a real server never sends: a peer on a
// loopback socket answers with texts that are no JSON, null, empty or no object, and the callers still hear back;
// every reply that has arrived is handed over at the next step.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/enums/ResultCode.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "net/client/Crypt.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "tests/support/NetValues.h"
#include "tests/support/PackagePeer.h"

namespace {

using namespace std::chrono_literals;

/// What the peer sends for one request: pushes on "jsonPush" first, then the response body.
struct Answer {
    // Written in list order ahead of the response on the same connection, so they have arrived by
    // the time the response does.
    std::vector<std::string> pushes;
    // Sent byte for byte with no check, which is what lets a case answer with broken JSON or with
    // nothing.
    std::string body;
};

/// A game-server peer reduced to what these cases need: the handshake (no cipher, no heartbeat) and one scripted
/// answer per request, on a loopback port of its own.
class LoopbackPeer : public test_support::PackagePeer {
public:
    explicit LoopbackPeer(std::deque<Answer> answers)
        : PackagePeer(R"({"code":200,"sys":{"heartbeat":0}})"), _answers(std::move(answers)) {
        // Started in the constructor's body, once `_answers` is filled, because OnPackage reads it
        // as soon as requests come in.
        Start();
    }
    // Stops here and not only in the base class, so no package reaches OnPackage after `_answers`
    // is gone.
    ~LoopbackPeer() override { Stop(); }

private:
    bool OnPackage(PackageType type, const std::vector<uint8_t>& body) override {
        // Packages other than data, empty ones and requests beyond the script get no answer.
        if (type != PackageType::PKG_DATA || body.empty() || _answers.empty()) return true;
        // Skips the flag byte; the request's id follows it as a varint. The rest of the request,
        // its route and body, is not looked at.
        size_t offset = 1;
        const auto id = MessageProtocol::readVarint(body, offset);
        if (!id) return false;
        const Answer answer = _answers.front();
        _answers.pop_front();
        for (const std::string& push : answer.pushes) {
            // A push has no id: a flag byte with the message type shifted left by one, then the
            // route's length and the route. The 8 is the length of "jsonPush" and has to change
            // with it.
            std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_PUSH) << 1), 8};
            const std::string route = "jsonPush";
            message.insert(message.end(), route.begin(), route.end());
            message.insert(message.end(), push.begin(), push.end());
            Write(PackageType::PKG_DATA, message);
        }
        std::vector<uint8_t> message{static_cast<uint8_t>(static_cast<uint8_t>(MessageType::MSG_RESPONSE) << 1)};
        // The request's own id goes back, which lets the client match the response to its caller.
        // A response names no route, so the body follows at once.
        MessageProtocol::writeVarint(message, *id);
        message.insert(message.end(), answer.body.begin(), answer.body.end());
        Write(PackageType::PKG_DATA, message);
        return true;
    }

    std::deque<Answer> _answers;
};

// Gives each test a manager with its own folder and key file, already made in SetUp; the test
// starts its peer and then calls Connect with the peer's port.
class ManagerReplies : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_folder);
        // The cipher off on purpose, so the peer reads and writes plain messages.
        std::ofstream(_folder / "keys.json") << R"({"streamCipher":{"multiplier":1,"addend":0,"initialKey":0,"enabled":false},)"
                                                R"("loginToken":{"aesKey":"0123456789abcdef0123456789abcdef","aesIv":"0123456789abcdef"}})";
        manager = engine::SceneObject::Create("NetManager")
                      ->AddComponent<NetManager>(NetManagerDef{.documentsFolder = _folder, .keyFile = _folder / "keys.json"});
    }
    void TearDown() override {
        // Before the folder goes and before Crypt is reset, so no live client is left using
        // either.
        manager->RemoveNetClient();
        std::filesystem::remove_all(_folder);
        Crypt::SetPassThrough();
    }
    // Tries the condition, then runs one frame and sleeps briefly so that the peer and the receive
    // thread can work; the last try after the limit catches a change made by the final frame.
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
    // Returns only after the callback has reported exactly one success. It is void because the
    // ASSERT macros return without a value.
    void Connect(int port) {
        std::vector<bool> entered;
        manager->ConnectToServer("127.0.0.1", port, [&](bool ok) { entered.push_back(ok); });
        ASSERT_TRUE(Step([&] { return !entered.empty(); }));
        ASSERT_EQ(entered, std::vector<bool>{true});
    }

    engine::testing::TestDriver driver;
    NetManager* manager = nullptr;

private:
    std::filesystem::path _folder = std::filesystem::temp_directory_path() /
                                    ("net-replies-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

struct BodyCase {
    const char* body;
    int64_t resultCode;
    const char* netError;  // "" for the server's own reply
};

TEST_F(ManagerReplies, EveryRequestIsAnsweredOnceWhateverItsReplyHolds) {
    // Widened to 64 bits to match what GetInt64 yields for each reply below.
    constexpr int64_t kFail = static_cast<int32_t>(RESULT_CODE::ERR_FAIL);
    // The rows cover a good object, cut-off JSON, a string that is not valid UTF-8, values that
    // are no object, and three forms of nothing. An empty object counts as an empty reply and not
    // as a malformed one.
    const BodyCase cases[] = {
        {R"({"resultCode":1,"mails":[]})", 1, ""},
        {R"({"resultCode":1,"mails":[)", kFail, "malformed reply"},
        {"\"\xC0\xAF\"", kFail, "malformed reply"},
        {"[1,2]", kFail, "malformed reply"},
        {"7", kFail, "malformed reply"},
        {"", kFail, "empty reply"},
        {"null", kFail, "empty reply"},
        {"{}", kFail, "empty reply"},
        {R"({"resultCode":52,"resultCode":1})", 1, ""},
    };
    std::deque<Answer> answers;
    for (const BodyCase& c : cases) answers.push_back({{}, c.body});
    LoopbackPeer peer(answers);
    ASSERT_NE(peer.Port(), 0);
    Connect(peer.Port());
    std::vector<NetReply> replies;
    // One request at a time: the next goes out after the previous was answered, so replies[i]
    // belongs to cases[i].
    for (size_t i = 0; i < std::size(cases); ++i) {
        manager->Send("listMail", NetJson::object(), [&](const NetReply& r) { replies.push_back(r); });
        ASSERT_TRUE(Step([&] { return replies.size() == i + 1; })) << "request " << i << " was never answered";
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(replies[i]["resultCode"].GetInt64(), cases[i].resultCode) << cases[i].body;
        // The server's own replies carry no "netError", which reads here as "".
        EXPECT_EQ(replies[i]["netError"].GetString().value_or(""), cases[i].netError) << cases[i].body;
    }
    // Index 8 is the table's last row, where 52 is followed by 1 under the same key; a row added
    // before it shifts this index.
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(replies[8].Root(), "resultCode")), 1) << "a repeated key reads its last value";
    EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::ConnectedToConnector) << "bad bodies do not close";
}

TEST_F(ManagerReplies, UnreadablePushesAreDroppedAndTheRestReachTheMainThreadIntact) {
    // Five pushes: cut-off JSON, a good "chat", an array, an object without "PKT" and a good
    // "playerMove". Two are left to count.
    LoopbackPeer peer({Answer{{"{\"PKT\":\"chat\",", R"({"PKT":"chat","line":"안녕","n":1})", "[]", R"({"n":2})",
                               R"({"PKT":"playerMove","pid":42})"},
                              R"({"resultCode":1})"}});
    ASSERT_NE(peer.Port(), 0);
    Connect(peer.Port());
    bool answered = false;
    manager->Send("listMail", NetJson::object(), [&](const NetReply&) { answered = true; });
    // Once the response is in, all five pushes ahead of it have been dealt with, so the count
    // below is final.
    ASSERT_TRUE(Step([&] { return answered; }));
    ASSERT_EQ(manager->GetPacketCount(), 2u) << "no JSON, no object and no \"PKT\": dropped";
    std::vector<NET_PACKET> pushes;
    while (auto push = manager->GetPacket()) pushes.push_back(std::move(*push));
    // The documents moved from the receive thread read whole on the main thread, after the reader went on.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].Name, "chat");
    EXPECT_EQ(pushes[0].Received["line"].GetString(), "안녕");
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt32Value(pushes[0].Received.Root(), "n")), 1);
    EXPECT_EQ(pushes[1].Name, "playerMove");
    EXPECT_EQ(test_support::ReadValue(NetManager::GetInt64Value(pushes[1].Received.Root(), "pid")), 42);
}

TEST_F(ManagerReplies, EveryArrivedReplyReachesItsCallerInOneStepAndARefusalMadeMeanwhileWaitsForTheNext) {
    LoopbackPeer peer({Answer{{}, R"({"resultCode":1,"n":1})"}, Answer{{}, R"({"resultCode":1,"n":2})"},
                       Answer{{}, R"({"resultCode":1,"n":3})"}});
    ASSERT_NE(peer.Port(), 0);
    Connect(peer.Port());
    std::vector<int64_t> order;
    for (int i = 0; i < 3; ++i)
        manager->Send("listMail", NetJson::object(), [&](const NetReply& r) {
            // A reply without "n" would show up as 0 and spoil the expected order.
            order.push_back(r["n"].GetInt64().value_or(0));
            // A caller that asks again at once: its refusal is queued now, and must not hold this step.
            if (order.size() == 3) manager->Send("noSuchRoute", NetJson::object(), [&](const NetReply&) { order.push_back(-1); });
        });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (manager->PendingResponseCount() < 3 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(manager->PendingResponseCount(), 3u) << "the replies did not all arrive";
    driver.Frame(0.02);
    EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 3})) << "one step, arrival order";
    // The one left is the refusal for "noSuchRoute", queued by the third callback during the frame
    // just run. Taking it up in that frame would let a caller that keeps asking hold the step.
    EXPECT_EQ(manager->PendingResponseCount(), 1u);
    driver.Frame(0.02);
    EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 3, -1}));
}

} // namespace
