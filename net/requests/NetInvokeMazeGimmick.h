// NetInvokeMazeGimmick: the request "invokeMazeGimmick": uses a maze tile's gimmick (a relic choice by index).
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

/// `mazeData` keeps the record of an earlier use until a successful reply replaces it.
class NetInvokeMazeGimmick : public NetRequest<NetInvokeMazeGimmick> {
public:
    static constexpr const char* Name = "invokeMazeGimmick";
    static constexpr const char* RoutePrefix = "data.mazeHandler.";

    int32_t resultCode = 0;
    NetMazeData mazeData;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    NetDataList deletedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    void Send(int32_t in_targetTile, int32_t in_selectedIndex, Callback callback) {
        SendBody(std::move(callback), {{"targetTile", in_targetTile}, {"selectedIndex", in_selectedIndex}});
    }
    template <class V>
    void Fields(V& v) {
        v.Record("mazeData", mazeData);
        v.Delta("insertedObjects", insertedObjects);
        v.Delta("updatedObjects", updatedObjects);
        v.Delta("deletedObjects", deletedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};
