// PlayerBattleInputs: what the store keeps for the battle about to start: its kind and table row, the arena
// opponent's snapshot, the raid's seed and members, and the town the player stands in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "records/NetInfoRecords.h"
#include "records/NetSocialData.h"
#include "player/store/PlayerTypes.h"

/// A part of the player store, set by the screens and replies that start a battle. Main thread only.
class PlayerBattleInputs {
public:
    ::BattleInfo BattleInfo;
    std::optional<NetPlayerSnapshotData> ArenaTargetSnapShotData;
    int64_t RaidRandomSeed = 0;
    std::vector<NetGamePlayerInfo> RaidMemberPlayerInfoList;
    int32_t PlayerTownId = 0;

    void SetBattleInfo(BATTLE_TYPE battleType, int32_t tableId);
    void SetArenaTargetSnapShotData(const NetPlayerSnapshotData& data);
    void SetRaidInitInfo(int64_t randomSeed, std::vector<NetGamePlayerInfo> playerInfoList);
    /// The first row of the town table; throws TableKeyNotFound when the table is empty.
    void SetPlayerTownId();
};
