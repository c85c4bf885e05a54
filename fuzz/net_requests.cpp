// Fuzz target: the request members' reply handling over arbitrary JSON replies; a reply that is refused or
// unreadable must leave no list filled, and must never read as a success.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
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
#include "net/requests/NetLeaveGuild.h"
#include "net/requests/NetListFriend.h"
#include "net/requests/NetListGuestBook.h"
#include "net/requests/NetListMail.h"
#include "net/requests/NetListMyPlayers.h"
#include "net/requests/NetListPlatformBindType.h"
#include "net/requests/NetListStorage.h"
#include "net/requests/NetLoadPlayer.h"
#include "records/json/NetReply.h"

namespace {

/// Counts the entries of every list field a member's table names.
class ListEntries {
public:
    // Runs up over the whole visit: lists of 2 and 3 entries give 5. Nothing resets it, so each
    // measurement needs a new ListEntries.
    size_t count = 0;
    // Scalar fields count nothing; these overloads exist so that a member's Fields can pass every
    // kind of field to this visitor.
    void Int32(std::string_view, int32_t&) {}
    void Int64(std::string_view, int64_t&) {}
    void UInt64(std::string_view, uint64_t&) {}
    void Text(std::string_view, std::string&) {}
    void Date(std::string_view, DateTime&) {}
    // Records are not entered, so a list held inside a record does not add to the count.
    template <class R> void Record(std::string_view, R&) {}
    template <class R> void RequiredRecord(std::string_view, R&) {}
    // The list kinds differ only in how an entry is read, so a size is all that is needed from
    // each of them.
    template <class L> void List(std::string_view, L& list) { count += list.size(); }
    template <class L> void Int32List(std::string_view, L& list) { count += list.size(); }
    template <class L> void Int64List(std::string_view, L& list) { count += list.size(); }
    template <class L> void Delta(std::string_view, L& list) { count += list.size(); }
    template <class L> void Properties(std::string_view, L& list) { count += list.size(); }
};

// Takes one request member through a full cycle: read the reply, check the outcome, reuse the
// member, check that it is empty, read the reply again. A broken rule traps, which the fuzzer
// reports as a crash for that input.
template <class T>
void Feed(const NetReply& reply) {
    // A new object for each call, so no field carries over from another input.
    T request;
    request.OnResponse(reply);
    ListEntries entries;
    request.Fields(entries);
    // For a member without a result code, Failed() alone decides whether the reply counts as
    // refused.
    bool refused = request.Failed();
    // Checked at compile time, because not every member declares resultCode and naming it directly
    // would not build for those.
    if constexpr (requires { request.resultCode; }) {
        // A failed read must not leave an OK code behind, or a caller that tests only the code
        // would take the failure for a success.
        if (request.Failed() && IsOk(request.resultCode)) __builtin_trap();
        // A reply can read well and still carry a refusing code; that counts as refused too.
        refused = refused || !IsOk(request.resultCode);
    }
    // A refused reply that left even one entry traps here, while an accepted one may hold any
    // number.
    if (refused && entries.count != 0) __builtin_trap();
    // Used again: nothing of this reply may be left in a list.
    request.Reuse();
    // A second counter, since the first still holds the total from before Reuse.
    ListEntries after;
    request.Fields(after);
    // Reuse must also clear the failed state, so a member that has just failed starts again like a
    // new one.
    if (after.count != 0 || request.Failed()) __builtin_trap();
    // The second read runs on a reused object instead of a new one; its result is not checked,
    // only that it finishes.
    request.OnResponse(reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    // Parsed once and shared as a const reference, so every member below reads the same document.
    const engine::Result<NetReply> parsed = NetReply::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    const NetReply& reply = *parsed;
    Feed<NetEnter>(reply);
    Feed<NetListMyPlayers>(reply);
    Feed<NetCreatePlayer>(reply);
    Feed<NetLoadPlayer>(reply);
    Feed<NetGetFullPlayerData>(reply);
    Feed<NetListPlatformBindType>(reply);
    Feed<NetGetFreeGachaCount>(reply);
    Feed<NetChangePlayerName>(reply);
    Feed<NetChangePlayerGender>(reply);
    Feed<NetGetPlayerOverviewByName>(reply);
    Feed<NetGetRaidInfoList>(reply);
    Feed<NetGetSanctionList>(reply);
    Feed<NetGetSoldCount>(reply);
    Feed<NetGetWorldList>(reply);
    Feed<NetGiveLike>(reply);
    Feed<NetGreetFriends>(reply);
    Feed<NetInviteGuildPlayer>(reply);
    Feed<NetInvokeMazeGimmick>(reply);
    Feed<NetJoinGuild>(reply);
    Feed<NetLeaveGuild>(reply);
    Feed<NetListFriend>(reply);
    Feed<NetListGuestBook>(reply);
    Feed<NetListMail>(reply);
    Feed<NetListStorage>(reply);
    return 0;
}
