// FriendUtil: the front through which replies and screens change and ask the one friend handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "player/social/FriendHandler.h"

struct NetFriendData;
struct NetPlayerOverviewData;

/// Static; main thread only.
class FriendUtil {
public:
    FriendUtil() = delete;
    static constexpr int UPDATE_FRIEND_LIST_TIME = 30;
    static constexpr int PER_FRIEND_REQUEST_COUNT = 16;
    static constexpr int MAX_FIREND_COUNT = 50;

    /// The one handler, made at first use.
    static FriendHandler& Handler();
    static void AddFriend(const NetFriendData& data);
    static void AddFriendOverViewData(const NetPlayerOverviewData& data);
    static FriendPlayerData* FindFriend(int64_t pid);
    static bool IsFriend(int64_t pid);
    static bool IsFollowOrRequest(int64_t pid);
    static void AddFollower(int64_t pid, std::string_view name);
    /// Raises the request badge.
    static void AddRequester(int64_t pid, std::string_view name);
    /// Raises the friend quick-slot badge.
    static void ApproveFriend(int64_t pid, std::string_view name);
    static void RemoveFriend(int64_t pid);
    /// Earlier registration first; 0 when either player has no entry.
    static int SortRegisterDate(int64_t info1, int64_t info2);
};
