// What each request member writes: its request name and its body, keys in body order, as exact JSON text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/testing/TestDriver.h"
#include "net/NetManager.h"
#include "net/NetManagerUtil.h"
#include "net/NetPacket.h"
#include "records/json/NetJson.h"
#include "net/requests/NetBindLoginPlatform.h"
#include "net/requests/NetChangePlayerGender.h"
#include "net/requests/NetChangePlayerName.h"
#include "net/requests/NetCreatePlayer.h"
#include "net/requests/NetEnter.h"
#include "net/requests/NetGetFreeGachaCount.h"
#include "net/requests/NetGetFullPlayerData.h"
#include "net/requests/NetGetPlayerOverviewByName.h"
#include "net/requests/NetGetRaidInfoList.h"
#include "net/requests/NetGetSanctionList.h"
#include "net/requests/NetGetSoldCount.h"
#include "net/requests/NetGetWorldList.h"
#include "net/requests/NetGiveLike.h"
#include "net/requests/NetGreetFriends.h"
#include "net/requests/NetInviteGuildPlayer.h"
#include "net/requests/NetInvokeMazeGimmick.h"
#include "net/requests/NetJoinGuild.h"
#include "net/requests/NetLeaveChatChannel.h"
#include "net/requests/NetLeaveGuild.h"
#include "net/requests/NetLeaveRoom.h"
#include "net/requests/NetLeaveWorld.h"
#include "net/requests/NetListFriend.h"
#include "net/requests/NetListGuestBook.h"
#include "net/requests/NetListMail.h"
#include "net/requests/NetListStorage.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"
#include "net/requests/NetLoadLoginPlatformBind.h"
#include "net/requests/NetLoadPlayer.h"
#include "net/requests/NetPing.h"
#include "net/requests/NetRequestWatch.h"
#include "tests/support/Managers.h"

