// PlayerSaves: what the store keeps on the device: the account values of the local configuration, the password in
// credential storage, the per-player cache file, and the player record's save count of the action records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/SharedTableEnums.h"
#include "records/NetFullPlayerData.h"

class PlayerAccount;
class PlayerBags;
class PlayerLoadout;
class PlayerSnapshot;

/// Everything the per-player cache file of one player holds, read and checked before the store changes: the
/// record and lists as a snapshot carries them, and the costume hide flags.
struct PlayerCacheFile {
    int64_t Pid = 0;
    NetFullPlayerData Data;
    std::vector<int32_t> CostumeHide;
};

/// A part of the player store. The per-player values are read and written under the account's LastPid. Main
/// thread only.
class PlayerSaves {
public:
    /// The cache holds the account's last player, the record and lists, the bags and the slots.
    PlayerSaves(const PlayerAccount& account, PlayerSnapshot& snapshot, PlayerBags& bags, PlayerLoadout& loadout);

    // ---- Local configuration ----
    static int64_t GetSavedUid();
    static int64_t GetSavedUdid();
    static int64_t GetSavedLastPid();
    static std::string GetSavedPw();
    static void SaveUid(int64_t uid);
    static void SaveUdid(int64_t udid);
    static void SaveLastPid(int64_t value);
    static void SavePw(std::string_view pw);
    static void SaveAgree(int32_t agree);
    static int32_t LoadAgree();
    /// Moves a password an earlier version left in "_GameConfig" into credential storage; writes the first-run
    /// values when the file does not exist yet. Returns whether the terms popup should open.
    bool InitializeConfig();

    // ---- The records' save count ----
    /// The record's save_count: the number of the last action record made for this player.
    int64_t LastRecordCount() const;
    void SetLastRecordCount(int64_t value);

    // ---- Kept in the player cache ----
    std::array<int32_t, 2> RecentGachaCounts{};
    int32_t ControllerLeft = 0;
    void AddGachaCount(GACHA_TYPE gachaType, int32_t count);
    void SetControllerLeft(int32_t value);
    void LoadRecentGachaCounts();
    void SaveRecentGachaCounts() const;
    void LoadControllerToggle();
    void SaveControllerToggle() const;
    void LoadEquipmentData();
    void LoadCostumeData();
    void LoadActiveSkillData();
    void LoadEquipData();
    /// Saves every cached list of the player under `LastPid`.
    void SavePlayerCache() const;
    /// The cache of the last player saved in the configuration; throws SaveFileError when there is none, a key is
    /// missing or a value does not read.
    PlayerCacheFile ReadLastPlayerCache() const;

private:
    const PlayerAccount& _account;
    PlayerSnapshot& _snapshot;
    PlayerBags& _bags;
    PlayerLoadout& _loadout;
};
