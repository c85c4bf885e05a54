// FriendHandler and FriendUtil: moving players between the friend maps and the pool.
#include "player/social/FriendHandler.h"

#include "core/pool/InstancePoolManager.h"
#include "core/time/DeviceClock.h"
#include "data/extensions/Extensions.h"
#include "engine/loop/Application.h"
#include "records/NetSocialData.h"
#include "player/notices/PlayerNotices.h"
#include "player/social/FriendUtil.h"

namespace {
// Removes the map's hold without giving the entry back to the pool. The caller must then file the
// pointer again or pass it to Release, or the entry is lost to the pool.
FriendPlayerData* Take(std::map<int64_t, FriendPlayerData*>& map, int64_t pid) {
    const auto it = map.find(pid);
    if (it == map.end()) return nullptr;
    FriendPlayerData* entry = it->second;
    map.erase(it);
    return entry;
}
FriendPlayerData* Find(const std::map<int64_t, FriendPlayerData*>& map, int64_t pid) {
    const auto it = map.find(pid);
    return it == map.end() ? nullptr : it->second;
}
FriendPlayerData* NewEntry() { return InstancePoolManager::Instance().AddInstance<FriendPlayerData>(); }
} // namespace

FriendHandler::~FriendHandler() {
    // RemoveFriend takes the id out of all four maps, so each pass shrinks the current map and the
    // loop ends. An entry held by two maps is therefore given back once, and later maps only have
    // leftover ids to clear.
    for (auto* map : {&FriendData, &RequestFriendData, &FollowerData, &FriendDataByOnline})
        while (!map->empty()) RemoveFriend(map->begin()->first);
}

void FriendHandler::Release(FriendPlayerData* entry) {
    if (!entry) return;
    // Compares pointers, not ids, because one player may have different entries in different maps.
    // Callers must take the entry out of its map or overwrite it there first, otherwise this finds
    // it and keeps it. The scan visits every held entry.
    for (const auto* map : {&FriendData, &RequestFriendData, &FollowerData, &FriendDataByOnline})
        for (const auto& [pid, held] : *map)
            if (held == entry) return;
    InstancePoolManager::Instance().RemoveInstance(entry);
}

FriendPlayerData* FriendHandler::TakeRequestEntry(int64_t pid) {
    FriendPlayerData* request = Take(RequestFriendData, pid);
    FriendPlayerData* follower = Take(FollowerData, pid);
    // Two distinct entries can exist for one player; the request one wins. If both maps held the
    // same pointer, it must not be released, since it is about to be returned.
    if (request && follower && request != follower) {
        Release(follower);
        return request;
    }
    return request ? request : follower;
}

void FriendHandler::AddFriend(const NetFriendData& data, bool isOnline) {
    const int64_t key = data.friend_pid;
    const auto state = static_cast<FRIEND_STATE>(data.state);
    // A player who becomes a friend keeps the entry from the request maps, along with details set
    // earlier such as the name, which the server data used here does not fill in. Other states
    // skip this step and leave the request maps alone.
    FriendPlayerData* entry = state == FRIEND_STATE::FRIEND ? TakeRequestEntry(key) : nullptr;
    if (!entry) entry = Find(FriendData, key);
    if (!entry) entry = NewEntry();
    entry->SetPid(key).SetFriendState(state).SetIsOnline(isOnline).SetLastGreetDate(data.last_greet_date).SetRegistDate(
        data.reg_date);
    AddProcess(*entry);
    // An entry of a relation this handler does not file (state 0 or unknown) is not kept anywhere.
    Release(entry);
}

// Stores the address of the entry, so it must be a pooled one. try_emplace keeps an entry already
// filed under the id; AddFriend then releases the unfiled newcomer. For example, a second
// REQUESTED notice for a player who is not a friend leaves the first entry in place.
void FriendHandler::AddProcess(FriendPlayerData& entry) {
    switch (entry.FriendState) {
    case FRIEND_STATE::FRIEND:
        FriendData.try_emplace(entry.PID, &entry);
        // Keeps the online map in step with the flag: an offline friend is removed from it but
        // stays in FriendData.
        if (entry.IsOnline)
            FriendDataByOnline.try_emplace(entry.PID, &entry);
        else
            FriendDataByOnline.erase(entry.PID);
        break;
    // The names cross over: REQUESTED goes to RequestFriendData, REQUEST to FollowerData.
    case FRIEND_STATE::REQUESTED: RequestFriendData.try_emplace(entry.PID, &entry); break;
    case FRIEND_STATE::REQUEST: FollowerData.try_emplace(entry.PID, &entry); break;
    default: break;
    }
}

void FriendHandler::ApproveFriend(int64_t pid, std::string_view name) {
    FriendPlayerData* entry = nullptr;
    if (RequestFriendData.count(pid) || FollowerData.count(pid)) {
        entry = TakeRequestEntry(pid);
    } else if (FriendPlayerData* existing = Find(FriendData, pid)) {
        // Already a friend with no pending request: the name is refreshed and the entry stays
        // where it is.
        existing->SetNickName(name);
        return;
    } else {
        entry = NewEntry();
        entry->SetNickName(name).SetPid(pid);
    }
    entry->SetFriendState(FRIEND_STATE::FRIEND);
    // Looked up before the assignment overwrites the pointer. If request entry A replaces friend
    // entry B, B goes back to the pool unless another map still holds it.
    FriendPlayerData* replaced = Find(FriendData, pid);
    FriendData[pid] = entry;
    if (replaced != entry) Release(replaced);
}

