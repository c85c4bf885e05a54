// FriendPlayerData and FRIEND_STATE: one other player in the friend lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/pool/PoolInstance.h"
#include "core/time/DateTime.h"
#include "data/enums/GenderType.h"

/// 0 means no relation.
enum class FRIEND_STATE : int32_t { NONE = 0, REQUEST = 1, REQUESTED = 2, FRIEND = 3 };

/// Pooled. The name is another player's text, kept as plain text; labels escape it when they show it.
class FriendPlayerData : public ReusePoolInstance {
public:
    // Zero until SetPid runs, and the value Reuse puts back.
    int64_t PID = 0;
    int PortraitIdx = 0;
    int Level = 0;
    // Starts as NONE, so an object fresh from its constructor claims no relation until
    // SetFriendState is called.
    FRIEND_STATE FriendState = FRIEND_STATE::NONE;
    GENDER_TYPE Gender = GENDER_TYPE::MALE;
    DateTime LastGreetDate;
    DateTime LastLoginDate;
    DateTime RegisterDate;
    std::string NickName;
    bool IsOnline = false;

    void Reuse() override {
        PID = 0;
        PortraitIdx = 0;
        Level = 0;
        // A pooled object may have held a friend before; back at NONE, it doesn't pass that
        // relation on to the next player.
        FriendState = FRIEND_STATE::NONE;
        Gender = GENDER_TYPE::MALE;
        LastGreetDate = DateTime();
        LastLoginDate = DateTime();
        // An empty name keeps the previous player's text from showing if the next user never calls
        // SetNickName.
        NickName.clear();
    }
    // Like the other setters, returns the object itself, so one expression can fill an entry in
    // any order: SetPid(7).SetFriendLevel(3).
    FriendPlayerData& SetPid(int64_t pid) { PID = pid; return *this; }
    FriendPlayerData& SetPortraitIdx(int idx) { PortraitIdx = idx; return *this; }
    FriendPlayerData& SetFriendLevel(int level) { Level = level; return *this; }
    FriendPlayerData& SetFriendState(FRIEND_STATE state) { FriendState = state; return *this; }
    FriendPlayerData& SetGender(GENDER_TYPE gender) { Gender = gender; return *this; }
    FriendPlayerData& SetLastGreetDate(DateTime date) { LastGreetDate = date; return *this; }
    FriendPlayerData& SetLastLoginDate(DateTime date) { LastLoginDate = date; return *this; }
    FriendPlayerData& SetRegistDate(DateTime date) { RegisterDate = date; return *this; }
    // Copies the characters into the entry's own string, so the caller's buffer may go away after
    // the call.
    FriendPlayerData& SetNickName(std::string_view name) { NickName = std::string(name); return *this; }
    FriendPlayerData& SetIsOnline(bool online) { IsOnline = online; return *this; }
};
