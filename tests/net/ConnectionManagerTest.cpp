// The connection manager against small raw peers on loopback: silent and half-answering servers fail within a
// bound, the key file and the override file are configuration, and the route table resolves names exactly.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetManagerUtil.h"
#include "net/NetNotices.h"
#include "net/client/Crypt.h"
#include "net/client/HeartBeatService.h"
#include "net/client/PackageProtocol.h"
#include "net/client/PomeloClient.h"
#include "net/client/Protocol.h"
#include "tests/support/RawPeer.h"

using namespace std::chrono_literals;

namespace {

using test_support::PeerMode;
using test_support::RawPeer;

// Runs a real NetManager against RawPeer servers on loopback and checks what callers, notices and
// the connection state report. SetUp writes a key file, Make builds the manager around it, and
// Connect starts a connect and steps frames until its callback has spoken. Nothing moves by itself
// on the main thread: replies and windows appear because Step or a direct Frame call advances the
// driver. Make has to run before Connect, since `manager` is null until then. The last two tests
// need no peer: they check the override parser and the route table directly.
class ConnectionManager : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a manager made later reads the whole text.
        std::ofstream(folder / "keys.json") << R"({"streamCipher":{"multiplier":1,"addend":0,"initialKey":0,"enabled":false},)"
                                               R"("loginToken":{"aesKey":"0123456789abcdef0123456789abcdef","aesIv":"0123456789abcdef"}})";
    }
    void TearDown() override {
        // A test that never called Make leaves `manager` null. The client goes first, while the
        // folder and the keys it was set up with still exist.
        if (manager) manager->RemoveNetClient();
        std::filesystem::remove_all(folder);
        // Crypt is set through static calls, so its state would otherwise carry over from this
        // test into the next one in the process.
        Crypt::SetPassThrough();
    }
    // Fills in only the paths left empty, so a test can name its own key file and keep it. The
    // scene object holds the component; `manager` is a plain pointer to it and is not deleted
    // here.
    void Make(NetManagerDef def) {
        if (def.documentsFolder.empty()) def.documentsFolder = folder;
        if (def.keyFile.empty()) def.keyFile = folder / "keys.json";
        manager = engine::SceneObject::Create("NetManager")->AddComponent<NetManager>(std::move(def));
    }
    // Runs frames until `pred` holds or `limit` of real time has passed. The predicate is tried
    // before each frame, so a condition that already holds costs no frame.
    template <class Pred>
    bool Step(Pred pred, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            driver.Frame(0.02);
            // Gives the peer and the socket real time to work; a frame's 0.02 s is only the time
            // the driver is told has passed.
            std::this_thread::sleep_for(2ms);
        }
        // A last look, because the condition may have come true during the final frame or sleep.
        return pred();
    }
    /// Connects and returns the outcomes seen within `limit` (empty: none came).
    std::vector<bool> Connect(const std::string& host, int port, std::chrono::milliseconds limit = 5000ms) {
        // A list rather than a flag: a callback that fires twice in one frame gives two entries,
        // and the comparison with a single expected outcome then fails.
        std::vector<bool> entered;
        manager->ConnectToServer(host, port, [&entered](bool ok) { entered.push_back(ok); });
        Step([&] { return !entered.empty(); }, limit);
        return entered;
    }

    engine::testing::TestDriver driver;
    NetManager* manager = nullptr;
    // The process id and the test name keep concurrent runs apart. A parameterised test's name
    // holds a slash, as in "IsUsedOnlyWhenHonouredAndWellFormed/WellFormed", so the path gains a
    // level and SetUp needs create_directories.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("net-connection-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ConnectionManager, SilentAndHalfAnsweringServersFailTheConnectWithinTheHandshakeBound) {
    for (PeerMode mode : {PeerMode::SILENT, PeerMode::HALF_HANDSHAKE}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // On the second pass the manager of the first is still there; its client and then its
        // object are removed before Make puts a new one in place.
        if (manager) {
            manager->RemoveNetClient();
            engine::DestroyImmediate(&manager->Owner());
        }
        NetManagerDef def;
        // Far below the 3000 ms asserted and the 4000 ms Connect waits, so a pass shows that this
        // bound ended the attempt and not the test's own limit.
        def.handshakeTimeoutMSec = 300;
        Make(def);
        RawPeer peer(mode);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Connect("127.0.0.1", peer.Port(), 4000ms), std::vector<bool>{false});
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
        EXPECT_EQ(manager->ConnectionState(), NetConnectionStep::Disconnected);
        // Looks from the peer's side as well: the manager's own state could read Disconnected
        // while its socket stayed open.
        EXPECT_TRUE(Step([&] { return peer.SawClose(); }, 2000ms)) << "the socket is closed, not left open";
        EXPECT_FALSE(manager->IsConnecting());
    }
}

