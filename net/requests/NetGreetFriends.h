// NetGreetFriends: the request "greetFriends": greets every friend not greeted today, for friend points.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

/// Reads no "deletedObjects".
class NetGreetFriends : public NetRequest<NetGreetFriends> {
public:
    static constexpr const char* Name = "greetFriends";
    static constexpr const char* RoutePrefix = "data.friendHandler.";

    int32_t resultCode = 0;
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.Delta("insertedObjects", insertedObjects);
        v.Delta("updatedObjects", updatedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};
