// PlayerBattleInputs: the setters of the coming battle's inputs.
#include "player/store/PlayerBattleInputs.h"

#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"

// Holds what the next battle starts from. Each setter overwrites its own fields and leaves the
// others as they were, so values from an earlier battle stay until their setter runs again.
void PlayerBattleInputs::SetBattleInfo(BATTLE_TYPE battleType, int32_t tableId) {
    BattleInfo.BattleType = battleType;
    BattleInfo.TableId = tableId;
}
void PlayerBattleInputs::SetArenaTargetSnapShotData(const NetPlayerSnapshotData& data) { ArenaTargetSnapShotData = data; }
void PlayerBattleInputs::SetRaidInitInfo(int64_t randomSeed, std::vector<NetGamePlayerInfo> playerInfoList) {
    RaidRandomSeed = randomSeed;
    RaidMemberPlayerInfoList = std::move(playerInfoList);
}
// The first row in table order wins, whatever its idx; front() needs at least one row, hence the
// throw before it.
void PlayerBattleInputs::SetPlayerTownId() {
    const auto* towns = TableManager::Instance().TownTableData();
    if (towns->Infos.empty()) throw TableKeyNotFound(towns->TableName(), "first row");
    PlayerTownId = towns->Infos.front().idx;
}
