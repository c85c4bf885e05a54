// NetObjectDelta: the object-delta lists of replies and pushes, decoded by each element's "_type" kind.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "records/NetData.h"
#include "records/NetInfoRecords.h"
#include "records/json/NetReply.h"

/// Elements are NetBagData (kinds 13 and 34), NetBenefitData (15) or NetItemAssembleData (25), in reply order.
using NetDataList = std::vector<std::unique_ptr<NetData>>;

/// The lists of an object-delta reply, each named like its key.
struct NetObjectDelta {
    NetDataList insertedObjects;
    NetDataList updatedObjects;
    NetDataList deletedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;
};

/// Appends the elements of the array under `key` whose "_type" is 13, 34, 15 or 25; other kinds, elements
/// without a kind and elements that are not objects are skipped (the malformed ones logged).
void DecodeObjectDeltaList(NetValue reply, std::string_view key, NetDataList& out);
/// Fills the four lists from "insertedObjects", "updatedObjects", "deletedObjects" and "updatedPlayerProperties"
/// (or the given alternative key names). The caller checks "resultCode" first.
void DecodeObjectDelta(NetValue reply, NetObjectDelta& out, std::string_view insertedKey = "insertedObjects",
                       std::string_view updatedKey = "updatedObjects", std::string_view deletedKey = "deletedObjects",
                       std::string_view propertiesKey = "updatedPlayerProperties");
