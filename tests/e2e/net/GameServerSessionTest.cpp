// The client against the development game server on loopback: handshake, cipher, requests, pushes, kick,
// heartbeat, a killed server, and the connection manager's hand-over to the main thread.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "data/enums/ResultCode.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "net/NetKeySettings.h"
#include "net/NetManager.h"
#include "net/NetNotices.h"
#include "net/NetPacket.h"
#include "net/client/Crypt.h"
#include "records/json/NetReply.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PomeloClient.h"
#include "net/client/Protocol.h"
#include "tests/support/NetValues.h"

namespace {

using namespace std::chrono_literals;

// Parses a reply value's text back into a NetJson, so a test can compare it with the body it sent
// by a plain ==.
NetJson Json(NetValue value) { return NetJson::parse(value.Text()); }

// ClientSession loads and applies these keys itself; ManagerSession hands the path to the
// connection manager.
const std::filesystem::path kGameServerKeyFile = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/keys/development.json";

/// Collects what arrives on socket threads and lets the test wait for it.
struct Inbox {
    // Held while Add changes a field and while WaitFor runs its predicate. It is not recursive, so
    // a predicate or an Add function that calls back into the inbox would deadlock.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<NetReply> replies;
    std::vector<NetReply> pushes;
    std::vector<std::vector<uint8_t>> binary;
    // Kept in order of arrival. Tests look at back(), because other states may have been recorded
    // before the one they wait for.
    std::vector<NetWorkState> states;
    bool handshaken = false;

    // Checks the predicate before it sleeps, so something that has already arrived returns at
    // once. When the limit passes, the result is whatever the predicate says at that moment.
    template <class Pred>
    bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return pred(*this); });
    }
    // Runs f under the lock and before returning, which is why the handlers below may capture
    // their arguments by reference in the inner lambda. Each change wakes the waiter to test its
    // predicate again.
    template <class F>
    void Add(F f) {
        std::lock_guard lock(mutex);
        f(*this);
        changed.notify_all();
    }
};

// Drives PomeloClient directly, without the connection manager or frames: callbacks fill the inbox
// and the test thread blocks in WaitFor. Each test gets its own server and client.
class ClientSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        const auto keys = NetKeySettings::Load(kGameServerKeyFile);
        ASSERT_TRUE(keys.Ok()) << keys.Error();
        // The cipher is set through static Crypt calls, so it belongs to the process and not to
        // this client. TearDown switches it back to pass-through for the tests that follow.
        keys->Apply();
        client = PomeloClient::Create();
        // Socket threads may still report after the test ends: they hold the inbox, not the fixture.
        client->AddNetWorkStateChangedHandler([in = inbox](NetWorkState s) { in->Add([s](Inbox& i) { i.states.push_back(s); }); });
        // A strong pointer captured in a callback that the client stores would let the client keep
        // itself alive. If the client is already gone, lock() gives null and connect is skipped.
        std::weak_ptr<PomeloClient> weak = client;
        client->initClient("localhost", server.ConnectorPort(), [weak, in = inbox] {
            if (auto c = weak.lock()) c->connect([in](const NetJson&) { in->Add([](Inbox& i) { i.handshaken = true; }); });
        });
        // No wait here: initClient is expected to have connected by the time it returns. The
        // handshake reply comes later and is waited for.
        ASSERT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
        ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return i.handshaken; })) << "no handshake reply";
        // Registering after the handshake misses nothing, because the pushes these tests look at
        // are triggered by requests sent later.
        client->on("jsonPush", [in = inbox](const NetReply& d) { in->Add([&](Inbox& i) { i.pushes.push_back(d); }); });
        client->on("command", [in = inbox](const std::string&, std::span<const uint8_t> b) {
            // The span does not own its bytes, so they are copied into the inbox.
            in->Add([&](Inbox& i) { i.binary.emplace_back(b.begin(), b.end()); });
        });
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, when the client may not have been
        // created yet.
        if (client) client->disconnect();
        Crypt::SetPassThrough();
    }
    // Sends a JSON request whose reply ends up in the inbox, and returns the request id the client
    // assigned.
    uint32_t Request(const std::string& route, const NetJson& body) {
        return client->request(route, body, [in = inbox](NetReply&& d, uint32_t) {
            in->Add([&](Inbox& i) { i.replies.push_back(std::move(d)); });
        });
    }

    // Announces a heartbeat interval of one second; the time limits in the heartbeat tests are
    // worked out from it. Declared first, the server is destroyed last, after the fixture's
    // reference to the client is gone.
    DevServer server{1};
    std::shared_ptr<PomeloClient> client;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
};

