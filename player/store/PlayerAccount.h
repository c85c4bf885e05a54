// PlayerAccount: the signed-in account and the played selection: ids, the password, the server's login values and
// the bound game-service platforms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "data/enums/JobType.h"
#include "player/store/PlayerTypes.h"

/// A part of the player store; its values survive a snapshot and a cleared player. Main thread only.
class PlayerAccount {
public:
    int64_t Uid = 0;
    std::string Pw;
    int64_t Udid = 0;
    int64_t Pid = 0;
    JOB_TYPE JobType = JOB_TYPE::NONE;
    int32_t ActorId = 0;
    DateTime ServerTime;
    DateTime LastLoginTime;
    int64_t LastUdid = 0;
    int64_t LastPid = 0;
    int32_t UserType = 0;
    /// Absent until first set.
    std::optional<std::vector<LOGIN_PLATFORM_TYPE>> BindedPlatforms;

    /// Also starts the game clock at that server time.
    void SetServerTime(DateTime value);
    void SetLastLoginTime(DateTime value);
    void SetLastUdid(int64_t value);
    void SetUserType(int32_t value);
    void SetPid(int64_t value);

    // The account values the local configuration keeps: each is saved when it differs from the saved one.
    void SetUid(int64_t uid);
    void SetPw(std::string_view pw);
    /// Whether a server's reply names an account that may replace the stored one: an id above 0 and a password.
    /// Anything else would leave the device with no account to log in to on its next start.
    static bool IsIssuedIdentity(int64_t uid, std::string_view pw) { return uid > 0 && !pw.empty(); }
    void SetUdid(int64_t udid);
    /// Kept and always saved.
    void SetLastPid(int64_t value);

    /// Only GOOGLEPLAY is kept, once.
    void AddBindedPlatform(int32_t platformType);
    void SetBindedPlatforms(const std::vector<int32_t>& platformTypes);
    bool IsBindedPlatformType(LOGIN_PLATFORM_TYPE platformType) const;
};
