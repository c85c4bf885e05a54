// Fuzz target: the social and competitive request members and the facade's reply handlers fed one arbitrary
// reply each, over a running player store; and the social pushes through the push dispatcher.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/testing/TestDriver.h"
#include "records/json/NetReply.h"
#include "records/NetDataJson.h"
#include "records/NetPlayerData.h"
#include "net/NetPacket.h"
#include "online/OnlineManager.h"
#include "online/PushPacketProcessor.h"
#include "net/requests/NetArenaRequests.h"
#include "net/requests/NetFriendChatRequests.h"
#include "net/requests/NetGuildRequests.h"
#include "net/requests/NetMazeRequests.h"
#include "net/requests/NetRoomWorldRequests.h"
#include "player/UserManager.h"
#include "core/resources/ResourceManager.h"
#include "core/time/TimeManager.h"
#include "data/tables/TableManager.h"
#include "player/chat/ChattingManager.h"
#include "player/quest/QuestManager.h"
#include "tests/support/Managers.h"
#include "shell/startup/GameStartup.h"

namespace {

// Builds the driver and the managers on the first call and hands back the same driver afterwards.
// The player store therefore lives through the whole process, and what one input writes to it is
// still there for the next, so a crash can depend on the inputs that came before.
engine::testing::TestDriver& Driver() {
    // Held by a pointer that is never deleted, so the driver is not torn down at process exit.
    static engine::testing::TestDriver* driver = [] {
        engine::Log::SetConsoleEnabled(false);
        // Made before the managers, so they are created while a test driver exists.
        auto* d = new engine::testing::TestDriver();
        // The managers the handlers find (no tables are loaded: a lookup finds no row).
        test_support::MakeManagers<ResourceManager, TableManager, TimeManager, OnlineManager>();
        // Stands between the two manager groups; keep the order when adding a manager, since a
        // later one may look up an earlier one as it is made.
        MakeWorldEventManagers();
        test_support::MakeManagers<UserManager, ChattingManager, QuestManager>();
        // Needs UserManager to exist already. It gives the handlers an empty player record to work
        // on in place of a null pointer.
        UserManager::Instance().PlayerData = std::make_unique<NetPlayerData>();
        return d;
    }();
    return *driver;
}

/// A member read from the reply, then handed to `handle` (the facade's handler, or nothing).
template <class T, class Handle>
void Feed(const NetReply& reply, Handle handle) {
    // Local to the call, so only the managers behind the handler carry state from one Feed to the
    // next.
    T request;
    request.OnResponse(reply);
    // The handler gets the request by reference and may change it, so the reuse below starts from
    // whatever state the handler left.
    handle(request);
    request.Reuse();
    // Reads the reply a second time into the reused request, which must cope with a member that
    // has been filled and handled before.
    request.OnResponse(reply);
}

// For members with no handler to run here: the empty callable leaves just the two reads and the
// reuse between them.
template <class T>
void Read(const NetReply& reply) {
    Feed<T>(reply, [](T&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Has to come first: the Instance() calls below rely on the managers it makes. The returned
    // driver is not needed here.
    Driver();
    const engine::Result<NetReply> parsed = NetReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const NetReply& reply = *parsed;
    OnlineManager& online = OnlineManager::Instance();
    // Stands in for the caller's callback in handlers that are given one; the code they report is
    // dropped.
    const auto ignoreCode = [](RESULT_CODE) {};

    // The lambdas take auto& because Feed's first template argument already fixes the request
    // type. The second handler argument is constant, so only its true case is run.
    Feed<NetSubmitArenaBattleResult>(reply, [&](auto& r) { online.OnReceiveResultArena(r, true); });
    // Null is passed where a caller could supply something of its own, so this handler must run
    // without it.
    Feed<NetUpdateGuildInfo>(reply, [&](auto& r) { online.OnReceiveUpdateGuildInfo(r, nullptr); });
    Feed<NetGetGuildData>(reply, [&](auto& r) { online.OnReceiveGetGuildData(r, nullptr); });
    Feed<NetJoinGuild>(reply, [&](auto& r) { online.OnReceiveJoinGuild(r); });
    Feed<NetLeaveGuild>(reply, [&](auto& r) { online.OnReceiveLeaveGuild(r); });
    Feed<NetAddGuildBoard>(reply, [&](auto& r) { online.OnReceiveAddGuildBoard(r); });
    Feed<NetGetGuildBoardList>(reply, [&](auto& r) { online.OnReceiveGetGuildBoardList(r); });
    Feed<NetRemoveGuildBoard>(reply, [&](auto& r) { online.OnReceiveRemoveGuildBoard(r, ignoreCode); });
    Feed<NetAnswerApplicant>(reply, [&](auto& r) { online.OnReceiveAnswerApplicant(r, nullptr); });
    Feed<NetBanGuildPlayer>(reply, [&](auto& r) { online.OnReceiveBanGuildPlayer(r); });
    Feed<NetAppointGuildRole>(reply, [&](auto& r) { online.OnReceiveAppointGuildRole(r); });
    Feed<NetEnterChatChannel>(reply, [&](auto& r) { online.OnEnterChannel(r, nullptr); });
    Feed<NetGetChatHistory>(reply, [&](auto& r) { online.OnReceiveChatHistory(r); });
    Feed<NetWhisperChat>(reply, [&](auto& r) { online.OnReceiveWhisperChat(r); });
    // The same request type is fed twice, because sending a friend request and accepting one use
    // it with different handlers.
    Feed<NetRequestFriend>(reply, [&](auto& r) { online.OnReceiveRequestFriend(r, ignoreCode); });
    Feed<NetRequestFriend>(reply, [&](auto& r) { online.OnReceiveAcceptFriend(r, ignoreCode); });
    Feed<NetRejectFriend>(reply, [&](auto& r) { online.OnReceiveRejectFriend(r, ignoreCode); });
    Feed<NetGreetFriends>(reply, [&](auto& r) { online.OnReceiveGreestFriends(r); });

    Read<NetCreateGuild>(reply);
    Read<NetGetJoinableGuildList>(reply);
    Read<NetSearchGuildByName>(reply);
    Read<NetWriteGuestBook>(reply);
    Read<NetGetArenaHistoryList>(reply);
    Read<NetGetArenaRankList>(reply);
    Read<NetGetArenaTargetList>(reply);
    Read<NetGetMyArenaRankingAndScore>(reply);
    Read<NetCreateRaidRoom>(reply);
    Read<NetEnterRaidRoom>(reply);
    Read<NetEnterWorld>(reply);
    Read<NetMovePlayer>(reply);
    Read<NetEnterMaze>(reply);
    Read<NetClearMazeTile>(reply);

    // The social pushes, each with the whole input as its payload.
    PushPacketProcessor dispatcher(online);
    // The name comes from this list and not from the input, so even the reply {} is dispatched 16
    // times, once under each name.
    for (const char* name : {"chat", "friendRequested", "friendAccepted", "friendRejected", "applyResultFromGuild",
                             "banResultFromGuild", "playerEnter", "playerLeave", "playerMove", "playerUpdate",
                             "playerReady", "raidPrepare", "raidRoomState", "roomChat", "passwordChange", "roomBan"}) {
        // A new packet each round, so nothing a handler does to one reaches the next name.
        NET_PACKET push;
        push.Name = name;
        // Assigned from a const reference, so reply is not moved from and stays usable for the
        // next name.
        push.Received = reply;
        (void)dispatcher.Dispatch(push);
    }
    return 0;
}
