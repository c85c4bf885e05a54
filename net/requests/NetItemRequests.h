// The crafting requests the server decides: equipment upgrade, bless and mix, and the costume mix.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "records/NetInfoRecords.h"
#include "net/requests/NetDeltaReply.h"
#include "net/requests/NetRequest.h"

/// Raises an equipment entry at enhance level 5 to a piece of the next grade.
class NetUpgradeEquipment : public NetRequest<NetUpgradeEquipment>, public NetDeltaReply {
public:
    static constexpr const char* Name = "upgradeEquipment";
    static constexpr const char* RoutePrefix = "data.itemHandler.";

    int32_t resultCode = 0;

    /// Sends {"serialCode"}: the equipment entry.
    void Send(int64_t in_serialCode, Callback callback) {
        SendBody(std::move(callback), {{"serialCode", in_serialCode}});
    }
    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
    }
};

/// Rerolls an equipment entry's options with a bless scroll; the reply has no inserted objects.
class NetBlessEquipment : public NetRequest<NetBlessEquipment> {
public:
    static constexpr const char* Name = "blessEquipment";
    static constexpr const char* RoutePrefix = "data.itemHandler.";

    int32_t resultCode = 0;
    NetDataList updatedObjects;
    NetDataList deletedObjects;
    std::vector<NetIntStringPairInfo> updatedPlayerProperties;

    /// Sends {"serialCode", "itemIdx"}: the equipment entry and the scroll's item table id.
    void Send(int64_t in_serialCode, int32_t in_itemIdx, Callback callback) {
        SendBody(std::move(callback), {{"serialCode", in_serialCode}, {"itemIdx", in_itemIdx}});
    }
    template <class V>
    void Fields(V& v) {
        NetStrictDelta(v, "updatedObjects", updatedObjects);
        NetStrictDelta(v, "deletedObjects", deletedObjects);
        v.Properties("updatedPlayerProperties", updatedPlayerProperties);
    }
};

/// Mixes five equipment entries of one grade into one of the next.
class NetMixEquipment : public NetRequest<NetMixEquipment>, public NetDeltaReply {
public:
    static constexpr const char* Name = "mixEquipment";
    static constexpr const char* RoutePrefix = "data.itemHandler.";
    static constexpr size_t SerialCodeCount = 5;

    int32_t resultCode = 0;

    /// Sends {"serialCode1" … "serialCode5"}.
    void Send(int64_t in_serialCode1, int64_t in_serialCode2, int64_t in_serialCode3, int64_t in_serialCode4,
              int64_t in_serialCode5, Callback callback) {
        SendBody(std::move(callback), {{"serialCode1", in_serialCode1}, {"serialCode2", in_serialCode2},
                                       {"serialCode3", in_serialCode3}, {"serialCode4", in_serialCode4},
                                       {"serialCode5", in_serialCode5}});
    }
    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
    }
};

/// Mixes costumes in pairs of the twenty slots (1 with 2, 3 with 4, …; 0 for an empty slot).
class NetMixCostumeMultiple : public NetRequest<NetMixCostumeMultiple>, public NetDeltaReply {
public:
    static constexpr const char* Name = "mixCostumeMultiple";
    static constexpr const char* RoutePrefix = "data.itemHandler.";
    static constexpr size_t SerialCodeCount = 20;

    int32_t resultCode = 0;

    /// Sends {"serialCode1" … "serialCode20"} from the twenty slots.
    void Send(std::span<const int64_t, SerialCodeCount> in_serialCodes, Callback callback);
    template <class V>
    void Fields(V& v) {
        DeltaFields(v);
    }
};
