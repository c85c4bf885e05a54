// RecordEvent: the header layout.
#include "player/record/RecordEvent.h"

#include "net/binary/NetPlaintextMaker.h"
#include "player/record/IRecord.h"

// Overwrites all five members, so nothing from the object's earlier use in the pool reaches the
// next upload.
void RecordEvent::SetRecordEvent(uint32_t logicVersion, uint32_t dataVersion, int64_t pid, int64_t saveCount,
                                 IRecord* record) {
    LogicVersion = logicVersion;
    DataVersion = dataVersion;
    Pid = pid;
    SaveCount = saveCount;
    Record = record;
}

// 4 + 4 + 8 + 8 gives the 24 bytes of HeaderSize; a null Record ends the output there.
void RecordEvent::WriteBytes(NetPlaintextMaker& maker) const {
    maker.WriteUInt32(LogicVersion);
    maker.WriteUInt32(DataVersion);
    maker.WriteInt64(Pid);
    maker.WriteInt64(SaveCount);
    if (Record != nullptr) Record->WriteBytes(maker);
}