TEST_F(ClientSession, HandshakeGivesTheRouteDictionaryAndAHeartbeat) {
    MessageProtocol* codec = client->protocol()->messageProtocol();
    ASSERT_NE(codec, nullptr);
    EXPECT_TRUE(codec->dict().count("connector.devHandler.echo")) << "routes travel as dictionary codes";
    EXPECT_EQ(client->protocol()->state(), ProtocolState::working);
}

TEST_F(ClientSession, EncipheredRequestWithHangulIsAnsweredInKind) {
    ASSERT_TRUE(Crypt::enabled());
    const NetJson body = {{"name", "무명의용사"}, {"n", 7}};
    // The fixture itself sends no request, so this is the client's first and its id is 1.
    ASSERT_EQ(Request("connector.devHandler.echo", body), 1u);
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.replies.empty(); }));
    EXPECT_EQ(inbox->replies[0]["resultCode"].GetInt64(), 1);
    EXPECT_EQ(Json(inbox->replies[0]["echo"]), body);
}

TEST_F(ClientSession, JsonAndBinaryPushesArriveAfterTheReply) {
    Request("connector.devHandler.pushMe", NetJson{{"pkt", "chat"}, {"count", 3}, {"binary", "기록"}});
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return i.pushes.size() == 3 && i.binary.size() == 1; }));
    // The wait asks only for the pushes, so the reply must already be in the inbox when the last
    // of them has come.
    EXPECT_EQ(inbox->replies.size(), 1u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(inbox->pushes[n]["PKT"].GetString(), "chat");
        EXPECT_EQ(inbox->pushes[n]["index"].GetInt64(), n);
    }
    const std::string payload(inbox->binary[0].begin(), inbox->binary[0].end());
    EXPECT_EQ(payload, "기록");
}

TEST_F(ClientSession, NotifyReachesTheServer) {
    // A notify has no reply callback, so the push the server sends back is the evidence that it
    // arrived.
    client->notify("connector.devHandler.notifyMe", NetJson{{"v", "알림"}});
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.pushes.empty(); }));
    EXPECT_EQ(inbox->pushes[0]["PKT"].GetString(), "notified");
    EXPECT_EQ(inbox->pushes[0]["got"]["v"].GetString(), "알림");
}

TEST_F(ClientSession, BinaryRequestIsAnsweredWithJson) {
    // Contains a zero byte and two bytes that never occur in UTF-8, so handling the payload as
    // text would show. The four bytes come back as the eight hex digits 0001feff.
    const std::vector<uint8_t> payload{0x00, 0x01, 0xFE, 0xFF};
    const uint32_t id = client->request("connector.devHandler.echoBinary", std::span<const uint8_t>(payload),
                                        [in = inbox](NetReply&& d, uint32_t) {
                                            in->Add([&](Inbox& i) { i.replies.push_back(std::move(d)); });
                                        });
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.replies.empty(); }));
    EXPECT_EQ(inbox->replies[0]["length"].GetInt64(), 4);
    EXPECT_EQ(inbox->replies[0]["hex"].GetString(), "0001feff");
}

TEST_F(ClientSession, KickDisconnects) {
    client->notify("connector.devHandler.kickMe", NetJson::object());
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.states.empty() && i.states.back() == NetWorkState::DISCONNECTED; }));
    EXPECT_EQ(client->protocol()->state(), ProtocolState::closed);
}

TEST_F(ClientSession, HeartbeatKeepsAnIdleConnectionOpen) {
    std::this_thread::sleep_for(3500ms);  // over three server heartbeat intervals of silence otherwise
    EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
    // The recorded state alone could be out of date; an answered echo shows that the connection
    // still carries traffic.
    Request("connector.devHandler.echo", NetJson{{"still", "here"}});
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.replies.empty(); }));
}

