// OnlineManager: the push handlers and the wrappers of later requests (the login road is OnlineManagerLogin.cpp).
#include "online/OnlineManager.h"

#include <string>

#include "core/log/LogManager.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "net/NetManager.h"
#include "net/requests/NetChangePlayerName.h"
#include "online/OnlineNotices.h"
#include "player/UserManager.h"
#include "player/chat/ChattingManager.h"
#include "player/notices/PlayerNotices.h"
#include "player/record/GameRecorder.h"
#include "player/social/FriendUtil.h"
#include "player/social/GuildHandler.h"
#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/NetSocialData.h"
#include "world/driver/GameManager.h"
#include "world/ecs/GameEventManager.h"
#include "world/events/TownEvents.h"

// ---- Push handlers ----

void OnlineManager::OnPlayerEnter(const NetGamePlayerInfo* playerData) {
    // An absent record arrives as null and is dropped, so the code below can dereference it.
    if (!playerData) return;
    OnlineNotices& notices = OnlineNotices::Get();
    // An open raid room takes the newcomer and the town event is not raised; the same push serves
    // both places, and the room check decides which.
    if (notices.IsRaidRoomOpen()) notices.RaidRoomAddPlayerInfo(*playerData);
    else GameEventManager::Instance().GetGameEvent<TownPlayerEnterEvent>().SetPlayerInfo(playerData).Notify();
}

// Routed like OnPlayerEnter. Only the room gets leaderPid, since the leader may change when a
// member leaves; the town event carries the pid alone.
void OnlineManager::OnPlayerLeave(int64_t pid, int64_t leaderPid) {
    OnlineNotices& notices = OnlineNotices::Get();
    if (notices.IsRaidRoomOpen()) notices.RaidRoomRemovePlayerInfo(pid, leaderPid);
    else GameEventManager::Instance().GetGameEvent<TownPlayerLeaveEvent>().SetPid(pid).Notify();
}

// Raises the town event whether or not a raid room is open, unlike enter and leave. The move type
// is not passed on.
void OnlineManager::OnPlayerMove(int64_t pid, int32_t oldPosition, int32_t newPosition, int32_t /*moveType*/) {
    GameEventManager::Instance()
        .GetGameEvent<TownPlayerMoveEvent>()
        .SetPid(pid)
        .SetOldPosition(oldPosition)
        .SetNewPosition(newPosition)
        .Notify();
}

// The push is accepted and changes nothing.
void OnlineManager::OnPlayerUpdate(const NetGamePlayerInfo* /*playerData*/) {}

// Ready marks matter only inside a raid room, so one that arrives with no room open is dropped.
void OnlineManager::OnPlayerReady(int64_t pid, int32_t ready) {
    OnlineNotices& notices = OnlineNotices::Get();
    if (notices.IsRaidRoomOpen()) notices.RaidRoomPlayerReady(pid, ready);
}

// Forwarded without the open-room check. The notice takes the seed first, then the members.
void OnlineManager::OnRaidPrepare(const std::vector<NetGamePlayerInfo>& playerInfoList, int64_t randomSeed,
                                  int32_t raidAttrIdx) {
    OnlineNotices::Get().RaidRoomPrepare(randomSeed, playerInfoList, raidAttrIdx);
}

// No open-room check here, because this push is what opens the room with its members, leader,
// title and password.
void OnlineManager::OnRaidRoomState(const std::vector<NetGamePlayerInfo>& playerInfoList, int32_t raidAttrIdx,
                                    int64_t leaderPid, std::string_view title, std::string_view password) {
    OnlineNotices::Get().OpenRaidRoom(playerInfoList, raidAttrIdx, leaderPid, title, password);
}

void OnlineManager::OnRaidStart() {
    // Without a world driver there is nothing to start, and the push is ignored.
    if (!GameManager::IsNull()) GameManager::Instance().Play();
}

void OnlineManager::OnRaidClearReward(const std::vector<std::unique_ptr<NetData>>&,
                                      const std::vector<std::unique_ptr<NetData>>&,
                                      const std::vector<NetIntStringPairInfo>&) {}

// Closes the room whatever the result code says; with no room open nothing happens.
void OnlineManager::OnRoomBan(int32_t /*resultCode*/) {
    OnlineNotices& notices = OnlineNotices::Get();
    if (notices.IsRaidRoomOpen()) notices.CloseRaidRoom();
}

void OnlineManager::OnRoomChat(int64_t, std::string_view) {}

// Only an open room has a password to replace.
void OnlineManager::OnPasswordChange(std::string_view password) {
    OnlineNotices& notices = OnlineNotices::Get();
    if (notices.IsRaidRoomOpen()) notices.RaidRoomPasswordChange(password);
}