namespace {

using SentPair = std::pair<std::string, std::string>;

/// Sends a fresh T with `args` (the server client refuses it: nothing listens) and gives the packet it wrote.
template <class T, class... Args>
std::function<SentPair()> Send(Args... args) {
    // The send is put off until the test calls the lambda, because kRequestBodies is filled before
    // main, when SetUp has not made the managers yet. The arguments are captured by copy; texts
    // are string literals, so the copied pointers stay valid until then.
    return [=]() -> SentPair {
        T request;
        // A notify takes its body arguments alone. A request also wants a callback, given as
        // nullptr because the test looks at the packet and not at the answer.
        if constexpr (std::is_base_of_v<NetNotify<T>, T>) request.Send(args...);
        else request.Send(args..., nullptr);
        const NET_PACKET* packet = request.Packet();
        // Without a packet the pair is empty, so the name check fails with a readable message
        // instead of a null pointer being followed.
        if (!packet) return {};
        // Both texts are copied out before request is destroyed at the end of the lambda, so the
        // pair does not point into its packet.
        return {packet->Name, NetJsonText(packet->Message)};
    };
}

// The name has three uses: the expected packet name, the key looked up in the route table and the
// name of the generated test. It therefore has to be unique among the rows.
struct RequestBodyCase {
    const char* name;
    // The std::function hides the member type, so that rows for different classes fit in one
    // array.
    std::function<SentPair()> send;
    // Compared as text, so key order, spacing and escaping all count; a member that sends no
    // values has {}.
    const char* body;
    const char* routePrefix;
};

// Some values probe the number width: 9007199254740993 is 2^53 + 1, which a double cannot hold,
// and 4294967297 is 2^32 + 1, which would shrink to 1 in 32 bits. The 64-bit arguments are spelled
// int64_t{...} since the template keeps the type it is given. The quote in the changePlayerName
// row must come out escaped. loadLoginPlatformBind and bindLoginPlatform write the same body, so
// the name is what tells them apart.
const RequestBodyCase kRequestBodies[] = {
    {"enter", Send<NetEnter>(100, "tok==", 2, 12, 1), R"({"version":100,"token":"tok==","os_type":2,"store":12,"push_alarm":1})",
     NetEnter::RoutePrefix},
    {"listMyPlayers", Send<NetListMyPlayers>(), "{}", NetListMyPlayers::RoutePrefix},
    {"createPlayer", Send<NetCreatePlayer>("무명의용사", 3, 1, 2, 3, 5),
     R"({"name":"무명의용사","job":3,"gender":1,"hairIdx":2,"faceIdx":3,"colorIdx":5})", NetCreatePlayer::RoutePrefix},
    {"loadPlayer", Send<NetLoadPlayer>(int64_t{9007199254740993}, int64_t{-1}), R"({"pid":9007199254740993,"udid":-1})",
     NetLoadPlayer::RoutePrefix},
    {"getFullPlayerData", Send<NetGetFullPlayerData>(), "{}", NetGetFullPlayerData::RoutePrefix},
    {"listPlatformBindType", Send<NetListPlatformBindType>(), "{}", NetListPlatformBindType::RoutePrefix},
    {"getFreeGachaCount", Send<NetGetFreeGachaCount>(), "{}", NetGetFreeGachaCount::RoutePrefix},
    {"ping", Send<NetPing>(10000), R"({"value":10000})", NetPing::RoutePrefix},
    {"changePlayerName", Send<NetChangePlayerName>("새 이름\""), R"({"name":"새 이름\""})", NetChangePlayerName::RoutePrefix},
    {"changePlayerGender", Send<NetChangePlayerGender>(1), R"({"gender":1})", NetChangePlayerGender::RoutePrefix},
    {"getPlayerOverviewByName", Send<NetGetPlayerOverviewByName>("용사", 1, 4),
     R"({"targetName":"용사","page":1,"countPerPage":4})", NetGetPlayerOverviewByName::RoutePrefix},
    {"getRaidInfoList", Send<NetGetRaidInfoList>(2, 10), R"({"page":2,"countPerPage":10})", NetGetRaidInfoList::RoutePrefix},
    {"getSanctionList", Send<NetGetSanctionList>(), "{}", NetGetSanctionList::RoutePrefix},
    {"getSoldCount", Send<NetGetSoldCount>(), "{}", NetGetSoldCount::RoutePrefix},
    {"getWorldList", Send<NetGetWorldList>(), "{}", NetGetWorldList::RoutePrefix},
    {"giveLike", Send<NetGiveLike>(int64_t{4294967297}), R"({"targetPid":4294967297})", NetGiveLike::RoutePrefix},
    {"greetFriends", Send<NetGreetFriends>(), "{}", NetGreetFriends::RoutePrefix},
    {"inviteGuildPlayer", Send<NetInviteGuildPlayer>(int64_t{7}), R"({"targetPid":7})", NetInviteGuildPlayer::RoutePrefix},
    {"invokeMazeGimmick", Send<NetInvokeMazeGimmick>(25, 2), R"({"targetTile":25,"selectedIndex":2})",
     NetInvokeMazeGimmick::RoutePrefix},
    {"joinGuild", Send<NetJoinGuild>(int64_t{-9}, 1, ""), R"({"guildId":-9,"invitationJoin":1,"applicationJoinMessage":""})",
     NetJoinGuild::RoutePrefix},
    {"leaveChatChannel", Send<NetLeaveChatChannel>("KR", 3), R"({"channelName":"KR","channelIndex":3})",
     NetLeaveChatChannel::RoutePrefix},
    {"leaveGuild", Send<NetLeaveGuild>(), "{}", NetLeaveGuild::RoutePrefix},
    {"leaveRoom", Send<NetLeaveRoom>(), "{}", NetLeaveRoom::RoutePrefix},
    {"leaveWorld", Send<NetLeaveWorld>(), "{}", NetLeaveWorld::RoutePrefix},
    {"listFriend", Send<NetListFriend>(), "{}", NetListFriend::RoutePrefix},
    {"listGuestBook", Send<NetListGuestBook>(int64_t{12}, 3), R"({"targetPid":12,"page":3})", NetListGuestBook::RoutePrefix},
    {"listMail", Send<NetListMail>(), "{}", NetListMail::RoutePrefix},
    {"listStorage", Send<NetListStorage>(), "{}", NetListStorage::RoutePrefix},
    {"loadLoginPlatformBind", Send<NetLoadLoginPlatformBind>(7, "code", "user-1"),
     R"({"platformType":7,"platformToken":"code","platformUserId":"user-1"})", NetLoadLoginPlatformBind::RoutePrefix},
    {"bindLoginPlatform", Send<NetBindLoginPlatform>(7, "code", "user-1"),
     R"({"platformType":7,"platformToken":"code","platformUserId":"user-1"})", NetBindLoginPlatform::RoutePrefix},
};

class RequestBodies : public ::testing::TestWithParam<RequestBodyCase> {
protected:
    // The managers have to exist before the first Send and before the route table is filled, and
    // gtest runs this ahead of each case.
    void SetUp() override { test_support::MakeManagers<NetManager, NetRequestWatch>(); }
    engine::testing::TestDriver driver;
};

TEST_P(RequestBodies, NameAndBodyInOrder) {
    const RequestBodyCase& c = GetParam();
    const SentPair sent = c.send();
    EXPECT_EQ(sent.first, c.name);
    EXPECT_EQ(sent.second, c.body);
    // The route table (filled after every handshake) must know the name under the member's prefix.
    NetManagerUtil::RegisterPacketDestServer(NetManager::Instance());
    // An unregistered name shows up as (none) in the failure text. The expected prefix comes from
    // the member's own constant, so what is checked is that the table and the class agree, not how
    // the prefix is spelled.
    EXPECT_EQ(NetManager::Instance().FindPacketDest(c.name).value_or("(none)"), c.routePrefix);
}

INSTANTIATE_TEST_SUITE_P(Members, RequestBodies, ::testing::ValuesIn(kRequestBodies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
