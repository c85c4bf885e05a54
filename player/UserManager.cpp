// UserManager: creation, the battle point and its toast, the guild fields, the record data of entries and the clear.
#include "player/UserManager.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"
#include "player/extensions/ExtensionsText.h"
#include "player/stats/BattlePointUtil.h"

// Keeps the values derived from the player's data in step with it. The battle point is computed on
// demand from stats and skills and cached in _battlePoint, and OnChangeBattlePoint turns a
// difference into a toast. Guild changes go to both the player record and the guild handler, and
// ClearPlayerState resets the data together with the cached number.
UserManager::UserManager() = default;

// The store the player rules read is this facade's one instance.
PlayerStore* PlayerStore::Find() { return UserManager::IsNull() ? nullptr : &UserManager::Instance(); }
PlayerStore& PlayerStore::Current() { return UserManager::Instance(); }

void UserManager::OnCreate() {
    MonoSingleton<UserManager>::OnCreate();
    // A configuration that cannot be read or written gives no consent: the player is asked.
    bool openTerms = true;
    engine::Log::Guarded("UserManager creation", [&] { openTerms = InitializeConfig(); });
    if (!openTerms) return;
    PlayerNotices::Get().OpenTermsPopup();
}

UserManager::~UserManager() = default;

// _isDirtyBattlePoint is true while _battlePoint is current, so true returns the cached value and
// false leads to a new calculation.
int32_t UserManager::BattlePoint() {
    if (_isDirtyBattlePoint) return _battlePoint;
    const auto& ingame = IngameSkillData();
    const NetSkillData* hp = ingame[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::HP)];
    const NetSkillData* mp = ingame[static_cast<size_t>(ACTIVE_SKILL_SLOT_TYPE::MP)];
    _battlePoint = BattlePointUtil::CalculateStatBattlePoint(PlayerStats) +
                   BattlePointUtil::CalculateSkillBattlePoint(hp, mp, ActiveSkillData);
    _isDirtyBattlePoint = true;
    return _battlePoint;
}

void UserManager::OnChangeBattlePoint() {
    const int32_t before = _battlePoint;
    const int32_t now = BattlePoint();
    // 0 means that no value was known before, so the first one is not announced as a gain.
    if (before == 0 || before == now) return;
    // From 1200 to 1150 the toast shows a red "(-50)", from 1150 to 1200 a green "(+50)".
    const std::string diff = now < before ? Extensions::ToColor(engine::Format("(-{0})", before - now), "red")
                                          : Extensions::ToColor(engine::Format("(+{0})", now - before), "green");
    LastBattlePointToast = engine::Format("전투력 : {0} {1}", now, diff);
    PlayerNotices::Get().SetSimpleMessage(*LastBattlePointToast, 1.5f);
}

void UserManager::SetGuildData(int64_t guildId, std::string_view guildName, int32_t guildMark) {
    NetPlayerData* p = PlayerToChange("guild");
    if (!p) return;
    p->guild_id = guildId;
    p->guild_name = std::string(guildName);
    p->guild_mark = guildMark;
}
// The handler gets its own copy of `data`, and gets it even when there is no player record to
// write the fields to.
void UserManager::SetGuildData(const NetGuildData* data) {
    if (data) SetGuildData(data->guild_id, data->name, data->mark);
    else SetGuildData(0, "", 0);
    if (data) GuildHandler->NetMyGuildData = *data;
    else GuildHandler->NetMyGuildData.reset();
}

BagRecordData UserManager::GetBagRecordData(const NetBagData* bagData) const { return BagRecordData::Of(bagData); }
EquipmentRecordData UserManager::GetEquipmentRecordData(const NetBagData* equipmentData) const {
    return EquipmentRecordData::Of(equipmentData);
}
EquipmentRecordData UserManager::GetEquipmentRecordData(int64_t serial) const {
    for (const auto& e : EquipmentDatas)
        if (e->serial_code == serial) return EquipmentRecordData::Of(e.get());
    return EquipmentRecordData::Of(nullptr);
}

void UserManager::ClearPlayerState() {
    // The loadout goes before the bags because the equip slots point at bag entries.
    ClearLoadout();
    ClearBags();
    ClearSnapshot();
    PlayerStats.Clear();
    for (auto& s : PlayerStats.Stats) s.BaseValue = 0;
    RegisterStatsHandler();
    // Forces a new calculation at the next BattlePoint call; the 0 below keeps the next player's
    // first value from being shown as a change.
    _isDirtyBattlePoint = false;
    _battlePoint = 0;
}
