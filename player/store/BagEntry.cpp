// BagEntry: the fields that make two bag entries the same entry, and the fields a copy takes.
#include "player/store/BagEntry.h"

#include "records/NetBagData.h"

namespace Extensions {

bool Compare(const NetBagData& a, const NetBagData& b) {
    return a.attr_idx == b.attr_idx && a.level == b.level && a.option_idx_0 == b.option_idx_0 &&
           a.option_idx_1 == b.option_idx_1 && a.option_idx_2 == b.option_idx_2 && a.option_idx_3 == b.option_idx_3 &&
           a.tradeable == b.tradeable;
}

void CopyBagData(NetBagData& target, const NetBagData& source) {
    target.serial_code = source.serial_code;
    target.attr_idx = source.attr_idx;
    target.level = source.level;
    target.option_idx_0 = source.option_idx_0;
    target.option_idx_1 = source.option_idx_1;
    target.option_idx_2 = source.option_idx_2;
    target.option_idx_3 = source.option_idx_3;
    target.tradeable = source.tradeable;
    target.amount = source.amount;
    target.locked = source.locked;
}

} // namespace Extensions