TEST_F(ConnectionManager, APackageThatNeverCompletesDropsTheSessionOnTheHeartbeatBound) {
    Make({});
    RawPeer peer(PeerMode::HANDSHAKE_THEN_PARTIAL);
    ASSERT_EQ(Connect("127.0.0.1", peer.Port()), std::vector<bool>{true});
    int answers = 0;
    // Gives "probe" a route, so the Send below is a request under a registered name and not one
    // for an unknown route.
    manager->AddPacketDest("probe", "test.");
    manager->Send("probe", NetJson::object(), [&answers](const NetReply&) { ++answers; });
    // Heartbeat 1 s: more than two seconds of silence end the session.
    EXPECT_TRUE(Step([&] { return manager->ConnectionState() == NetConnectionStep::Disconnected; }, 6000ms));
    // Equality, not "at least one": a request failed twice before the first look would never
    // satisfy it.
    EXPECT_TRUE(Step([&] { return answers == 1; }, 1000ms)) << "the waiting request is answered with a failure";
}

TEST_F(ConnectionManager, AServerHeartbeatOfZeroStillLeavesALivenessCheckRunning) {
    Make({});
    RawPeer peer(PeerMode::HANDSHAKE_ZERO_BEAT);
    ASSERT_EQ(Connect("127.0.0.1", peer.Port()), std::vector<bool>{true});
    Protocol* protocol = manager->Client() ? manager->Client()->protocol() : nullptr;
    ASSERT_NE(protocol, nullptr);
    // Both ASSERTs end the test before a null pointer is followed in the lines below.
    ASSERT_NE(protocol->heartBeatService(), nullptr);
    EXPECT_TRUE(protocol->heartBeatService()->running());
    // The interval is in milliseconds and the constant in seconds, hence the factor.
    EXPECT_EQ(protocol->heartBeatService()->interval(), Protocol::FallbackHeartbeatSeconds * 1000);
}

TEST_F(ConnectionManager, AMissingKeyFileRefusesEveryConnectWithAClearReason) {
    NetManagerDef def;
    def.keyFile = folder / "no-such-keys.json";
    Make(def);
    EXPECT_FALSE(Crypt::configured());
    EXPECT_NE(manager->ConfigurationError().find("no-such-keys.json"), std::string::npos);
    // A peer that does answer handshakes, so the refusal below cannot come from a dead port.
    RawPeer peer(PeerMode::HANDSHAKE_ZERO_BEAT);
    EXPECT_EQ(Connect("127.0.0.1", peer.Port()), std::vector<bool>{false});
    EXPECT_EQ(manager->Client(), nullptr) << "no socket was opened";
    EXPECT_FALSE(manager->IsConnecting());
}

/// What the server client told the screens and the shell, in order; `honour` answers the override question.
struct RecordingNetNotices : NetNotices {
    // A reference, so the test still reads the list after Install has taken ownership of this
    // object.
    std::vector<std::string>& told;
    bool honour = false;
    RecordingNetNotices(std::vector<std::string>& to, bool honours) : told(to), honour(honours) {}
    void DisplayError(std::string_view text) override { told.push_back("error " + std::string(text)); }
    void CreateNetworkDisconnectWindow() override { told.emplace_back("disconnect window"); }
    void CreateNetworkErrorWindow() override { told.emplace_back("error window"); }
    void SetNetworkDisconnectState(bool on) override { told.emplace_back(on ? "mark on" : "mark off"); }
    bool HonourServerOverride() override { return honour; }
};

TEST_F(ConnectionManager, ADisconnectSetsTheMarkAtOnceAndOpensTheDisconnectWindowAtTheNextStep) {
    std::vector<std::string> told;
    NetNotices::Install(std::make_unique<RecordingNetNotices>(told, false));
    Make({});
    RawPeer peer(PeerMode::HANDSHAKE_ZERO_BEAT);
    ASSERT_EQ(Connect("127.0.0.1", peer.Port()), std::vector<bool>{true});
    manager->Disconnect();
    // Checked before any frame has run: the mark must come from the Disconnect call itself.
    EXPECT_EQ(told, std::vector<std::string>{"mark on"});
    driver.Frame(0.02);
    EXPECT_EQ(told, (std::vector<std::string>{"mark on", "disconnect window"}));
}

// One row of the override table. PORT in `text` is replaced by the running peer's port; the search
// is case-sensitive, so the lower-case "port" of one row stays and serves as a port that is no
// number.
struct OverrideCase {
    const char* name;
    const char* text;
    bool honoured;    // the manager reads the file at all
    bool redirected;  // the connect goes to the file's address
    bool shellHonours = false;  // the installed notices answer that this build reads the file
};

