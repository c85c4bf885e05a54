// Protocol states and package handling: handshake request and reply, heartbeat rules, kick, dispatch.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "net/client/Crypt.h"
#include "net/client/HandShakeService.h"
#include "net/client/HeartBeatService.h"
#include "net/client/MessageProtocol.h"
#include "net/client/PackageProtocol.h"
#include "net/client/PomeloClient.h"
#include "net/client/Protocol.h"

namespace {

// Tests the client's protocol layer without a network: handshake bodies are built and parsed
// directly, and the SocketlessClient fixture frames packages and pushes them into
// Protocol::processMessage as if they had been received. The fixture connects in SetUp, which
// leaves the protocol in handshaking; a test must call Handshake() before data packages are
// dispatched. Callbacks record into lists and counters that are checked right after each feed, so
// handling has to finish inside processMessage. Heartbeat timing is tested separately against a
// clock moved by hand.
std::vector<uint8_t> Text(std::string_view s) { return {s.begin(), s.end()}; }

TEST(HandshakeRequest, SysComesFirstWithVersionThenType) {
    const auto body = HandShakeService::requestBody(NetJson::object());
    // Compared as text because the order of the keys is what is being checked, and an object
    // comparison would not see it.
    EXPECT_EQ(std::string(body.begin(), body.end()),
              std::string(R"({"sys":{"version":"0.3.0","type":")") + HandShakeService::Type + R"("},"user":{}})");
    EXPECT_TRUE(std::string(HandShakeService::Type).ends_with("-socket"));
}

struct ReplyCase {
    const char* name;
    const char* json;
    bool accepted;
    // Expected seconds, compared only for accepted rows; the 0 in a rejected row is a filler.
    int64_t heartbeat;
};

class HandshakeReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(HandshakeReply, AcceptsOnlyCode200WithSysAndHoldsTheHeartbeatInRange) {
    const auto reply = HandShakeService::parseReply(Text(GetParam().json));
    // A fatal assertion, so that a row with the wrong outcome does not go on to read fields of a
    // reply that is not there.
    ASSERT_EQ(reply.Ok(), GetParam().accepted) << reply.Error();
    if (reply) {
        EXPECT_EQ(reply->heartbeatSeconds, GetParam().heartbeat);
    }
}

// Positive heartbeats are held between 1 and 300 seconds: 0.01 becomes 1 and 301 becomes 300.
// Zero, negative, missing and text values all give 0, meaning none announced. 1e300 does not fit
// an int64_t, so the cap has to apply before the conversion to an integer. The code may be the
// number 200 or the text "200", but "sys" must be present.
INSTANTIATE_TEST_SUITE_P(
    Replies, HandshakeReply,
    ::testing::Values(ReplyCase{"Full", R"({"code":200,"sys":{"heartbeat":10,"dict":{"a":1}},"user":{"x":1}})", true, 10},
                      ReplyCase{"NoHeartbeat", R"({"code":200,"sys":{}})", true, 0},
                      ReplyCase{"ZeroHeartbeat", R"({"code":200,"sys":{"heartbeat":0}})", true, 0},
                      ReplyCase{"CodeAsText", R"({"code":"200","sys":{}})", true, 0},
                      ReplyCase{"HugeHeartbeatIsCapped", R"({"code":200,"sys":{"heartbeat":1e300}})", true, 300},
                      ReplyCase{"BillionSecondsIsCapped", R"({"code":200,"sys":{"heartbeat":1e9}})", true, 300},
                      ReplyCase{"UpperBoundKept", R"({"code":200,"sys":{"heartbeat":300}})", true, 300},
                      ReplyCase{"JustAboveUpperBound", R"({"code":200,"sys":{"heartbeat":301}})", true, 300},
                      ReplyCase{"FractionRaisedToOne", R"({"code":200,"sys":{"heartbeat":0.01}})", true, 1},
                      ReplyCase{"LowerBoundKept", R"({"code":200,"sys":{"heartbeat":1}})", true, 1},
                      ReplyCase{"NegativeAnnouncesNone", R"({"code":200,"sys":{"heartbeat":-5}})", true, 0},
                      ReplyCase{"TextIsNoHeartbeat", R"({"code":200,"sys":{"heartbeat":"1000000000"}})", true, 0},
                      ReplyCase{"NoSys", R"({"code":200})", false, 0},
                      ReplyCase{"OtherCode", R"({"code":500,"sys":{}})", false, 0},
                      ReplyCase{"NoCode", R"({"sys":{}})", false, 0},
                      ReplyCase{"NotJson", R"(<html>)", false, 0},
                      ReplyCase{"NotAnObject", R"([200])", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply is read by the linear reader and then turned into the object model: what comes out must be what
// the object model's own parser gives, repeated keys and odd numbers included.
class HandshakeSameAsObjectModel : public ::testing::TestWithParam<const char*> {};

TEST_P(HandshakeSameAsObjectModel, DictProtosAndUserMatch) {
    const std::string text = GetParam();
    const auto reply = HandShakeService::parseReply(Text(text));
    ASSERT_TRUE(reply) << reply.Error();
    NetJson expected = NetJson::parse(text);
    // The comparison is made on the printed text, since comparing numbers would accept 0 in place
    // of -0.0.
    EXPECT_EQ(NetJsonText(reply->dict), NetJsonText(expected["sys"]["dict"]));
    EXPECT_EQ(NetJsonText(reply->user), NetJsonText(expected["user"]));
    // Looked up only when present, because indexing a missing key would add a null entry to the
    // expected object.
    if (expected["sys"].contains("protos")) {
        EXPECT_EQ(NetJsonText(reply->serverProtos), NetJsonText(expected["sys"]["protos"]["server"]));
    }
}

// The bodies repeat the key "b" within "dict", repeat "a" after a nested object, and use -0 beside
// -0.0, the largest unsigned 64-bit value, and a surrogate pair among other escapes.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HandshakeSameAsObjectModel,
    ::testing::Values(
        R"({"code":200,"sys":{"dict":{"b":2,"a":1,"b":3},"protos":{"server":{"r":{"required uInt32 x":1}}}},"user":{}})",
        R"({"code":200,"sys":{"dict":{"z":-0,"y":-0.0,"x":18446744073709551615,"w":1e300}},"user":{"k":[1,-0,[2]]}})",
        R"({"code":200,"sys":{"dict":{}},"user":{"s":"\u00e9\ud83d\ude00\"\\/\n","n":null,"t":true,"f":false}})",
        R"({"code":200,"sys":{"dict":{"a":1}},"user":{"a":{"a":{"a":{"a":{}}}},"a":2}})"));

TEST(HandshakeLimits, NestingBeyondTheReadersDepthFailsCleanly) {
    std::string deep = R"({"code":200,"sys":{},"user":)";
    // The brackets are balanced and the text is well formed, so only its depth can make the parse
    // fail.
    deep += std::string(5000, '[') + std::string(5000, ']') + "}";
    const auto reply = HandShakeService::parseReply(Text(deep));
    ASSERT_FALSE(reply);
    EXPECT_NE(reply.Error().find("not JSON"), std::string::npos) << reply.Error();
}

/// A client with a socketless protocol, started into `handshaking`, recording its states.
class SocketlessClient : public ::testing::Test {
protected:
    // Pass-through is set first because the tests feed plain bytes. The state handler goes in
    // before connect so that no later change is missed, and the protocol must be attached before
    // connect, which otherwise returns false. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        Crypt::SetPassThrough();
        client = PomeloClient::Create();
        client->AddNetWorkStateChangedHandler([this](NetWorkState s) { states.push_back(s); });
        protocol = &client->attachProtocolWithoutSocket();
        ASSERT_TRUE(client->connect([this](const NetJson& user) { handshakeUser = user; ++handshakes; }));
        ASSERT_EQ(protocol->state(), ProtocolState::handshaking);
    }
    void Feed(PackageType type, std::string_view body) {
        protocol->processMessage(PackageProtocol::encode(type, Text(body)));
    }
    // For data messages, which begin with flag, id or length bytes and are easier to write as
    // numbers than as text.
    void Feed(PackageType type, const std::vector<uint8_t>& body) { protocol->processMessage(PackageProtocol::encode(type, body)); }
    // The default reply announces heartbeat 0, so tests using it run with the fallback interval.
    void Handshake(std::string_view reply = R"({"code":200,"sys":{"heartbeat":0},"user":{"hello":"세계"}})") {
        Feed(PackageType::PKG_HANDSHAKE, reply);
    }