TEST_F(ClientSession, KilledServerIsNoticedWithinTwoHeartbeatIntervals) {
    const auto killedAt = std::chrono::steady_clock::now();
    // SIGKILL ends the process and the system closes its sockets, so the client can see the
    // connection end without waiting for a heartbeat to time out.
    ASSERT_TRUE(server.Signal("connector-server-1", SIGKILL));
    ASSERT_TRUE(inbox->WaitFor([](Inbox& i) { return !i.states.empty() && i.states.back() == NetWorkState::DISCONNECTED; }, 2000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - killedAt, 2000ms);
}

TEST_F(ClientSession, FrozenServerIsDroppedByTheHeartbeatTimeOut) {
    // A stopped process keeps its sockets open, so nothing closes and only the missing heartbeats
    // can reveal it.
    ASSERT_TRUE(server.Signal("connector-server-1", SIGSTOP));
    const auto frozenAt = std::chrono::steady_clock::now();
    const bool dropped =
        inbox->WaitFor([](Inbox& i) { return !i.states.empty() && i.states.back() == NetWorkState::DISCONNECTED; }, 4000ms);
    // Continued before the ASSERT, which would leave the test on failure with the process still
    // stopped when the server is shut down.
    server.Signal("connector-server-1", SIGCONT);
    ASSERT_TRUE(dropped) << "more than twice the interval of silence must drop the connection";
    const auto after = std::chrono::steady_clock::now() - frozenAt;
    // At a one second interval, two silent intervals are 2 s. A drop before 1.9 s would be too
    // eager; one after 3.6 s would be too late, even if still inside the 4 s wait.
    EXPECT_GE(after, 1900ms);
    EXPECT_LE(after, 3600ms);
}

/// The connection manager inside a running application, stepped with real time so sockets can work.
class ManagerSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Error().empty()) << server.Error();
        std::filesystem::create_directories(documents);
        // The fixture keeps only a plain pointer to the component and never deletes it.
        manager = engine::SceneObject::Create("NetManager")
                      ->AddComponent<NetManager>(
                          NetManagerDef{.documentsFolder = documents, .keyFile = kGameServerKeyFile, .honourServerOverride = true});
    }
    void TearDown() override {
        std::filesystem::remove_all(documents);
        Crypt::SetPassThrough();
    }
    /// Frames of 20 ms (one fixed step each) until the condition holds or `limit` passed.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit = 5000ms) {
        // The limit is real time, but each pass adds 20 ms of game time for about 2 ms of sleep,
        // so game time can run up to ten times faster. The predicate is tested before each frame
        // and once more at the end, so it must tolerate repeated calls.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(0.02);
            std::this_thread::sleep_for(2ms);
        }
        return pred();
    }
    void Connect() {
        manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [this](bool ok) { entered.push_back(ok); });
        EXPECT_TRUE(manager->IsConnecting());
        ASSERT_TRUE(Step([&] { return !entered.empty(); }));
        // Comparing the whole vector also shows that the callback has come exactly once.
        ASSERT_EQ(entered, std::vector<bool>{true});
        ASSERT_FALSE(manager->IsConnecting());
    }

    DevServer server{1};
    engine::testing::TestDriver driver;
    // Process id and test name keep the folders apart, so an override file written by one test is
    // not picked up by another running at the same time.
    std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("net-docs-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    NetManager* manager = nullptr;
    std::vector<bool> entered;
};

TEST_F(ManagerSession, LoginChainEntersWithAnEncryptedTokenAndReadsTheReply) {
    Connect();
    EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::ConnectedToConnector);
    // No AddPacketDest call has been made in this test, so the count covers just the routes the
    // manager registers by itself.
    EXPECT_EQ(manager->PacketDestCount(), 98u);
    std::vector<NetReply> replies;
    NetJson enter = {{"version", 100}, {"token", Crypt::EncryptAES("5||0|0")}, {"os_type", 2}, {"store", 12}, {"push_alarm", 1}};
    manager->Send("enter", enter, [&](const NetReply& d) { replies.push_back(d); });
    ASSERT_TRUE(Step([&] { return !replies.empty(); }));
    EXPECT_EQ(replies[0]["resultCode"].GetInt64(), 1);
    EXPECT_GT(test_support::ReadValue(NetManager::GetInt64Value(replies[0].Root(), "uid")), 0);
    EXPECT_FALSE(test_support::ReadValue(NetManager::GetStringValue(replies[0].Root(), "pw")).empty());
    // Only the token changes and the rest of the accepted body stays, so the refusal can be put
    // down to the token.
    enter["token"] = "not a token";
    manager->Send("enter", enter, [&](const NetReply& d) { replies.push_back(d); });
    ASSERT_TRUE(Step([&] { return replies.size() == 2; }));
    EXPECT_NE(replies[1]["resultCode"].GetInt64(), 1) << "the server refuses a token it cannot decode";
}

