// BagEntry: comparing and copying bag entries, the way the store matches entries of replies to its own.
#pragma once

struct NetBagData;

namespace Extensions {

/// Same table id, level, four option ids and tradeable (serial, amount, lock, type and owner not compared).
bool Compare(const NetBagData& target, const NetBagData& comparisonTarget);
/// Copies serial, table id, level, options, tradeable, amount and lock; owner, type and times stay.
void CopyBagData(NetBagData& target, const NetBagData& source);

} // namespace Extensions
