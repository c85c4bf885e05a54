// The maze requests: the weekly run, clearing a tile and clearing a floor.
#pragma once

#include <cstdint>
#include <vector>

#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/NetSocialData.h"
#include "net/requests/NetRequest.h"

/// The player's maze run; `mazeData` keeps an earlier use's record after a failure.
class NetEnterMaze : public NetRequest<NetEnterMaze> {
public:
    static constexpr const char* Name = "enterMaze";
    static constexpr const char* RoutePrefix = "data.mazeHandler.";

    int32_t resultCode = 0;
    NetMazeData mazeData;

    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Record("mazeData", mazeData);
    }
};

/// A maze step's reply: the run after it, then its rewards as changes and the changed properties.
template <class Self>
class NetMazeProgress : public NetRequest<Self> {
public:
    static constexpr const char* RoutePrefix = "data.mazeHandler.";

    int32_t resultCode = 0;
    NetMazeData mazeData;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    template <class V>
    void Fields(V& v) {
        v.Record("mazeData", mazeData);
        v.Delta("insertedObjects", insertedObjects);
        v.Delta("updatedObjects", updatedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};

/// Clears one tile next to a cleared one, with the character's HP and MP ratios after its battle.
class NetClearMazeTile : public NetMazeProgress<NetClearMazeTile> {
public:
    static constexpr const char* Name = "clearMazeTile";
    /// Sends {"targetTile", "currentHp", "currentMp"}.
    void Send(int32_t in_targetTile, int32_t in_currentHp, int32_t in_currentMp, Callback callback) {
        SendBody(std::move(callback),
                 {{"targetTile", in_targetTile}, {"currentHp", in_currentHp}, {"currentMp", in_currentMp}});
    }
};

/// Clears the floor once its last tile is cleared.
class NetClearMazeFloor : public NetMazeProgress<NetClearMazeFloor> {
public:
    static constexpr const char* Name = "clearMazeFloor";
    /// Sends an empty body.
    void Send(Callback callback) { SendBody(std::move(callback)); }
};