    std::shared_ptr<PomeloClient> client;
    // Belongs to the current client and must be taken again whenever the client is replaced.
    Protocol* protocol = nullptr;
    // Filled by the handler registered in SetUp, so it covers the first client only; one created
    // later inside a test does not report here.
    std::vector<NetWorkState> states;
    NetJson handshakeUser;
    int handshakes = 0;
};

TEST_F(SocketlessClient, AcceptedHandshakeStartsWorkingAndHandsOverTheUserObject) {
    Handshake();
    EXPECT_EQ(protocol->state(), ProtocolState::working);
    EXPECT_EQ(handshakes, 1);
    EXPECT_EQ(handshakeUser["hello"], "세계");
    ASSERT_NE(protocol->heartBeatService(), nullptr);
    // Heartbeat 0 does not switch liveness off: the fallback interval runs instead.
    EXPECT_TRUE(protocol->heartBeatService()->running());
    // The service counts in milliseconds while the constant is in seconds.
    EXPECT_EQ(protocol->heartBeatService()->interval(), Protocol::FallbackHeartbeatSeconds * 1000);
    Handshake();
    EXPECT_EQ(handshakes, 1) << "a second handshake package is ignored";
}

TEST_F(SocketlessClient, AHeartbeatBelowOneSecondIsReplacedByTheFallbackAndAnnouncedOnesAreKept) {
    // The reply itself is accepted: parseReply turns -4 into 0, and the protocol then puts its
    // fallback in place of the 0.
    Handshake(R"({"code":200,"sys":{"heartbeat":-4}})");
    ASSERT_NE(protocol->heartBeatService(), nullptr);
    EXPECT_EQ(protocol->heartBeatService()->interval(), Protocol::FallbackHeartbeatSeconds * 1000);
    EXPECT_TRUE(protocol->heartBeatService()->running());
    // Closed before it is replaced, so that the first connection's heartbeat does not go on into
    // the second half of the test.
    protocol->close();

    client = PomeloClient::Create();
    protocol = &client->attachProtocolWithoutSocket();
    ASSERT_TRUE(client->connect([](const NetJson&) {}));
    Handshake(R"({"code":200,"sys":{"heartbeat":3}})");
    ASSERT_NE(protocol->heartBeatService(), nullptr);
    EXPECT_EQ(protocol->heartBeatService()->interval(), 3000);
}