void OnlineManager::OnChat(const NetChatInfo* chatInfo) {
    if (chatInfo) ChattingManager::Instance().AddChatInfo(*chatInfo, true);
}

void OnlineManager::OnNotice(std::string_view name, std::string_view message) { OnlineNotices::Get().ShowNotice(name, message); }

// The push gives the name first while FriendUtil takes the pid first, so the arguments swap here.
// A rejection needs the pid alone.
void OnlineManager::OnFriendRequested(std::string_view name, int64_t pid) { FriendUtil::AddRequester(pid, name); }
void OnlineManager::OnFriendAccepted(std::string_view name, int64_t pid) { FriendUtil::ApproveFriend(pid, name); }
void OnlineManager::OnFriendRejected(std::string_view, int64_t pid) { FriendUtil::RemoveFriend(pid); }

// The store gets the guild before the notice goes out, so a screen that reads the store on
// GuildEnter finds the new guild. The member record is optional and is set after the guild.
void OnlineManager::OnApplyResultFromGuild(const NetGuildData* guild, const NetPlayerOverviewData* playerOverview) {
    UserManager& store = UserManager::Instance();
    store.SetGuildData(guild);
    if (playerOverview) store.GetGuildHandler().SetMemberInfo(*playerOverview);
    OnlineNotices::Get().GuildEnter(true);
}

// The record in the push is not used: the ban always clears the stored guild, then tells the
// screens, then shows the message.
void OnlineManager::OnBanResultFromGuild(const NetGuildData* /*guild*/) {
    UserManager::Instance().SetGuildData(nullptr);
    OnlineNotices::Get().GuildEnter(false);
    PlayerNotices::Get().SetSimpleMessage(GuildBannedMessage, 0);
}

void OnlineManager::OnRecordResult(int32_t resultCode, int64_t thisSaveCount, int64_t serverSaveCount,
                                   const std::vector<std::unique_ptr<NetData>>& insertedObjects) {
    // Without a player store the pid falls back to 0, so the verdict can still be handed to the
    // recorder.
    const int64_t pid = UserManager::IsNull() ? 0 : UserManager::Instance().Pid;
    // Runs for acceptance and refusal alike, before the branch, so the answered record is settled
    // either way.
    GameRecorder::OnRecordVerdict(pid, thisSaveCount);
    if (!IsOk(resultCode)) {
        // Joins the result name or number, the answered save count and the server's save count
        // with "//", for example "...//7//6" for record 7 when the server stands at 6.
        const std::string line = "recordResult : " + EnumToNameOrNumber(static_cast<RESULT_CODE>(resultCode)) + "//" +
                                 std::to_string(thisSaveCount) + "//" + std::to_string(serverSaveCount);
        engine::Log::Warning(line);
        LogManager::Instance().SendWebLog(line);
        // Later records build on the refused one, so they go too: if 7 is refused while 8 and 9
        // are kept, both are dropped and logged. This must come before the disconnect, since the
        // login after a reconnect sends the kept records again.
        for (int64_t dropped : GameRecorder::DropRecordsAfter(pid, thisSaveCount))
            engine::Log::Warning("record " + std::to_string(dropped) + " dropped: it follows the refused record " +
                                 std::to_string(thisSaveCount));
        // A refused record is not silently gone: the player is told, and the reconnect reloads the server's state.
        PlayerNotices::Get().SetSimpleMessage(RecordRefusedMessage, 0);
        // Closing the connection comes last, once the kept records are cleaned up and the player
        // is told.
        if (!NetManager::IsNull()) NetManager::Instance().Disconnect();
        return;
    }
    // Reached only for an accepted record; an empty list leaves the player store untouched.
    if (!insertedObjects.empty()) UserManager::Instance().ModifyInsertedObjects(insertedObjects);
}

void OnlineManager::OnPlatformBindFinish(int32_t resultCode, int32_t platformType) {
    // Success names the bound platform to the screens; any other code shows the failure text with
    // no button action.
    if (IsOk(resultCode)) OnlineNotices::Get().CompletePlatformBind(platformType);
    else OnlineNotices::Get().SetMessage(PlatformBindFailedMessage, "", nullptr);
}

void OnlineManager::OnSanctionInfo(const NetSanctionData* /*sanctionInfo*/) {}

void OnlineManager::OnCommand(std::span<const uint8_t> /*bytes*/) {}

// ---- Wrappers of later requests ----

void OnlineManager::SendChangePlayerName(std::string_view name, OnReceivePacket<NetChangePlayerName> callback) {
    // Every outcome, refusals and failures included, reaches the caller: its network cover closes there.
    NetChangePlayerName::Take()->Send(name, [callback = std::move(callback)](NetChangePlayerName& reply) {
        // The callback was moved into this handler, so it lives as long as the request waits; an
        // empty one is skipped.
        if (callback) callback(reply);
    });
}

