// NetListStorage: the request "listStorage": the account's storage and its goods as bag entries.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

class NetListStorage : public NetRequest<NetListStorage> {
public:
    static constexpr const char* Name = "listStorage";
    static constexpr const char* RoutePrefix = "data.storageHandler.";

    int32_t resultCode = 0;
    std::vector<NetStorageData> storageList;
    /// The stored goods, as object-delta entries (pending bag entries, kind 34).
    NetDataList storageGoodsList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("storageList", storageList);
        v.Delta("storageGoodsList", storageGoodsList);
    }
};
