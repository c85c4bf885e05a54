// TownDetailTable: the layout of each town (size, buildings and NPCs along its length).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/TableClasses.h"

/// A building placed in a town. Cell text of a list: [buildingId,positionX][...].
struct TownDetailBuildingData {
    int32_t BuildingId = 0;
    int32_t PositionX = 0;
    TownDetailBuildingData() = default;
    TownDetailBuildingData(int32_t buildingId, int32_t positionX) : BuildingId(buildingId), PositionX(positionX) {}
    static bool TryParse(std::string_view text, TownDetailBuildingData& out, std::string* error = nullptr);
    bool operator==(const TownDetailBuildingData&) const = default;
};

/// An NPC placed in a town. Cell text of a list: [npcId,positionX][...].
struct TownDetailNpcData {
    int32_t NpcId = 0;
    int32_t PositionX = 0;
    TownDetailNpcData() = default;
    TownDetailNpcData(int32_t npcId, int32_t positionX) : NpcId(npcId), PositionX(positionX) {}
    static bool TryParse(std::string_view text, TownDetailNpcData& out, std::string* error = nullptr);
    bool operator==(const TownDetailNpcData&) const = default;
};

#define TOWNDETAILTABLE_TOWNDETAILDATA_COLUMNS(X) \
    X(int32_t, Idx)                               \
    X(int32_t, TownSize)                          \
    X(std::vector<TownDetailBuildingData>, BuildingDatas) \
    X(std::vector<TownDetailNpcData>, NpcDatas)
TABLE_ROW(TownDetailTable_TownDetailData, TOWNDETAILTABLE_TOWNDETAILDATA_COLUMNS)

/// The TownDetail table, keyed by Idx (a town id). Not an ITable; HasData stands for Contains. The town detail editor
/// appends rows, so the registry hands it out writable (kWritableTable in TableManager.h).
class TownDetailTable : public TableRows<TownDetailTable_TownDetailData> {
public:
    using TownDetailData = TownDetailTable_TownDetailData;
    using BuildingData = TownDetailBuildingData;
    using NpcData = TownDetailNpcData;
    using Map = RowMap<int32_t, TownDetailData>;
    TownDetailTable();
    ~TownDetailTable() override;

    /// The key map, built on first use; rows added later by AddData are not in it.
    const Map& GetDataDictionary() const;
    /// The town's row; throws TableKeyNotFound when the town has none.
    const TownDetailData& FindData(int32_t idx) const;
    bool HasData(int32_t idx) const;
    /// Appends a row (the town detail editor); the key map is left as it is.
    void AddData(TownDetailData data);

protected:
    void OnRowsReplaced() override;

private:
    mutable std::optional<Map> _dataDictionary;
};

#undef TABLE_IN_TOWN_DETAIL
#define TABLE_IN_TOWN_DETAIL(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_TOWN_DETAIL
#define TABLE_IN_TOWN_DETAIL(...)
