// EquipmentRecordData and BagRecordData: building from bag entries and writing.
#include "player/record/RecordData.h"

#include "net/binary/NetPlaintextMaker.h"
#include "records/NetBagData.h"

namespace {
// Signed table values travel as the same 32 bits.
uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
} // namespace

// The braces fill members by position and each is a uint32_t, so a swapped pair still compiles;
// keep this order equal to the member declarations.
EquipmentRecordData EquipmentRecordData::Of(const NetBagData* e) {
    if (e == nullptr) return {};
    return {Bits(e->attr_idx),     Bits(e->level),        Bits(e->option_idx_0), Bits(e->option_idx_1),
            Bits(e->option_idx_2), Bits(e->option_idx_3), Bits(e->tradeable),    Bits(e->locked)};
}

void EquipmentRecordData::WriteBytes(NetPlaintextMaker& m) const {
    // Eight values of four bytes make 32 bytes per entry.
    for (uint32_t v : {Idx, Level, OptionIdx_0, OptionIdx_1, OptionIdx_2, OptionIdx_3, Tradeable, Locked}) m.WriteUInt32(v);
}

// Differs from the equipment form by a leading type and by the amount, which sits between
// tradeable and locked.
BagRecordData BagRecordData::Of(const NetBagData* e) {
    if (e == nullptr) return {};
    return {Bits(e->type),         Bits(e->attr_idx),     Bits(e->level),     Bits(e->option_idx_0),
            Bits(e->option_idx_1), Bits(e->option_idx_2), Bits(e->option_idx_3), Bits(e->tradeable),
            Bits(e->amount),       Bits(e->locked)};
}

// Ten values make 40 bytes; a missing entry still writes them, as zeros, so later fields keep
// their offsets.
void BagRecordData::WriteBytes(NetPlaintextMaker& m) const {
    for (uint32_t v : {Type, Idx, Level, OptionIdx_0, OptionIdx_1, OptionIdx_2, OptionIdx_3, Tradeable, Amount, Locked})
        m.WriteUInt32(v);
}
