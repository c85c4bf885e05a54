// PlayerBags: the four bags (items, equipment, costumes, tokens), the entries new since the player looked, the
// lookups by table id, serial code or content, and adding, removing and consuming entries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/enums/BagType.h"
#include "records/NetBagData.h"
#include "player/store/PlayerTypes.h"

class PlayerLoadout;
class PlayerSnapshot;
class PlayerStatSheet;

/// A part of the player store. Nothing keeps pointing at an entry once it leaves its bag: its equip slot, its
/// new-entry mark and its stats go with it. Main thread only.
class PlayerBags {
public:
    /// New entries are made for the record's player; equipment gets its mastery there.
    PlayerBags(PlayerSnapshot& snapshot, PlayerLoadout& loadout, PlayerStatSheet& sheet);

    BagList ItemDatas;
    BagList EquipmentDatas;
    BagList CostumeDatas;
    BagList TokenDatas;
    /// The entries of each bag added since the player last looked.
    std::array<NewBagData, static_cast<size_t>(BAG_TYPE::MAX)> NetBagList;

    /// The list of a bag type; null for any other value.
    BagList* BagListOf(BAG_TYPE type);
    const BagList* BagListOf(BAG_TYPE type) const;

    // ---- Setters of a snapshot: a replaced list takes the slots, marks and stats that point into it along ----
    void SetItemData(std::vector<NetBagData> value);
    void SetEquipmentData(std::vector<NetBagData> value);
    void SetCostumeData(std::vector<NetBagData> value);
    void SetTokenData(std::vector<NetBagData> value);

    // ---- Lookups ----
    NetBagData* FindItemData(int32_t tableId) const;
    NetBagData* FindItemDataBySerial(int64_t serialcode) const;
    NetBagData* FindTokenData(int32_t tableId) const;
    /// Logs "Not Exist SerialCode" for a serial other than 0 that is not held.
    NetBagData* FindEquipmentData(int64_t equipmentSerialCode) const;
    NetBagData* FindCostumeData(int64_t costumeSerialCode) const;
    NetBagData* FindCostumeDataById(int32_t attrId) const;
    /// Tokens by content; other entries by serial code and content.
    NetBagData* FindBagData(const NetBagData& bagData) const;
    NetBagData* FindBagData(int64_t serialCode, BAG_TYPE bagType) const;

    // ---- New-entry marks ----
    void ClearNewBagMark(BAG_TYPE type);
    void ClearNewBagMark();
    void RemoveNewBagData(const NetBagData& data);
    bool IsNewBagData(const NetBagData& data) const;

    // ---- Adding ----
    /// tradeable 3 for the server-made kinds of reward (gacha, mixes, boxes), 0 otherwise.
    static int32_t ToTradeable(REWARD_EVENT_TYPE rewardEventType);
    NetBagData CreateBagData(REWARD_EVENT_TYPE rewardEventType, BAG_TYPE bagType, int32_t id, int32_t amount) const;
    NetBagData& AddItem(const NetBagData& data);
    NetBagData& AddItem(REWARD_EVENT_TYPE rewardEventType, int32_t id, int32_t amount);
    /// Marked new, with a mastery of level 1 when the equipment has none, and badged.
    NetBagData& AddEquipment(const NetBagData& bagData);
    NetBagData& AddEquipment(REWARD_EVENT_TYPE rewardEventType, int32_t id);
    NetBagData& AddToken(const NetBagData& bagData);
    NetBagData& AddToken(REWARD_EVENT_TYPE rewardEventType, int32_t id, int32_t amount);
    /// Appends a costume entry and marks it new (the collection and badge are the store's to add).
    NetBagData& PushCostume(const NetBagData& bagData);

    // ---- Entries of replies ----
    /// Brings the held entry (by serial code, or by content for serial 0) up to date.
    void UpdateBagData(const NetBagData& data);
    void RemoveBagData(const NetBagData& data);
    /// Gives the first local entry of equal content without a serial code the server's serial code.
    void ModifyBagData(const NetBagData& data);

    // ---- Removing and consuming ----
    void RemoveItem(const NetBagData& data);
    void RemoveEquipment(const NetBagData& data);
    void RemoveCostume(const NetBagData& data);
    void RemoveToken(const NetBagData& data);
    void ConsumeItem(const NetBagData* data, int32_t amount);
    void ConsumeToken(const NetBagData* data, int32_t amount);
    void ConsumeEquipment(NetBagData* data, int32_t amount);
    void ConsumeCostume(NetBagData* data, int32_t amount);
    /// Takes `amount` of the item from its stacks in list order.
    void ConstumeItem(int32_t tableId, int32_t amount);
    /// Takes `amount` of the token from its stacks in list order.
    void ConsumeToken(int32_t tableId, int32_t amount);

    /// Empties the bags and the marks (a store with no player).
    void ClearBags();

private:
    void RemoveMarksOf(BAG_TYPE type);
    /// Takes the slots that point into `list` off and drops the stats of its entries.
    void ReleaseEntries(const BagList& list);
    void RemoveEntry(BagList& list, const NetBagData& data, bool compareSerial);
    void ConsumeFromStacks(BagList& list, int32_t tableId, int32_t amount, BAG_TYPE type);

    PlayerSnapshot& _snapshot;
    PlayerLoadout& _loadout;
    PlayerStatSheet& _sheet;
};
