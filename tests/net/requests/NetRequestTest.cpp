// The request family: reply reading by the field table, reuse, and the completion of every send exactly once
// (refusals of an unconnected server client, replaced sends, throwing callbacks, notifies) with the pool return.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "data/enums/ResultCode.h"
#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "net/requests/NetRequest.h"
#include "records/json/NetJson.h"
#include "tests/support/LogCapture.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

/// A member with one field of every kind the table knows.
class NetTestEverything : public NetRequest<NetTestEverything> {
public:
    static constexpr const char* Name = "listMail";
    static constexpr const char* RoutePrefix = "data.mailboxHandler.";

    int32_t resultCode = 0;
    int32_t count = 0;
    int64_t serial = 0;
    uint64_t boardSerial = 0;
    std::string title;
    DateTime when;
    NetGuildData guild;
    std::vector<NetFriendData> friendList;
    std::vector<int32_t> typeList;
    std::vector<int64_t> pidList;
    NetDataList insertedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    // The arguments go only into the body. The members count, serial and title share their names
    // but are filled from replies, so Send itself does not touch them. The body keys come out in
    // the order given here, and a test below compares the whole text, so moving a pair breaks it.
    void Send(int32_t in_count, int64_t in_serial, std::string_view in_title, Callback callback) {
        SendBody(std::move(callback), {{"count", in_count}, {"serial", in_serial}, {"title", in_title}});
    }
    // Each call ties a reply key to the member it fills and picks the conversion: Int32 refuses a
    // fraction or a value out of range, Text also takes a number, List wants an array. resultCode
    // is left out of the table, yet the tests expect it to be set from the reply.
    template <class V>
    void Fields(V& v) {
        v.Int32("count", count);
        v.Int64("serial", serial);
        v.UInt64("boardSerial", boardSerial);
        v.Text("title", title);
        v.Date("when", when);
        v.Record("guild", guild);
        v.List("friendList", friendList);
        v.Int32List("typeList", typeList);
        v.Int64List("pidList", pidList);
        v.Delta("insertedObjects", insertedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};

/// A member whose replies carry no result code.
class NetTestPaged : public NetRequest<NetTestPaged> {
public:
    static constexpr const char* Name = "getRaidInfoList";
    static constexpr const char* RoutePrefix = "center.raidInfoHandler.";

    std::vector<NetRaidInfo> list;
    int32_t page = 0;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    // There is no resultCode member beside these fields, so a reply saying resultCode 0 still has
    // its page read; a netError key does stop the reading.
    template <class V>
    void Fields(V& v) {
        v.List("list", list);
        v.Int32("page", page);
    }
};

class NetTestNotify : public NetNotify<NetTestNotify> {
public:
    static constexpr const char* Name = "leaveChatChannel";
    static constexpr const char* RoutePrefix = "chat.chatHandler.";
    void Send(std::string_view in_channelName, int32_t in_channelIndex) {
        SendBody({{"channelName", in_channelName}, {"channelIndex", in_channelIndex}});
    }
};

// Turns literal JSON into a reply that can be handed straight to OnResponse, with no server. Bad
// JSON records a failure with the text and gives a default NetReply, so the test goes on; EXPECT
// is needed because a fatal ASSERT cannot be used in a function that returns a value.
NetReply MemberReply(const char* text) {
    auto parsed = NetReply::Parse(text);
    EXPECT_TRUE(parsed.Ok()) << text;
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

class RequestFamily : public ::testing::Test {
protected:
    /// Runs frames until `done` holds (the server client answers at fixed steps).
    template <class Pred>
    bool Step(Pred done) {
        return driver.RunUntil(done, 200);
    }
    InstancePoolManager& Pool() { return InstancePoolManager::Instance(); }
    void SetUp() override { test_support::MakeManagers<NetManager, NetRequestWatch>(); }

    engine::testing::TestDriver driver;
};

TEST_F(RequestFamily, ASuccessfulReplyFillsEveryKindOfField) {
    NetTestEverything request;
    int calls = 0;
    request.Send(1, 2, "t", [&](NetTestEverything&) { ++calls; });
    // Several values have an awkward form. Some numbers come as text, 9007199254740993 is 2^53 + 1
    // and would lose its last digit in a double, 4294967296 is 2^32 and needs the 64-bit list,
    // guild is a text that itself holds JSON, and typeList mixes a number with a text. The
    // unlisted key extra must be ignored.
    request.OnResponse(MemberReply(R"({"resultCode":"1","count":"-7","serial":9007199254740993,"boardSerial":"18446744073709551615",
        "title":12.5,"when":"2024-03-01T13:05:00Z","guild":"{\"guild_id\":5,\"name\":\"길드\"}",
        "friendList":[{"pid":1,"friend_pid":2,"extra":true},{"pid":3}],"typeList":[7,"8"],"pidList":[4294967296],
        "insertedObjects":[{"_type":13,"serial_code":1},{"_type":99,"serial_code":2},{"serial_code":3},
                           {"_type":34,"serial_code":4},{"_type":15,"serial_code":5},{"_type":25,"serial_code":6}],
        "updatedPlayerProperties":[{"first":3,"second":"120"}]})"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(request.Failed()) << request.netError;
    EXPECT_EQ(request.resultCode, 1) << "a result code sent as the text \"1\" is a success";
    EXPECT_EQ(request.count, -7);
    EXPECT_EQ(request.serial, 9007199254740993);
    EXPECT_EQ(request.boardSerial, 18446744073709551615u);
    EXPECT_EQ(request.title, "12.5") << "a number read as text is its decimal text";
    EXPECT_EQ(request.when.Year(), 2024);
    EXPECT_EQ(request.when.Hour(), 13);
    EXPECT_EQ(request.guild.guild_id, 5);
    EXPECT_EQ(request.guild.name, "길드");
    ASSERT_EQ(request.friendList.size(), 2u);
    EXPECT_EQ(request.friendList[0].friend_pid, 2);
    EXPECT_EQ(request.friendList[1].pid, 3);
    EXPECT_EQ(request.typeList, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(request.pidList, (std::vector<int64_t>{4294967296}));
    // Six entries arrive with serial codes 1 to 6. Codes 2 (kind 99) and 3 (no kind) drop out,
    // which leaves 1, 4, 5 and 6.
    ASSERT_EQ(request.insertedObjects.size(), 4u) << "kinds 99 and none are skipped, the rest kept in order";
    const std::vector<NET_DATA_TYPE> kinds = {NET_DATA_TYPE::BAG, NET_DATA_TYPE::PENDING_BAG, NET_DATA_TYPE::BENEFIT,
                                              NET_DATA_TYPE::ITEM_ASSEMBLE};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(request.insertedObjects[i]->_type, kinds[i]) << i;
    EXPECT_NE(dynamic_cast<NetBagData*>(request.insertedObjects[1].get()), nullptr) << "a pending entry is a bag entry";
    ASSERT_EQ(request.updatedPlayerProperties.size(), 1u);
    EXPECT_EQ(request.updatedPlayerProperties[0].second, "120");
}

// One reply and the state expected after it. resultCode and failed are separate: a server refusal
// with code 52 is not failed, since the server did answer, while an unreadable success ends as
// code 0 and failed.
struct MemberReplyCase {
    const char* name;
    const char* reply;
    int32_t resultCode;
    bool failed;  // ended without a usable server reply
    // Both this and friends are 0 in every row, though several replies carry a count or a friend:
    // a refusal reads none and a failure keeps none.
    int32_t count;
    size_t friends;
};

class RequestReplies : public RequestFamily, public ::testing::WithParamInterface<MemberReplyCase> {};

TEST_P(RequestReplies, ResultCodeAndFieldsAfterOneReply) {
    const MemberReplyCase& c = GetParam();
    LogCapture logs;
    NetTestEverything request;
    request.guild.name = "earlier";
    int calls = 0;
    request.Send(1, 2, "t", [&](NetTestEverything&) { ++calls; });
    request.OnResponse(MemberReply(c.reply));
    EXPECT_EQ(calls, 1) << "the sender hears back once, whatever the reply";
    EXPECT_EQ(request.resultCode, c.resultCode);
    EXPECT_EQ(request.Failed(), c.failed) << request.netError;
    EXPECT_EQ(request.count, c.count);
    EXPECT_EQ(request.friendList.size(), c.friends);
    // Fields read before the bad one must be gone too: with count 4 and then a friendList that is
    // no array, count ends as 0, not 4.
    if (c.failed) {
        EXPECT_TRUE(request.insertedObjects.empty() && request.typeList.empty() && request.title.empty());
        EXPECT_TRUE(logs.Contains("NetRequest listMail")) << "a failure is logged by request name";
    }
}

// 2147483648 is one more than the 32-bit maximum, so it fails as a fraction or null does. A
// netError key marks a failure made by the client: its code 15 is kept, but a code of 1 becomes 0,
// so a sender that checks just the code cannot take it for success. The lambda turns name into the
// test name, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestReplies,
    ::testing::Values(
        MemberReplyCase{"RefusedReadsNothing", R"({"resultCode":52,"count":3,"friendList":[{"pid":1}]})", 52, false, 0, 0},
        MemberReplyCase{"NoResultCodeIsAFailureCode", R"({"count":3})", 0, false, 0, 0},
        MemberReplyCase{"MissingKeysGiveZeros", R"({"resultCode":1})", 1, false, 0, 0},
        MemberReplyCase{"FractionIsUnreadable", R"({"resultCode":1,"count":1.5,"friendList":[{"pid":1}]})", 0, true, 0, 0},
        MemberReplyCase{"OutOfRangeIsUnreadable", R"({"resultCode":1,"count":2147483648})", 0, true, 0, 0},
        MemberReplyCase{"NullNumberIsUnreadable", R"({"resultCode":1,"count":null})", 0, true, 0, 0},
        MemberReplyCase{"ListThatIsNoArray", R"({"resultCode":1,"count":4,"friendList":{"pid":1}})", 0, true, 0, 0},
        MemberReplyCase{"NumberListWithText", R"({"resultCode":1,"count":4,"typeList":[1,"x"]})", 0, true, 0, 0},
        MemberReplyCase{"RecordThatIsNoObject", R"({"resultCode":1,"guild":7})", 0, true, 0, 0},
        MemberReplyCase{"DateThatIsNoDate", R"({"resultCode":1,"when":"yesterday"})", 0, true, 0, 0},
        MemberReplyCase{"ResultCodeText", R"({"resultCode":"ok"})", 0, true, 0, 0},
        MemberReplyCase{"ClientMadeFailure", R"({"resultCode":15,"netError":"not connected","count":4})", 15, true, 0, 0},
        MemberReplyCase{"ClientMadeFailureNeverReadsAsSuccess", R"({"resultCode":1,"netError":"x","count":4})", 0, true, 0, 0},
        MemberReplyCase{"NoObjectAtAll", R"([1,2])", 0, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one guild record: guild_id stays 5 through reuse and a refusal, and becomes 0 after the
// empty success. No Send is made, so OnResponse also has to work with no callback set.
TEST_F(RequestFamily, NestedRecordsSurviveReuseAndFailuresButNotAnEmptySuccess) {
    NetTestEverything request;
    request.OnResponse(MemberReply(R"({"resultCode":1,"count":3,"title":"a","guild":{"guild_id":5},"friendList":[{"pid":1}],
                                "pidList":[1],"insertedObjects":[{"_type":13}],"updatedPlayerProperties":[{"first":1}]})"));
    request.Reuse();
    EXPECT_EQ(request.resultCode, 0);
    EXPECT_EQ(request.count, 0);
    EXPECT_EQ(request.title, "");
    EXPECT_TRUE(request.friendList.empty() && request.pidList.empty() && request.insertedObjects.empty() &&
                request.updatedPlayerProperties.empty());
    EXPECT_EQ(request.guild.guild_id, 5) << "reuse keeps nested records";

    request.OnResponse(MemberReply(R"({"resultCode":0,"guild":{"guild_id":6}})"));
    EXPECT_EQ(request.guild.guild_id, 5) << "a refusal reads no record";
    request.OnResponse(MemberReply(R"({"resultCode":1,"count":"x","guild":{"guild_id":6}})"));
    EXPECT_TRUE(request.Failed());
    // There is no Reuse between these replies, so OnResponse itself has to clear the failed state
    // left by the unreadable count.
    request.OnResponse(MemberReply(R"({"resultCode":1})"));
    EXPECT_FALSE(request.Failed()) << "the next reply starts without the earlier failure";
    EXPECT_EQ(request.guild.guild_id, 0) << "a success without the key leaves no record";
}

TEST_F(RequestFamily, MembersWithoutResultCodeReadEveryReplyButNoFailure) {
    NetTestPaged request;
    request.OnResponse(MemberReply(R"({"list":[{"roomId":"r1","playerMax":3}],"page":2})"));
    ASSERT_EQ(request.list.size(), 1u);
    EXPECT_EQ(request.list[0].roomId, "r1");
    EXPECT_EQ(request.page, 2);

    request.Reuse();
    request.OnResponse(MemberReply(R"({"resultCode":0,"page":4})"));
    EXPECT_EQ(request.page, 4) << "an error code is no reason to skip the fields";
    request.Reuse();
    request.OnResponse(MemberReply(R"({"resultCode":15,"netError":"time-out","list":[{"roomId":"r1"}],"page":4})"));
    EXPECT_TRUE(request.Failed());
    EXPECT_TRUE(request.list.empty());
    EXPECT_EQ(request.page, 0);
}

// Take hands out a pooled object that returns itself after its callback, so the test must not
// release it. Nothing is connected, so the answer is a refusal made by the client, and it comes in
// a later frame.
TEST_F(RequestFamily, ARefusedSendCallsBackOnceLaterAndTheTakenObjectGoesBackOnce) {
    NetTestEverything* request = NetTestEverything::Take();
    int calls = 0;
    int32_t code = -1;
    std::string error;
    // Code and error are copied out here because the object goes back to the pool once the
    // callback is done, and its fields no longer belong to this sender.
    request->Send(3, -4, "이름", [&](NetTestEverything& r) {
        ++calls;
        code = r.resultCode;
        error = r.netError;
    });
    ASSERT_NE(request->Packet(), nullptr);
    EXPECT_EQ(request->Packet()->Name, "listMail");
    EXPECT_EQ(NetJsonText(request->Packet()->Message), R"({"count":3,"serial":-4,"title":"이름"})");
    EXPECT_EQ(calls, 0) << "never called back inside Send";
    EXPECT_TRUE(request->InFlight());
    ASSERT_TRUE(Step([&] { return calls > 0; }));
    // Ten more frames leave time for a second callback or a second return to show up in the
    // counts.
    driver.Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, static_cast<int32_t>(RESULT_CODE::ERR_NOT_ONLINE));
    EXPECT_EQ(error, "not connected");
    EXPECT_EQ(Pool().UsedCount<NetTestEverything>(), 0u);
    EXPECT_EQ(Pool().FreeCount<NetTestEverything>(), 1u);
    EXPECT_EQ(NetTestEverything::Take(), request) << "the returned object is the next one handed out";
}

TEST_F(RequestFamily, ASendAgainBeforeTheReplyReplacesTheEarlierOne) {
    NetTestEverything request;
    std::vector<int> calls;
    request.Send(1, 1, "", [&](NetTestEverything&) { calls.push_back(1); });
    request.Reuse();
    request.Send(2, 2, "", [&](NetTestEverything&) { calls.push_back(2); });
    ASSERT_TRUE(Step([&] { return !calls.empty(); }));
    // These frames give the first send's answer time to arrive. calls must stay {2}; {1, 2} or {2,
    // 2} would mean the stale answer got through.
    driver.Frames(20);
    EXPECT_EQ(calls, std::vector<int>{2}) << "the earlier send's answer is ignored";
    EXPECT_FALSE(request.InFlight());
}

TEST_F(RequestFamily, AThrowingCallbackStillReturnsTheObject) {
    NetTestEverything* request = NetTestEverything::Take();
    request->Send(1, 1, "", [](NetTestEverything&) { throw std::runtime_error("table miss"); });
    // Capturing starts after Send but before any frame runs, which is early enough because the
    // callback does not run inside Send.
    LogCapture logs;
    ASSERT_TRUE(Step([&] { return Pool().FreeCount<NetTestEverything>() == 1; }));
    EXPECT_EQ(Pool().UsedCount<NetTestEverything>(), 0u);
    EXPECT_TRUE(logs.Contains("table miss")) << "the server client logs what the handler threw";
}

TEST_F(RequestFamily, AnObjectSentAgainFromItsCallbackGoesBackAfterTheSecondAnswer) {
    NetTestEverything* request = NetTestEverything::Take();
    int calls = 0;
    // The lambda has to name itself, so it lives in a std::function captured by reference. That
    // variable must last until the second answer, as the callback uses both it and calls.
    std::function<void(NetTestEverything&)> again = [&](NetTestEverything& r) {
        // The send inside the callback puts the object in flight again, so the return that would
        // follow the first answer has to be held back until the second.
        if (++calls == 1) r.Send(2, 2, "", again);
    };
    request->Send(1, 1, "", again);
    ASSERT_TRUE(Step([&] { return calls == 1; }));
    EXPECT_EQ(Pool().UsedCount<NetTestEverything>(), 1u) << "still waiting for its second answer";
    ASSERT_TRUE(Step([&] { return calls == 2; }));
    EXPECT_EQ(Pool().UsedCount<NetTestEverything>(), 0u);
    EXPECT_EQ(Pool().FreeCount<NetTestEverything>(), 1u);
}

TEST_F(RequestFamily, HeldObjectsStayWithTheirSender) {
    // AddInstance takes the object without the automatic return that comes with Take, so it stays
    // counted as used after its answer until RemoveInstance is called.
    NetTestEverything* request = Pool().AddInstance<NetTestEverything>();
    bool called = false;
    request->Send(1, 1, "", [&](NetTestEverything&) { called = true; });
    ASSERT_TRUE(Step([&] { return called; }));
    EXPECT_EQ(Pool().UsedCount<NetTestEverything>(), 1u) << "the sender that took it returns it";
    Pool().RemoveInstance(request);
    EXPECT_EQ(Pool().FreeCount<NetTestEverything>(), 1u);
}

TEST_F(RequestFamily, NotifiesGoBackAtOnceAndNeverAnswer) {
    NetTestNotify* notify = NetTestNotify::Take();
    notify->Send("GL", 1);
    // Send has already returned the object to the pool, but its packet can still be read here, as
    // nothing has taken the object again yet.
    ASSERT_NE(notify->Packet(), nullptr);
    EXPECT_EQ(NetJsonText(notify->Packet()->Message), R"({"channelName":"GL","channelIndex":1})");
    EXPECT_EQ(Pool().UsedCount<NetTestNotify>(), 0u);
    EXPECT_EQ(Pool().FreeCount<NetTestNotify>(), 1u);
    driver.Frames(10);
    EXPECT_EQ(NetManager::Instance().PendingResponseCount(), 0u);
}

} // namespace