TEST_F(SocketlessClient, RejectedHandshakeClosesAndAnnouncesDisconnected) {
    // The code is 200 but "sys" is missing, so the reply is refused: the user callback does not
    // run, and the client is disposed as well as disconnected.
    Handshake(R"({"code":200})");
    EXPECT_EQ(protocol->state(), ProtocolState::closed);
    EXPECT_EQ(handshakes, 0);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
    EXPECT_TRUE(client->disposed());
}

TEST_F(SocketlessClient, DataBeforeTheHandshakeIsIgnoredKickDisconnectsInAnyState) {
    int pushes = 0;
    client->on("p", [&](const NetReply&) { ++pushes; });
    // The flag byte 0x06 is followed by the route's length, the route "p" and the JSON body. It is
    // a well-formed push, so only the handshaking state can be what holds it back.
    Feed(PackageType::PKG_DATA, std::vector<uint8_t>{0x06, 0x01, 'p', '{', '}'});
    Feed(PackageType::PKG_HEARTBEAT, "");
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(protocol->state(), ProtocolState::handshaking);
    Feed(PackageType::PKG_KICK, R"({"reason":"kick"})");
    EXPECT_EQ(protocol->state(), ProtocolState::closed);
    // One entry exactly: the ignored packages announced nothing, and the kick announced the
    // disconnect once.
    EXPECT_EQ(states, (std::vector<NetWorkState>{NetWorkState::DISCONNECTED}));
}