class OverrideFile : public ConnectionManager, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideFile, IsUsedOnlyWhenHonouredAndWellFormed) {
    std::vector<std::string> told;
    NetNotices::Install(std::make_unique<RecordingNetNotices>(told, GetParam().shellHonours));
    NetManagerDef def;
    // Either this setting or the installed notices' answer is enough: the row with false here and
    // `shellHonours` true is still redirected.
    def.honourServerOverride = GetParam().honoured;
    Make(def);
    RawPeer peer(PeerMode::HANDSHAKE_ZERO_BEAT);
    std::string text = GetParam().text;
    if (const auto at = text.find("PORT"); at != std::string::npos) text.replace(at, 4, std::to_string(peer.Port()));
    // Written after Make and before Connect, so the redirect also shows that the file's content is
    // taken up after the manager was made.
    std::ofstream(folder / "alternativeServer.txt") << text;
    // The address given: the peer itself when the file must be ignored, a dead port when it must redirect.
    const int given = GetParam().redirected ? 1 : peer.Port();
    // True can only come from the peer. A redirected row starts from port 1 and needs the file to
    // get there; in the other rows, following the file would lead away from the peer's address.
    EXPECT_EQ(Connect("127.0.0.1", given), std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(
    Files, OverrideFile,
    ::testing::Values(OverrideCase{"WellFormed", "127.0.0.1\nPORT\n", true, true},
                      OverrideCase{"NotHonouredOutsideDeveloperBuilds", "127.0.0.9\n1\n", false, false},
                      OverrideCase{"HonouredWhereTheShellSaysSo", "127.0.0.1\nPORT\n", false, true, true},
                      OverrideCase{"PortNotANumber", "127.0.0.9\nport\n", true, false},
                      OverrideCase{"EmptyHost", "\n1\n", true, false},
                      OverrideCase{"NoPortLine", "127.0.0.9\n", true, false},
                      OverrideCase{"PortZero", "127.0.0.9\n0\n", true, false},
                      OverrideCase{"PortTooLarge", "127.0.0.9\n70000\n", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The file's text alone: what is accepted, with blanks and line ends trimmed, and what is refused.
TEST(OverrideFileText, ParsesHostAndPortAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* host; ///< null: refused
        int port;
    };
    // In the second row the blanks, the tab and the carriage returns are trimmed, 65535 is the
    // highest port accepted, and the third line is ignored. A missing final line end is fine, as
    // "h\n1" shows, but a sign, trailing letters or a number too large for a port refuse the whole
    // text.
    for (const Case& c : {Case{"127.0.0.1\n3010\n", "127.0.0.1", 3010}, Case{" dev.test \r\n\t65535 \r\nmore\n", "dev.test", 65535},
                          Case{"h\n1", "h", 1}, Case{"", nullptr, 0}, Case{"h", nullptr, 0}, Case{"h\n+80\n", nullptr, 0},
                          Case{"h\n80x\n", nullptr, 0}, Case{"h\n-1\n", nullptr, 0}, Case{"h\n99999999999\n", nullptr, 0},
                          Case{"\n\n", nullptr, 0}}) {
        const auto parsed = NetManager::ParseServerOverride(c.text);
        ASSERT_EQ(parsed.Ok(), c.host != nullptr) << c.text;
        // Refused rows end here, as there is no host or port to read.
        if (c.host) {
            EXPECT_EQ(parsed->host, c.host);
            EXPECT_EQ(parsed->port, c.port);
        }
    }
}

TEST(RouteTable, NamesResolveExactlyAndRegisteringAgainDoesNotDouble) {
    engine::testing::TestDriver driver;
    NetManager* manager = engine::SceneObject::Create("NetManager")->AddComponent<NetManager>(NetManagerDef{});
    NetManagerUtil::RegisterPacketDestServer(*manager);
    const size_t count = manager->PacketDestCount();
    EXPECT_EQ(count, NetManagerUtil::Routes().size()) << "every name once";
    NetManagerUtil::RegisterPacketDestServer(*manager);
    EXPECT_EQ(manager->PacketDestCount(), count);
    EXPECT_EQ(manager->FindPacketDest("gacha"), std::optional<std::string>("data.gachaHandler."));
    EXPECT_EQ(manager->FindPacketDest("getFreeGachaCount"), std::optional<std::string>("data.gachaHandler."));
    EXPECT_EQ(manager->FindPacketDest("enter"), std::optional<std::string>("connector.entryHandler."));
    EXPECT_EQ(manager->FindPacketDest("saveRecord"), std::optional<std::string>("data.recordHandler."));
    // Near misses: other case, a shortened name, a trailing blank, the full route and the empty
    // name. Each must find nothing.
    for (const char* near : {"Gacha", "gach", "gacha ", "data.gachaHandler.gacha", ""})
        EXPECT_EQ(manager->FindPacketDest(near), std::nullopt) << near;
    // Repeating a registration with the same destination is accepted above; a different
    // destination for a known name throws, and the first one stays.
    EXPECT_THROW(manager->AddPacketDest("gacha", "other."), std::invalid_argument);
    EXPECT_EQ(manager->FindPacketDest("gacha"), std::optional<std::string>("data.gachaHandler."));
}

} // namespace
