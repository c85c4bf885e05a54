// Inventory-side kind records: bag entries, benefits, item assemblies and equipment masteries.
#pragma once

#include "records/NetData.h"

/// One inventory entry (kind BAG 13; a PENDING_BAG 34 entry decodes into it too). A new one is all zeros.
#define NET_BAG_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int32_t, type) X(int32_t, attr_idx) X(int32_t, level) \
    X(int32_t, option_idx_0) X(int32_t, option_idx_1) X(int32_t, option_idx_2) X(int32_t, option_idx_3) \
    X(int32_t, tradeable) X(int32_t, amount) X(int32_t, locked) X(int64_t, reg_time) X(int32_t, reg_time_order)
NET_KIND_RECORD(NetBagData, NET_BAG_DATA_FIELDS)

/// One timed or permanent bonus (kind BENEFIT 15).
#define NET_BENEFIT_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int64_t, uid) X(int32_t, attr_idx) X(DateTime, start_date) \
    X(DateTime, expire_date) X(int32_t, infinite)
NET_KIND_RECORD(NetBenefitData, NET_BENEFIT_DATA_FIELDS)

/// One running item assembly (kind ITEM_ASSEMBLE 25).
#define NET_ITEM_ASSEMBLE_DATA_FIELDS(X) \
    X(int64_t, serial_code) X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, time_stamp) X(DateTime, assemble_date)
NET_KIND_RECORD(NetItemAssembleData, NET_ITEM_ASSEMBLE_DATA_FIELDS)

/// One equipment mastery (kind MASTERY 30); `attr_idx` is the equipment table id.
#define NET_MASTERY_DATA_FIELDS(X) \
    X(int64_t, pid) X(int32_t, attr_idx) X(int32_t, level) X(int32_t, mastery_reward_step) X(int64_t, reg_time)
NET_KIND_RECORD(NetMasteryData, NET_MASTERY_DATA_FIELDS)