void FriendHandler::AddFollower(int64_t pid, std::string_view name) {
    FriendPlayerData* entry = FindFriendData(pid);
    if (!entry) entry = NewEntry();
    // The caller gives no date, so the current UTC time stands in for the registration date that
    // AddFriend takes from the server.
    entry->SetNickName(name).SetPid(pid).SetRegistDate(DateTime::UtcNow()).SetFriendState(FRIEND_STATE::REQUEST);
    FriendPlayerData* replaced = Find(FollowerData, pid);
    FollowerData[pid] = entry;
    if (replaced != entry) Release(replaced);
}

void FriendHandler::AddRequester(int64_t pid, std::string_view name) {
    FriendPlayerData* entry = FindFriendData(pid);
    if (!entry) entry = NewEntry();
    entry->SetNickName(name).SetPid(pid).SetRegistDate(DateTime::UtcNow()).SetFriendState(FRIEND_STATE::REQUESTED);
    // FindFriendData prefers the follower entry, so it can return A while this map holds B. A then
    // takes B's place and B is released; when both are the same entry, nothing is released.
    FriendPlayerData* replaced = Find(RequestFriendData, pid);
    RequestFriendData[pid] = entry;
    if (replaced != entry) Release(replaced);
}

void FriendHandler::RemoveFriend(int64_t uid) {
    // All four maps are emptied of the id before any release, since Release would keep an entry
    // that a map still holds.
    FriendPlayerData* dropped[] = {Take(FriendData, uid), Take(RequestFriendData, uid), Take(FollowerData, uid),
                                   Take(FriendDataByOnline, uid)};
    for (size_t i = 0; i < std::size(dropped); ++i) {
        if (!dropped[i]) continue;
        bool seen = false;
        // Gives each distinct entry back once. An online friend appears at positions 0 and 3 with
        // the same pointer: it is released at 0 and skipped at 3.
        for (size_t j = 0; j < i; ++j) seen = seen || dropped[j] == dropped[i];
        if (!seen) Release(dropped[i]);
    }
}

FriendPlayerData* FriendHandler::FindFriendData(int64_t pid) const {
    if (FriendPlayerData* e = Find(FollowerData, pid)) return e;
    if (FriendPlayerData* e = Find(RequestFriendData, pid)) return e;
    return Find(FriendData, pid);
}

FriendPlayerData* FriendHandler::GetFriendData(int64_t pid) const { return Find(FriendData, pid); }

// Searches friends first, the reverse of FindFriendData, and returns the state stored in the entry
// rather than one implied by the map. An unknown id gives NONE.
FRIEND_STATE FriendHandler::GetFriendState(int64_t pid) const {
    if (const FriendPlayerData* e = Find(FriendData, pid)) return e->FriendState;
    if (const FriendPlayerData* e = Find(RequestFriendData, pid)) return e->FriendState;
    if (const FriendPlayerData* e = Find(FollowerData, pid)) return e->FriendState;
    return FRIEND_STATE::NONE;
}

// ---- FriendUtil ----

namespace {
/// The shared handler of the current run, kept by the Application.
struct SharedHandler {
    FriendHandler handler;
};
} // namespace

FriendHandler& FriendUtil::Handler() {
    // The pool is made first: the stores go newest first, so it outlives the handler, whose destructor gives its
    // entries back.
    InstancePoolManager::Instance();
    return engine::ApplicationStore<SharedHandler>().handler;
}

// Files the friend as offline, which also removes the id from the online map when the state is
// FRIEND.
void FriendUtil::AddFriend(const NetFriendData& data) { Handler().AddFriend(data, false); }

void FriendUtil::AddFriendOverViewData(const NetPlayerOverviewData& data) {
    FriendPlayerData* entry = FindFriend(data.pid);
    // Overview data only completes an entry that is already held; an unknown player is ignored and
    // no entry is created.
    if (!entry) return;
    entry->SetPid(data.pid)
        .SetFriendLevel(data.level)
        .SetGender(Extensions::ToGENDER_TYPE(data.gender))
        .SetLastLoginDate(data.last_login_date)
        .SetNickName(data.name)
        .SetPortraitIdx(data.portrait_idx);
}

FriendPlayerData* FriendUtil::FindFriend(int64_t pid) { return Handler().FindFriendData(pid); }
bool FriendUtil::IsFriend(int64_t pid) { return Handler().GetFriendState(pid) == FRIEND_STATE::FRIEND; }
bool FriendUtil::IsFollowOrRequest(int64_t pid) {
    const FRIEND_STATE state = Handler().GetFriendState(pid);
    return state == FRIEND_STATE::REQUEST || state == FRIEND_STATE::REQUESTED;
}
void FriendUtil::AddFollower(int64_t pid, std::string_view name) { Handler().AddFollower(pid, name); }
void FriendUtil::AddRequester(int64_t pid, std::string_view name) {
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::FRIEND_TAB_REQUEST, 1);
    Handler().AddRequester(pid, name);
}
void FriendUtil::ApproveFriend(int64_t pid, std::string_view name) {
    PlayerNotices::Get().AddBadge(UI_NOTIFICATION_TYPE::QUICK_SLOT_FRIEND, 1);
    Handler().ApproveFriend(pid, name);
}
void FriendUtil::RemoveFriend(int64_t pid) { Handler().RemoveFriend(pid); }

// Orders by registration date, earliest first: -1 when info1 is older, 1 when it is newer. It
// returns 0 for equal dates and also when either id has no entry.
int FriendUtil::SortRegisterDate(int64_t info1, int64_t info2) {
    const FriendPlayerData* a = FindFriend(info1);
    const FriendPlayerData* b = FindFriend(info2);
    if (!a || !b) return 0;
    if (a->RegisterDate < b->RegisterDate) return -1;
    if (b->RegisterDate < a->RegisterDate) return 1;
    return 0;
}
