// FriendHandler: the friends, the requests received and the requests sent, keyed by the other player's id.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "player/social/FriendPlayerData.h"

struct NetFriendData;

/// Entries come from and go back to the object pool; a player may be held by several maps at once, and goes
/// back to the pool once.
class FriendHandler {
public:
    FriendHandler() = default;
    FriendHandler(const FriendHandler&) = delete;
    FriendHandler& operator=(const FriendHandler&) = delete;
    ~FriendHandler();

    std::map<int64_t, FriendPlayerData*> FriendData;
    std::map<int64_t, FriendPlayerData*> FriendDataByOnline;
    std::map<int64_t, FriendPlayerData*> RequestFriendData;
    std::map<int64_t, FriendPlayerData*> FollowerData;

    void AddFriend(const NetFriendData& data, bool isOnline);
    void AddProcess(FriendPlayerData& friendData);
    void ApproveFriend(int64_t pid, std::string_view name);
    void AddFollower(int64_t pid, std::string_view name);
    void AddRequester(int64_t pid, std::string_view name);
    void RemoveFriend(int64_t uid);
    /// The follower entry, else the request entry, else the friend entry; null when none.
    FriendPlayerData* FindFriendData(int64_t pid) const;
    FriendPlayerData* GetFriendData(int64_t pid) const;
    FRIEND_STATE GetFriendState(int64_t pid) const;

private:
    /// Takes the request/follower entries of `pid` out of their maps: with both, the follower one goes back
    /// to the pool and the request one is returned.
    FriendPlayerData* TakeRequestEntry(int64_t pid);
    /// Gives an entry back to the pool unless another map still holds it.
    void Release(FriendPlayerData* entry);
};
