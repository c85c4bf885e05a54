// The raid room and town world requests: creating and entering a room, the room's notifies, and the town's
// presence (enter, move, shape, leave).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/NetInfoRecords.h"
#include "net/requests/NetLeaveWorld.h"
#include "net/requests/NetRequest.h"

/// Creates a raid room; room id, server id and password come back as texts the client hands back unchanged.
class NetCreateRaidRoom : public NetRequest<NetCreateRaidRoom> {
public:
    static constexpr const char* Name = "createRaidRoom";
    static constexpr const char* RoutePrefix = "data.gameHandler.";

    int32_t resultCode = 0;
    std::string newRoomId;
    std::string password;
    std::string serverId;

    /// Sends {"raidAttrIdx", "password", "title"}.
    void Send(int32_t in_raidAttrIdx, std::string_view in_password, std::string_view in_title, Callback callback) {
        SendBody(std::move(callback),
                 {{"raidAttrIdx", in_raidAttrIdx}, {"password", in_password}, {"title", in_title}});
    }
    template <class V>
    void Fields(V& v) {
        v.Text("newRoomId", newRoomId);
        v.Text("password", password);
        v.Text("serverId", serverId);
    }
};

/// Enters a raid room; the reply lists the members already there with their ready marks.
class NetEnterRaidRoom : public NetRequest<NetEnterRaidRoom> {
public:
    static constexpr const char* Name = "enterRaidRoom";
    static constexpr const char* RoutePrefix = "room.roomHandler.";

    int32_t resultCode = 0;
    int32_t raidAttrIdx = 0;
    std::vector<NetGamePlayerInfo> playerInfoList;
    int64_t leaderPid = 0;
    std::string title;
    std::string password;

    /// Sends {"roomId", "roomServerId", "password"}.
    void Send(std::string_view in_roomId, std::string_view in_roomServerId, std::string_view in_password,
              Callback callback) {
        SendBody(std::move(callback),
                 {{"roomId", in_roomId}, {"roomServerId", in_roomServerId}, {"password", in_password}});
    }
    template <class V>
    void Fields(V& v) {
        v.Int32("raidAttrIdx", raidAttrIdx);
        v.List("playerInfoList", playerInfoList);
        v.Int64("leaderPid", leaderPid);
        v.Text("title", title);
        v.Text("password", password);
    }
};

/// A member's ready mark; sent again once its raid world is built (a notify).
class NetReadyRoomGame : public NetNotify<NetReadyRoomGame> {
public:
    static constexpr const char* Name = "readyRoomGame";
    static constexpr const char* RoutePrefix = "room.roomHandler.";
    /// Sends {"flag"}.
    void Send(int32_t in_flag) { SendBody({{"flag", in_flag}}); }
};

/// The leader starts the raid (a notify).
class NetStartRoomGame : public NetNotify<NetStartRoomGame> {
public:
    static constexpr const char* Name = "startRoomGame";
    static constexpr const char* RoutePrefix = "room.roomHandler.";
    /// Sends an empty body.
    void Send() { SendBody(); }
};

/// The end of this member's raid battle (a notify).
class NetFinishRaid : public NetNotify<NetFinishRaid> {
public:
    static constexpr const char* Name = "finishRaid";
    static constexpr const char* RoutePrefix = "room.roomHandler.";
    /// Sends {"authValue", "clearFlag"} (1 cleared, 0 not).
    void Send(int64_t in_authValue, int32_t in_clearFlag) {
        SendBody({{"authValue", in_authValue}, {"clearFlag", in_clearFlag}});
    }
};

/// A line to the other room members (a notify).
class NetRoomChat : public NetNotify<NetRoomChat> {
public:
    static constexpr const char* Name = "roomChat";
    static constexpr const char* RoutePrefix = "room.roomHandler.";
    /// Sends {"message"}.
    void Send(std::string_view in_message) { SendBody({{"message", in_message}}); }
};

/// The leader's new room password (a notify).
class NetChangeRoomPassword : public NetNotify<NetChangeRoomPassword> {
public:
    static constexpr const char* Name = "changeRoomPassword";
    static constexpr const char* RoutePrefix = "room.roomHandler.";
    /// Sends {"password"}.
    void Send(std::string_view in_password) { SendBody({{"password", in_password}}); }
};

/// Enters a town world channel at a position; a full channel sends the player to another.
class NetEnterWorld : public NetRequest<NetEnterWorld> {
public:
    static constexpr const char* Name = "enterWorld";
    static constexpr const char* RoutePrefix = "room.worldHandler.";

    int32_t resultCode = 0;
    std::string channelName;
    int32_t channelIndex = 0;

    /// Sends {"worldIdx", "channelIndex", "position"}.
    void Send(int32_t in_worldIdx, int32_t in_channelIndex, int32_t in_position, Callback callback) {
        SendBody(std::move(callback),
                 {{"worldIdx", in_worldIdx}, {"channelIndex", in_channelIndex}, {"position", in_position}});
    }
    template <class V>
    void Fields(V& v) {
        v.Text("channelName", channelName);
        v.Int32("channelIndex", channelIndex);
    }
};

/// Where the player's town character went (moveType 1).
class NetMovePlayer : public NetRequest<NetMovePlayer> {
public:
    static constexpr const char* Name = "movePlayer";
    static constexpr const char* RoutePrefix = "room.worldHandler.";

    int32_t resultCode = 0;

    /// Sends {"position", "moveType"}.
    void Send(int32_t in_position, int32_t in_moveType, Callback callback) {
        SendBody(std::move(callback), {{"position", in_position}, {"moveType", in_moveType}});
    }
    template <class V>
    void Fields(V&) {}
};

/// Tells the others in the town that the player's look changed.
class NetUpdatePlayerShape : public NetRequest<NetUpdatePlayerShape> {
public:
    static constexpr const char* Name = "updatePlayerShape";
    static constexpr const char* RoutePrefix = "room.worldHandler.";

    int32_t resultCode = 0;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V&) {}
};

