// GuildHandler: member list edits and the own entry that carries the player's role.
#include "player/social/GuildHandler.h"

#include <algorithm>

#include "player/store/PlayerStore.h"

namespace {
// Without a live store no pid counts as the player's own, so member edits made then leave
// MyPlayerData alone.
bool IsMe(int64_t pid) {
    const PlayerStore* store = PlayerStore::Find();
    return store && store->Pid == pid;
}
} // namespace

// Compares plain role numbers, so a higher role passes whatever a lower one does. Each permission
// is 1 at present: a guild_role of 1 passes, 0 does not, and neither does a player whose own entry
// is absent.
bool GuildHandler::IsHavePermission(GUILD_PERMISSION permission) const {
    return MyPlayerData && MyPlayerData->guild_role >= static_cast<int32_t>(permission);
}

GUILD_ROLE GuildHandler::GetMyGuildRole() const {
    return MyPlayerData ? static_cast<GUILD_ROLE>(MyPlayerData->guild_role) : GUILD_ROLE::NONE;
}

// Gives the first match in list order. The pointer goes into the vector, so don't keep it across
// AddMember, RemoveMember or ClearMember.
const NetPlayerOverviewData* GuildHandler::FindGuildPlayer(GUILD_ROLE role) const {
    for (const auto& m : NetGuildMembers)
        if (m.guild_role == static_cast<int32_t>(role)) return &m;
    return nullptr;
}

const NetPlayerOverviewData* GuildHandler::FindGuildPlayer(int64_t pid) const {
    for (const auto& m : NetGuildMembers)
        if (m.pid == pid) return &m;
    return nullptr;
}

// A pid already listed is overwritten in place, so adding the same member twice still leaves one
// entry.
void GuildHandler::AddMember(const NetPlayerOverviewData& data) {
    if (IsMe(data.pid)) MyPlayerData = data;
    if (FindGuildPlayer(data.pid))
        SetMemberInfo(data);
    else
        NetGuildMembers.push_back(data);
}

void GuildHandler::SetMemberInfo(const NetPlayerOverviewData& data) {
    for (auto& m : NetGuildMembers) {
        if (IsMe(data.pid)) MyPlayerData = data;
        if (m.pid == data.pid) {
            m = data;
            return;
        }
    }
}

// An unknown pid changes nothing; otherwise later members move up one place and keep their order.
void GuildHandler::RemoveMember(const NetPlayerOverviewData& data) {
    const auto it = std::find_if(NetGuildMembers.begin(), NetGuildMembers.end(),
                                 [&](const NetPlayerOverviewData& m) { return m.pid == data.pid; });
    if (it != NetGuildMembers.end()) NetGuildMembers.erase(it);
}

bool GuildUtil::IsOwnGuild(const NetGuildData& guild) {
    const PlayerStore* store = PlayerStore::Find();
    const NetPlayerData* player = store ? store->PlayerData.get() : nullptr;
    // The zero test matters when the player's record also holds guild_id 0: two zeros would
    // otherwise count as the same guild.
    return player && guild.guild_id != 0 && guild.guild_id == player->guild_id;
}

bool GuildUtil::CanManageMember(GUILD_ROLE own, GUILD_ROLE member) {
    if (!IsHavePermission(own, GUILD_PERMISSION::APPOINT_ROLE)) return false;
    return own == GUILD_ROLE::MASTER || (member != GUILD_ROLE::MASTER && member != GUILD_ROLE::SUB_MASTER);
}

int GuildUtil::RoleRank(int32_t role) {
    switch (static_cast<GUILD_ROLE>(role)) {
    case GUILD_ROLE::MASTER: return 0;
    case GUILD_ROLE::SUB_MASTER: return 1;
    // NONE is the rank of ordinary members, ahead of the 3 given to role values not listed here.
    case GUILD_ROLE::NONE: return 2;
    }
    return 3;
}

bool GuildUtil::MemberOrder(const NetPlayerOverviewData& a, const NetPlayerOverviewData& b) {
    const int ra = RoleRank(a.guild_role);
    const int rb = RoleRank(b.guild_role);
    if (ra != rb) return ra < rb;
    if (a.name != b.name) return a.name < b.name;
    // The pid decides between namesakes of one rank, and an entry compared with itself gives
    // false, as std::sort requires.
    return a.pid < b.pid;
}
