// PlayerAccount: the login values, the configuration-backed account ids and the bound platforms.
#include "player/store/PlayerAccount.h"

#include <algorithm>

#include "core/save/ES3Util.h"
#include "core/time/TimeManager.h"
#include "engine/loop/Time.h"
#include "player/store/PlayerSaves.h"

// Keeps the account's login values in memory and passes some of them on. The server time also sets
// the game clock, while uid, password and udid are written to the saved configuration only when
// they differ from it, and the last pid is written on each call. Platform types arrive as plain
// numbers and are filtered before they reach the list of bound platforms.
void PlayerAccount::SetServerTime(DateTime value) {
    ServerTime = value;
    TimeManager& clock = TimeManager::Instance();
    clock.ServerTime = value;
    // Taken together with the server time, so the two describe one moment; both are in place
    // before the timer starts.
    clock.ServerRealTime = engine::Time::RealtimeSinceStartup();
    clock.StartTimer();
}
void PlayerAccount::SetLastLoginTime(DateTime value) { LastLoginTime = value; }
void PlayerAccount::SetLastUdid(int64_t value) { LastUdid = value; }
void PlayerAccount::SetUserType(int32_t value) { UserType = value; }
void PlayerAccount::SetPid(int64_t value) { Pid = value; }

void PlayerAccount::SetUid(int64_t uid) {
    // The key test covers a configuration with no uid yet: whatever GetSavedUid returns then could
    // equal the new uid, and it would never be written.
    if (!ES3Util::IsContainsConfigKey("uid") || uid != PlayerSaves::GetSavedUid()) PlayerSaves::SaveUid(uid);
    Uid = uid;
}
void PlayerAccount::SetPw(std::string_view pw) {
    if (pw != PlayerSaves::GetSavedPw()) PlayerSaves::SavePw(pw);
    Pw = std::string(pw);
}
void PlayerAccount::SetUdid(int64_t udid) {
    if (!ES3Util::IsContainsConfigKey("udid") || udid != PlayerSaves::GetSavedUdid()) PlayerSaves::SaveUdid(udid);
    Udid = udid;
}
void PlayerAccount::SetLastPid(int64_t value) {
    LastPid = value;
    PlayerSaves::SaveLastPid(value);
}

void PlayerAccount::AddBindedPlatform(int32_t platformType) {
    // Comes before the filter, so even an unsupported platform turns an absent list into an empty
    // one.
    if (!BindedPlatforms) BindedPlatforms.emplace();
    if (platformType != static_cast<int32_t>(LOGIN_PLATFORM_TYPE::GOOGLEPLAY)) return;
    if (std::find(BindedPlatforms->begin(), BindedPlatforms->end(), LOGIN_PLATFORM_TYPE::GOOGLEPLAY) == BindedPlatforms->end())
        BindedPlatforms->push_back(LOGIN_PLATFORM_TYPE::GOOGLEPLAY);
}
void PlayerAccount::SetBindedPlatforms(const std::vector<int32_t>& platformTypes) {
    if (!BindedPlatforms) BindedPlatforms.emplace();
    BindedPlatforms->clear();
    for (int32_t t : platformTypes)
        if (t == static_cast<int32_t>(LOGIN_PLATFORM_TYPE::GOOGLEPLAY)) BindedPlatforms->push_back(LOGIN_PLATFORM_TYPE::GOOGLEPLAY);
}
bool PlayerAccount::IsBindedPlatformType(LOGIN_PLATFORM_TYPE platformType) const {
    // An absent list answers false, just like an empty one.
    return BindedPlatforms && std::find(BindedPlatforms->begin(), BindedPlatforms->end(), platformType) != BindedPlatforms->end();
}
