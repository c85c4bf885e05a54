// RecordEvent: one action record ready for upload, the 24-byte header and its kind object.
#pragma once

#include <cstdint>

#include "core/pool/PoolInstance.h"

class IRecord;
class NetPlaintextMaker;

/// Pooled; owns `Record` while it lives (GameRecorder::DestroyRecordEvent returns both to the pool).
class RecordEvent : public IPoolInstance {
public:
    static constexpr uint32_t LOGIC_VERSION = 100;
    static constexpr uint32_t DATA_VERSION = 100;
    /// Bytes of the header before the kind number.
    static constexpr int32_t HeaderSize = 24;

    uint32_t LogicVersion = LOGIC_VERSION;
    uint32_t DataVersion = DATA_VERSION;
    int64_t Pid = 0;
    /// The record's number: the player's save count after this record.
    int64_t SaveCount = 0;
    IRecord* Record = nullptr;

    void SetRecordEvent(uint32_t logicVersion, uint32_t dataVersion, int64_t pid, int64_t saveCount, IRecord* record);
    /// LogicVersion, DataVersion (u32), Pid, SaveCount (i64), then the record's kind and fields.
    void WriteBytes(NetPlaintextMaker& maker) const;
};
