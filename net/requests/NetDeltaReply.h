// NetDeltaReply and NetIdleDeltaReply: the object-delta lists several economy replies share, and the readers of
// delta lists and nested bag entries that refuse numbers beyond their fields' ranges.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Result.h"
#include "records/NetBagData.h"
#include "records/NetInfoRecords.h"
#include "records/NetObjectDelta.h"
#include "records/json/NetReply.h"

class NetReplyFieldReader;

/// An error when the array under `key` of `reply` holds a delta element whose kind, or whose integer field, is a
/// number beyond its field's range (a serial code past 64 bits, an amount past 32): the record decoder would
/// keep 0 there, and a zeroed serial code or amount applied to the bag is corrupted state.
engine::Result<void> NetCheckDeltaRanges(NetValue reply, std::string_view key);
/// The same for one nested bag entry under `key`.
engine::Result<void> NetCheckBagRanges(NetValue reply, std::string_view key);

/// A nested bag entry read for a member's Fields table, failing the reply on numbers beyond their range.
template <class V>
void NetStrictBagRecord(V& v, std::string_view key, NetBagData& record) {
    if constexpr (std::is_same_v<V, NetReplyFieldReader>) v.Check([&] { return NetCheckBagRanges(v.Root(), key); });
    v.Record(key, record);
}

/// An object-delta list read for a member's Fields table, failing the reply on numbers beyond their range.
template <class V>
void NetStrictDelta(V& v, std::string_view key, NetDataList& list) {
    if constexpr (std::is_same_v<V, NetReplyFieldReader>) v.Check([&] { return NetCheckDeltaRanges(v.Root(), key); });
    v.Delta(key, list);
}

/// The four lists of an object-delta reply, in reply order: inserted, updated, deleted objects, then the
/// changed player properties.
struct NetDeltaReply {
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    NetDataList deletedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    template <class V>
    void DeltaFields(V& v) {
        NetStrictDelta(v, "insertedObjects", insertedObjects);
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        NetStrictDelta(v, "deletedObjects", deletedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};

/// The three lists of the idle-reward replies and of the lost-reward recovery (keys with the suffix "List";
/// there is no deleted list).
struct NetIdleDeltaReply {
    NetDataList insertedObjectList;
    NetDataList updatedObjectList;
    std::vector<NetIntStringPairInfo> updatedPlayerPropertyList;

    template <class V>
    void DeltaFields(V& v) {
        NetStrictDelta(v, "insertedObjectList", insertedObjectList);
        NetStrictDelta(v, "updatedObjectList", updatedObjectList);
        v.Properties("updatedPlayerPropertyList", updatedPlayerPropertyList);
    }
};
