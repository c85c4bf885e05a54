// The server-state document: what is read, what is refused, and the two checks that gate the connect step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "core/coroutine/CoroutineManager.h"
#include "core/environment/SystemEnvironment.h"
#include "engine/testing/TestDriver.h"
#include "online/OnlineManager.h"
#include "online/ServerState.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/support/Managers.h"

namespace {

// One document for ServerState::Decode and the outcome expected of it. A refused row also gives a
// fragment that the error text must contain, so a refusal for some other reason still fails the
// test.
struct DecodeCase {
    const char* name;
    const char* text;
    bool ok;
    const char* errorNames;  // a part of the error ("" when ok)
};

class ServerStateDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ServerStateDecode, ReadsOrRefusesWithTheKeyNamed) {
    const engine::Result<ServerState> state = ServerState::Decode(GetParam().text);
    EXPECT_EQ(state.Ok(), GetParam().ok) << (state.Ok() ? std::string("read") : state.Error());
    if (!GetParam().ok) {
        EXPECT_NE(state.Error().find(GetParam().errorNames), std::string::npos) << state.Error();
    }
}

// Expands to a bare "AosInfos" member without the outer braces. Adjacent string literals are
// joined by the compiler, so a row can splice it between its opening text and the closing "}".
#define SERVERS R"("AosInfos":[{"Host":"10.0.0.1","Port":3010,"Discription":"d","Web":"w"}])"
// From EmptyHost on, each row starts from an acceptable running document and breaks one thing, so
// the key named in the error must be the broken one. 65536 is the first value above the highest
// port, 65535. StoppedNeedsNothingElse shows the other side: with State 2 even the Version "x" is
// let through.
INSTANTIATE_TEST_SUITE_P(
    Documents, ServerStateDecode,
    ::testing::Values(
        DecodeCase{"Full", R"({"State":0,"Version":"1.0.31.3","MinVersion":"1.0.0.3",)" SERVERS "}", true, ""},
        DecodeCase{"StoppedNeedsNothingElse", R"({"State":2,"AosMessage":"점검 중","Version":"x"})", true, ""},
        DecodeCase{"NotJson", "{oops", false, "not JSON"},
        DecodeCase{"NotAnObject", "[1]", false, "not a JSON object"},
        DecodeCase{"StateNotANumber", R"({"State":"zero"})", false, "\"State\""},
        DecodeCase{"EmptyHost", R"({"State":0,"Version":"1.0.0.0","MinVersion":"1.0.0.0","AosInfos":[{"Host":"","Port":1}]})",
                   false, "\"Host\""},
        DecodeCase{"PortZero", R"({"State":0,"Version":"1.0.0.0","MinVersion":"1.0.0.0","AosInfos":[{"Host":"h","Port":0}]})",
                   false, "\"Port\""},
        DecodeCase{"PortTooLarge",
                   R"({"State":0,"Version":"1.0.0.0","MinVersion":"1.0.0.0","IosInfos":[{"Host":"h","Port":65536}]})", false,
                   "\"Port\""},
        DecodeCase{"PortAsText", R"({"State":0,"Version":"1.0.0.0","MinVersion":"1.0.0.0","AosInfos":[{"Host":"h","Port":"80"}]})",
                   false, "\"Port\""},
        DecodeCase{"ServersNotAList", R"({"State":0,"Version":"1.0.0.0","MinVersion":"1.0.0.0","AosInfos":{"Host":"h"}})", false,
                   "\"AosInfos\""},
        DecodeCase{"VersionNotAVersion", R"({"State":0,"Version":"1.x.0.0","MinVersion":"1.0.0.0"})", false, "\"Version\""},
        DecodeCase{"NoMinVersion", R"({"State":0,"Version":"1.0.0.0"})", false, "\"MinVersion\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A client version held against a minimum, both as four-part text, and whether the client may go
// on.
struct VersionCase {
    const char* name;
    const char* client;
    const char* minimum;
    bool passes;
};

class MinimumVersion : public ::testing::TestWithParam<VersionCase> {
protected:
    // The recorder writes into the fixture's own list, and its raw pointer has to be taken before
    // the unique_ptr is moved into Install. The notices are in place before the managers are made.
    void SetUp() override {
        auto notices = std::make_unique<RecordingOnlineNotices>();
        notices->calls = &calls;
        recorder = notices.get();
        OnlineNotices::Install(std::move(notices));
        test_support::MakeManagers<CoroutineManager, OnlineManager>();
    }
    engine::testing::TestDriver driver;
    std::vector<std::string> calls;
    // Not owned: it points at the installed notices and is good only as long as those stay
    // installed.
    RecordingOnlineNotices* recorder = nullptr;
};

TEST_P(MinimumVersion, OlderClientsGetTheUpdateMessageAndTheButtonOpensTheStorePage) {
    SystemEnvironment environment;
    // The parse result is dereferenced unchecked, so the client text of a row must be a
    // well-formed version.
    environment.ClientVersionInfo = *SystemEnvironment::VersionInfo::Parse(GetParam().client);
    OnlineManager& online = OnlineManager::Instance();
    online.SystemEnvironmentData = &environment;
    online.SetStorePageUrl("https://store.example/app");
    online.SetServerState(std::string(R"({"State":0,"Version":"7.6.5.3","MinVersion":")") + GetParam().minimum + "\"}");
    EXPECT_TRUE(online.CheckServerState());
    EXPECT_EQ(online.CheckClientMinVersion(), GetParam().passes);
    EXPECT_EQ(environment.ServerVersionInfo.MajorVersion, 7) << "the server version is stored either way";
    EXPECT_EQ(environment.ServerVersionInfo.LittleVersion, 5);
    if (GetParam().passes) {
        EXPECT_TRUE(calls.empty());
    } else {
        // At this point the message is the sole call: the store page must not open before the
        // player closes the message.
        ASSERT_EQ(calls, std::vector<std::string>{"SetMessage:Error:애플리케이션 업데이트가 필요합니다."});
        ASSERT_TRUE(recorder->lastMessageClose);
        // Calling the stored callback plays the part of the button. The assertion before it
        // matters because calling an empty std::function throws.
        recorder->lastMessageClose();
        EXPECT_EQ(calls.back(), "OpenUrl:https://store.example/app");
    }
    // The manager holds the address of a local, so it is cleared before that local goes out of
    // scope.
    online.SystemEnvironmentData = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Versions, MinimumVersion,
                         ::testing::Values(VersionCase{"LittleBehind", "1.2.3.3", "1.2.4.0", false},
                                           VersionCase{"Equal", "1.2.3.3", "1.2.3.0", true},
                                           VersionCase{"MinorAhead", "1.2.3.3", "1.1.9.0", true},
                                           VersionCase{"MajorBehind", "1.2.3.3", "2.0.0.0", false},
                                           VersionCase{"MajorAhead", "2.0.0.3", "1.9.9.0", true},
                                           VersionCase{"TypeIgnored", "1.2.3.0", "1.2.3.3", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Borrows the recorder and managers of MinimumVersion for plain TEST_F tests. These have no
// parameter, so GetParam() must not be called in them.
class ServiceGate : public MinimumVersion {};

TEST_F(ServiceGate, AStoppedServiceShowsItsAndroidMessageOnIosAndABadDocumentShowsTheFailureText) {
    OnlineManager& online = OnlineManager::Instance();
    SystemEnvironment environment;
    online.SystemEnvironmentData = &environment;
    recorder->ios = true;
    // Both texts are present and the device reports iOS, so the expected message shows which of
    // the two is picked.
    online.SetServerState(R"({"State":2,"AosMessage":"점검 중입니다","IosMessage":"ios"})");
    EXPECT_FALSE(online.CheckServerState());
    EXPECT_EQ(calls, std::vector<std::string>{"SetMessage:Error:점검 중입니다"});

    // A document the client cannot act on becomes the fallback: the failure text, and no version check after it.
    calls.clear();
    // This document lacks MinVersion, which Decode refuses. Its own State is 0, so the 1 read back
    // next can only come from the fallback.
    online.SetServerState(R"({"State":0,"Version":"1.0.0.0"})");
    EXPECT_EQ(online.ServerStateData().State, 1);
    EXPECT_FALSE(online.CheckServerState());
    EXPECT_EQ(calls, std::vector<std::string>{"SetMessage:Error:서버와의 접속에 실패했습니다."});
    // The fallback carries neither a minimum version nor a server list, so there is nothing to
    // compare against or connect to.
    EXPECT_FALSE(online.ServerStateData().MinVersion.has_value());
    EXPECT_FALSE(online.ServerStateData().AosInfos.has_value());
    online.SystemEnvironmentData = nullptr;
}

TEST_F(ServiceGate, AFailedFetchGivesTheFallbackDocument) {
    OnlineManager& online = OnlineManager::Instance();
    SystemEnvironment environment;
    // Nothing listens on port 1 of the loopback: the fetch fails at once.
    environment = *SystemEnvironment::FromJson(R"({"CDNServerURL":"http://127.0.0.1:1/"})");
    online.SystemEnvironmentData = &environment;
    bool done = false;
    // The completion callback sets a local flag by reference, so the test has to stay in this
    // scope until the coroutine ends.
    CoroutineManager::Instance().StartCoroutine(online.TryConnectCdnServer(), [&done] { done = true; });
    // The sleep lets real time pass between frames. The fetch depends on the network stack, and
    // frames run back to back could use up the limit before it reports its failure.
    driver.RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done;
    }, 5000, 0.01);
    ASSERT_TRUE(done);
    EXPECT_EQ(online.ServerStateData().State, 1);
    EXPECT_EQ(online.ServerStateData().AosMessage, ServerState::FetchFailedMessage);
    EXPECT_EQ(online.ServerStateData().Version, "0");
    online.SystemEnvironmentData = nullptr;
}

} // namespace
