// IRecord: the interface of one action record kind.
#pragma once

#include "core/pool/PoolInstance.h"
#include "player/record/RecordType.h"

class NetPlaintextMaker;

/// A pooled kind object; whoever takes one sets every field of the kind, so reuse leaks nothing.
class IRecord : public IPoolInstance {
public:
    /// The kind, fixed by the class.
    virtual RECORD_TYPE GetRecordType() const = 0;
    /// Appends the kind as u32, then its fields in wire order.
    virtual void WriteBytes(NetPlaintextMaker& maker) const = 0;
};
