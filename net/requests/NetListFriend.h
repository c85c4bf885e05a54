// NetListFriend: the request "listFriend": the player's friendships, the friends' overviews and who is online.
#pragma once

#include <cstdint>
#include <vector>

#include "net/requests/NetRequest.h"

// Asks with an empty body and reads three separate lists from the reply: friendship records,
// overview records and bare pids.
class NetListFriend : public NetRequest<NetListFriend> {
public:
    static constexpr const char* Name = "listFriend";
    static constexpr const char* RoutePrefix = "data.friendHandler.";

    int32_t resultCode = 0;
    std::vector<NetFriendData> friendList;
    std::vector<NetPlayerOverviewData> friendOverviewList;
    // Holds plain 64-bit ids rather than records, hence Int64List in Fields; nothing here ties its
    // positions to the other two lists.
    std::vector<int64_t> onlinePidList;

    void Send(Callback callback) { SendBody(std::move(callback)); }
    template <class V>
    void Fields(V& v) {
        v.List("friendList", friendList);
        v.List("friendOverviewList", friendOverviewList);
        v.Int64List("onlinePidList", onlinePidList);
    }
};