TEST_F(SocketlessClient, ResponsesReachTheirCallbackAndPushesEveryHandlerInOrder) {
    Handshake();
    std::vector<std::string> calls;
    client->on("jsonPush", [&](const NetReply& d) { calls.push_back("first:" + std::string(*d["PKT"].GetString())); });
    client->on("jsonPush", [&](const NetReply&) { calls.push_back("second"); });
    // The first id is 1, and the callback receives it back together with the reply, so one
    // callback could serve several requests.
    const uint32_t id = client->request("a.b.c", NetJson{{"q", 1}}, [&](const NetReply& d, uint32_t rid) {
        calls.push_back("reply " + std::to_string(rid) + ":" + d["v"].Text());
    });
    ASSERT_EQ(id, 1u);
    EXPECT_EQ(client->nextRequestId(), 2u);
    Feed(PackageType::PKG_DATA, std::vector<uint8_t>{0x04, 0x05, '{', '}'});  // unknown id: dropped
    // 0x04 marks a response and the next byte is the request id, here the 1 returned above.
    std::vector<uint8_t> reply{0x04, 0x01};
    for (char c : std::string(R"({"v":7})")) reply.push_back(static_cast<uint8_t>(c));
    Feed(PackageType::PKG_DATA, reply);
    // 8 is the length of "jsonPush"; what follows the route is the body.
    std::vector<uint8_t> push{0x06, 8};
    for (char c : std::string(R"(jsonPush{"PKT":"chat"})")) push.push_back(static_cast<uint8_t>(c));
    Feed(PackageType::PKG_DATA, push);
    // The reply comes first because it was fed first. The two push handlers run in the order they
    // were registered, and both see the same push.
    EXPECT_EQ(calls, (std::vector<std::string>{"reply 1:7", "first:chat", "second"}));
}

TEST_F(SocketlessClient, HandlerErrorsAreCaughtAndDispatchGoesOn) {
    Handshake();
    int later = 0;
    // If this exception left processMessage it would end the test here, and the "q" push below
    // would not be fed.
    client->on("p", [](const NetReply&) { throw std::runtime_error("handler broke"); });
    client->on("q", [&](const NetReply&) { ++later; });
    Feed(PackageType::PKG_DATA, std::vector<uint8_t>{0x06, 0x01, 'p', '{', '}'});
    Feed(PackageType::PKG_DATA, std::vector<uint8_t>{0x06, 0x01, 'q', '{', '}'});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(protocol->state(), ProtocolState::working);
}

TEST_F(SocketlessClient, MalformedDataMessageClosesTheConnection) {
    Handshake();
    // The route length says 9 but one byte follows. A data message that cannot be read closes the
    // connection, unlike a response with an unknown id, which is dropped while the connection goes
    // on.
    Feed(PackageType::PKG_DATA, std::vector<uint8_t>{0x06, 0x09, 'x'});
    EXPECT_EQ(protocol->state(), ProtocolState::closed);
    EXPECT_EQ(states.back(), NetWorkState::DISCONNECTED);
}

TEST_F(SocketlessClient, BinaryPushesReachTheirRouteHandlers) {
    Handshake();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> got;
    // This overload receives the raw bytes. They are copied because a span owns nothing and gives
    // no promise about how long its bytes last.
    client->on("command", [&](const std::string& route, std::span<const uint8_t> bytes) {
        got.emplace_back(route, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    });
    // The leading 7 is the length of "command" and the rest is the payload. The next package has
    // no payload and still reaches the handler, with an empty span.
    Feed(PackageType::PKG_PLAINTEXT, std::vector<uint8_t>{7, 'c', 'o', 'm', 'm', 'a', 'n', 'd', 1, 2, 3});
    Feed(PackageType::PKG_PLAINTEXT, std::vector<uint8_t>{7, 'c', 'o', 'm', 'm', 'a', 'n', 'd'});
    Feed(PackageType::PKG_PLAINTEXT, std::vector<uint8_t>{9, 'c', 'o'});  // shorter than its route: nothing
    Feed(PackageType::PKG_PLAINTEXT, std::vector<uint8_t>{});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].second, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(got[1].second.empty());
}

TEST_F(SocketlessClient, RequestsBeforeTheHandshakeAreDroppedNotLeftPending) {
    // 0 is the answer for a request that was not sent. Its callback must not be stored either, as
    // no reply could ever release it.
    EXPECT_EQ(client->request("a.b", NetJson::object(), [](const NetReply&, uint32_t) {}), 0u);
    EXPECT_EQ(client->eventManager().CallBackCount(), 0u);
}

