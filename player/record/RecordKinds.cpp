// The record kinds' bodies: the kind number, then each field in wire order.
#include "player/record/RecordKinds.h"

#include "net/binary/NetPlaintextMaker.h"

namespace {
// Overload resolution on the member's type picks the writer, so a list using a new field type
// needs an overload here.
void WriteRecordField(NetPlaintextMaker& maker, uint32_t value) { maker.WriteUInt32(value); }
void WriteRecordField(NetPlaintextMaker& maker, const EquipmentRecordData& value) { value.WriteBytes(maker); }
void WriteRecordField(NetPlaintextMaker& maker, const BagRecordData& value) { value.WriteBytes(maker); }
} // namespace

#define RECORD_WRITE_FIELD(type, name) WriteRecordField(maker, name);
// No count or length is written: the reader must know the layout from the kind. An empty list
// leaves just the four-byte kind number.
#define RECORD_KIND_WRITE(Class, KIND, FIELDS)                      \
    void Class::WriteBytes(NetPlaintextMaker& maker) const {        \
        maker.WriteUInt32(static_cast<uint32_t>(Kind));             \
        FIELDS(RECORD_WRITE_FIELD)                                  \
    }
ALL_RECORD_KINDS(RECORD_KIND_WRITE)