TEST_F(ManagerSession, RefusedRequestsAnswerWithAFailureOnAFixedStep) {
    std::vector<NetReply> replies;
    // Sent before Connect, so there is no server to ask. The failure still reaches the callback,
    // but on a later step, so code following Send runs first.
    manager->Send("enter", NetJson::object(), [&](const NetReply& d) { replies.push_back(d); });
    EXPECT_TRUE(replies.empty()) << "never inside Send";
    ASSERT_TRUE(Step([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0]["resultCode"].GetInt64(), static_cast<int32_t>(RESULT_CODE::ERR_NOT_ONLINE));
    Connect();
    std::vector<std::string> errors;
    struct ErrorTexts : NetNotices {
        std::vector<std::string>& errors;
        explicit ErrorTexts(std::vector<std::string>& to) : errors(to) {}
        void DisplayError(std::string_view text) override { errors.emplace_back(text); }
    };
    NetNotices::Install(std::make_unique<ErrorTexts>(errors));
    manager->Send("noSuchRequest", NetJson::object(), [&](const NetReply& d) { replies.push_back(d); });
    ASSERT_TRUE(Step([&] { return replies.size() == 2; }));
    // An unknown request name gives both a failure reply and one notice. The text is compared
    // letter for letter, spelling included.
    EXPECT_EQ(errors, std::vector<std::string>{"no registed packet : noSuchRequest"});
}

TEST_F(ManagerSession, PushesQueueForTheMainThreadAndEveryArrivedReplyComesAtTheNextFixedStepInOrder) {
    Connect();
    // The name is joined to the prefix, giving connector.devHandler.pushMe, the route
    // ClientSession uses in full.
    manager->AddPacketDest("pushMe", "connector.devHandler.");
    manager->AddPacketDest("echo", "connector.devHandler.");
    std::vector<int> order;
    manager->Send("echo", NetJson{{"i", 1}}, [&](const NetReply&) { order.push_back(1); });
    manager->Send("echo", NetJson{{"i", 2}}, [&](const NetReply&) { order.push_back(2); });
    manager->Send("pushMe", NetJson{{"pkt", "chat"}, {"count", 2}, {"binary", "x"}}, [&](const NetReply&) { order.push_back(3); });
    // The replies may all be waiting together or may already have been delivered over several
    // frames. Only the first case allows the single-step check below; the order is checked in
    // both.
    ASSERT_TRUE(Step([&] { return manager->PendingResponseCount() == 3 || order.size() == 3; }));
    if (manager->PendingResponseCount() == 3) {
        driver.Frame(0.02);
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "all three in one fixed step, in arrival order";
    }
    ASSERT_TRUE(Step([&] { return order.size() == 3 && manager->GetPacketCount() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    auto push = manager->GetPacket();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->Name, "chat");
    // Each call takes a packet off the queue, so any other plain packet is discarded until the one
    // holding the single byte x turns up.
    ASSERT_TRUE(Step([&] {
        auto plain = manager->GetPlainPacket();
        return plain && plain->Name == "command" && plain->Plaintext == std::vector<uint8_t>{'x'};
    }));
}

TEST_F(ManagerSession, LostServerFailsEveryPendingCallbackAndDropsTheStep) {
    Connect();
    // Freezing the server first keeps the three requests unanswered, so all are pending when it is
    // killed. SIGKILL also works on a stopped process.
    ASSERT_TRUE(server.Signal("connector-server-1", SIGSTOP));
    std::vector<NetReply> replies;
    for (int i = 0; i < 3; ++i) manager->Send("listMail", NetJson::object(), [&](const NetReply& d) { replies.push_back(d); });
    ASSERT_TRUE(server.Signal("connector-server-1", SIGKILL));
    ASSERT_TRUE(Step([&] { return replies.size() == 3; }, 3000ms)) << "within two heartbeat intervals";
    for (const auto& r : replies) EXPECT_EQ(r["resultCode"].GetInt64(), static_cast<int32_t>(RESULT_CODE::ERR_NOT_ONLINE));
    EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::Disconnected);
    EXPECT_EQ(manager->CurrentNetworkState(), NetWorkState::DISCONNECTED);
}

TEST_F(ManagerSession, RepliesAndPushesArriveWhileTheMainThreadKeepsSending) {
    Connect();
    manager->AddPacketDest("pushMe", "connector.devHandler.");
    manager->AddPacketDest("echo", "connector.devHandler.");
    int replies = 0;
    size_t pushes = 0;
    for (int round = 0; round < 20; ++round) {
        manager->Send("pushMe", NetJson{{"pkt", "p"}, {"count", 20}}, [&](const NetReply&) { ++replies; });
        for (int i = 0; i < 5; ++i) manager->Send("echo", NetJson{{"i", i}}, [&](const NetReply&) { ++replies; });
        // Stepping inside the loop lets replies and pushes be delivered between sends, not just
        // after the last one.
        driver.Frame(0.02);
        while (manager->GetPacket()) ++pushes;
        while (manager->GetPlainPacket()) {}
    }
    ASSERT_TRUE(Step([&] {
        while (manager->GetPacket()) ++pushes;
        // 20 rounds of one pushMe and five echoes make 20 * 6 = 120 replies; 20 pushes per round
        // make 400.
        return replies == 120 && pushes == 400;
    }, 10000ms)) << replies << " replies, " << pushes << " pushes";
    // The timer thread drops the frozen connection while the main thread still sends and steps.
    ASSERT_TRUE(server.Signal("connector-server-1", SIGSTOP));
    // The predicate itself sends, so a new request goes out before every frame until the drop is
    // seen. The reply count no longer matters here.
    ASSERT_TRUE(Step([&] {
        manager->Send("echo", NetJson::object(), [&](const NetReply&) { ++replies; });
        return manager->ConnectionState() == NetConnectionStep::Disconnected;
    }, 6000ms));
    server.Signal("connector-server-1", SIGCONT);
}

TEST_F(ManagerSession, OverrideFileRedirectsAndAReplacedClientIsClosed) {
    // Host on the first line, port on the second. The temporary stream is destroyed at the end of
    // the statement, so the file is written and closed before ConnectToServer can read it.
    std::ofstream(documents / "alternativeServer.txt") << "127.0.0.1\n" << server.ConnectorPort() << "\n";
    // The test server does not listen on port 1, so a true result means the address came from the
    // file.
    manager->ConnectToServer("127.0.0.9", 1, [&](bool ok) { entered.push_back(ok); });
    ASSERT_TRUE(Step([&] { return !entered.empty(); }));
    EXPECT_EQ(entered, std::vector<bool>{true});
    // Kept so that disposed() can still be asked after the manager has let go of the client.
    auto old = manager->Client();
    manager->ConnectToServer("127.0.0.1", 1, [&](bool ok) { entered.push_back(ok); });
    EXPECT_EQ(manager->Client(), old) << "a current client is kept";
    manager->RemoveNetClient();
    EXPECT_TRUE(old->disposed()) << "a forgotten client is closed, not left running";
    EXPECT_EQ(manager->Client(), nullptr);
    // A malformed file is logged and ignored: the address given is used.
    std::ofstream(documents / "alternativeServer.txt") << "127.0.0.9\nport\n";
    // Without this the wait below would end at once on an earlier result.
    entered.clear();
    manager->ConnectToServer("127.0.0.1", server.ConnectorPort(), [&](bool ok) { entered.push_back(ok); });
    ASSERT_TRUE(Step([&] { return !entered.empty(); }));
    EXPECT_EQ(entered, std::vector<bool>{true});
}

TEST_F(ManagerSession, UnusableAddressAndRefusedPortCallBackWithFalse) {
    // An empty host name fails the lookup on the machine itself (no resolver is asked).
    manager->ConnectToServer("", 1, [&](bool ok) { entered.push_back(ok); });
    ASSERT_TRUE(Step([&] { return !entered.empty(); }, 10000ms));
    EXPECT_EQ(entered, std::vector<bool>{false});
    // A current client is kept by ConnectToServer, so the failed one has to be removed before
    // another address can be tried.
    manager->RemoveNetClient();
    // A loopback port nobody listens on: the connect is refused at once.
    manager->ConnectToServer("127.0.0.1", 1, [&](bool ok) { entered.push_back(ok); });
    // The first result is still in the vector, so the second attempt is finished when there are
    // two.
    ASSERT_TRUE(Step([&] { return entered.size() == 2; }));
    EXPECT_EQ(entered[1], false);
    EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::Disconnected);
}

} // namespace