TEST_F(SocketlessClient, RequestIdsWrapBefore2To28AndSkipPendingIds) {
    Handshake();
    // The first request takes 2^28-1 and the second wraps to 1, passing over 0 because that means
    // "not sent". Set back to 2^28-1, the search finds that id and 1 still pending and settles on
    // 2.
    client->setNextRequestId(PomeloClient::RequestIdLimit - 1);
    const auto noop = [](const NetReply&, uint32_t) {};
    EXPECT_EQ(client->request("a", NetJson::object(), noop), PomeloClient::RequestIdLimit - 1);
    EXPECT_EQ(client->request("a", NetJson::object(), noop), 1u);
    client->setNextRequestId(PomeloClient::RequestIdLimit - 1);
    EXPECT_EQ(client->request("a", NetJson::object(), noop), 2u) << "ids 2^28-1 and 1 are still waiting";
}

TEST_F(SocketlessClient, DisconnectTwiceAnnouncesTwiceAndDisposesOnce) {
    Handshake();
    // Left unanswered on purpose: disconnect has to drop the waiting callback, which the count of
    // 0 below confirms.
    client->request("a", NetJson::object(), [](const NetReply&, uint32_t) {});
    client->disconnect();
    client->disconnect();
    EXPECT_EQ(states, (std::vector<NetWorkState>{NetWorkState::DISCONNECTED, NetWorkState::DISCONNECTED}));
    EXPECT_EQ(client->eventManager().CallBackCount(), 0u);
    // After disposal a request returns 0 instead of throwing, unlike on a client that had no
    // protocol attached.
    EXPECT_EQ(client->request("a", NetJson::object(), [](const NetReply&, uint32_t) {}), 0u);
}

TEST(ClientWithoutConnection, RequestsAndNotifiesRaiseAnErrorTheCallerCanHandle) {
    auto client = PomeloClient::Create();
    // With no protocol attached this is a misuse by the caller, so it throws; connect reports the
    // same condition by returning false.
    EXPECT_THROW(client->request("a", NetJson::object(), [](const NetReply&, uint32_t) {}), std::logic_error);
    EXPECT_THROW(client->notify("a", NetJson::object()), std::logic_error);
    EXPECT_FALSE(client->connect([](const NetJson&) {}));
}

// The services capture it by reference, so a test moves time on by adding milliseconds to now.
struct FakeClock {
    int64_t now = 1000;
};

TEST(HeartBeat, SendsEveryTickAndDropsAtTheFirstTickPastTwiceTheInterval) {
    FakeClock clock;
    int sent = 0, timeouts = 0;
    HeartBeatService hb(10000, [&] { ++sent; }, [&] { ++timeouts; }, [&] { return clock.now; });
    // Marks time 1000 as the last receipt. The two ticks come at 11000 and 21000, after 10000 and
    // 20000 ms of silence, and the limit of 20000 is not yet passed. One millisecond more makes
    // 20001, and that tick reports the time-out.
    hb.resetTimeout();
    for (int tick = 1; tick <= 2; ++tick) {
        clock.now += 10000;
        hb.sendHeartBeat();
    }
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(hb.timeout(), 20000);
    EXPECT_EQ(timeouts, 0) << "exactly twice the interval is not yet a time-out";
    clock.now += 1;
    hb.sendHeartBeat();
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(sent, 2) << "the timing-out tick sends nothing";
}

TEST(HeartBeat, ReceiptResetsTheSilenceAndShortIntervalsRunNothing) {
    FakeClock clock;
    int timeouts = 0;
    HeartBeatService hb(1000, [] {}, [&] { ++timeouts; }, [&] { return clock.now; });
    hb.resetTimeout();
    clock.now += 1900;
    // Without this second reset the tick would see 3800 ms of silence against a limit of 2000;
    // with it, 1900.
    hb.resetTimeout();
    clock.now += 1900;
    hb.sendHeartBeat();
    EXPECT_EQ(timeouts, 0);
    // One millisecond below the shortest interval that runs, so start() leaves the service
    // stopped.
    HeartBeatService tooShort(999, [] {}, [] {});
    tooShort.start();
    EXPECT_FALSE(tooShort.running());
}

} // namespace
