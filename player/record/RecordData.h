// EquipmentRecordData and BagRecordData: the wire values of bag entries inside action records.
#pragma once

#include <cstdint>

class NetPlaintextMaker;
struct NetBagData;

/// One equipment or costume entry: 8 x u32 on the wire. All zeros for a missing entry.
struct EquipmentRecordData {
    uint32_t Idx = 0;
    uint32_t Level = 0;
    uint32_t OptionIdx_0 = 0;
    uint32_t OptionIdx_1 = 0;
    uint32_t OptionIdx_2 = 0;
    uint32_t OptionIdx_3 = 0;
    uint32_t Tradeable = 0;
    uint32_t Locked = 0;

    /// The entry's values (table id, level, options, tradeable, locked); zeros for null.
    static EquipmentRecordData Of(const NetBagData* entry);
    void WriteBytes(NetPlaintextMaker& maker) const;
    bool operator==(const EquipmentRecordData&) const = default;
};

/// One bag entry of any bag type: 10 x u32 on the wire. All zeros for a missing entry.
struct BagRecordData {
    uint32_t Type = 0;
    uint32_t Idx = 0;
    uint32_t Level = 0;
    uint32_t OptionIdx_0 = 0;
    uint32_t OptionIdx_1 = 0;
    uint32_t OptionIdx_2 = 0;
    uint32_t OptionIdx_3 = 0;
    uint32_t Tradeable = 0;
    uint32_t Amount = 0;
    uint32_t Locked = 0;

    /// The entry's values; zeros for null.
    static BagRecordData Of(const NetBagData* entry);
    void WriteBytes(NetPlaintextMaker& maker) const;
    bool operator==(const BagRecordData&) const = default;
};
