// GuidList: finding a guid in a list kept in the order its entities were made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

/// The index of the first element of the sorted `list` not less than `key` (the size when there is none), as
/// std::lower_bound finds it, but halving without a branch on the comparison: the lists searched here (members of
/// a group, live entities) are searched at random places, where each step's branch is a coin toss.
template <class T>
inline size_t LowerBoundIndex(std::span<const T> list, T key) {
    if (list.empty()) return 0;
    const T* base = list.data();
    size_t n = list.size();
    while (n > 1) {
        const size_t half = n / 2;
        base = base[half] < key ? base + half : base;
        n -= half;
    }
    return static_cast<size_t>(base - list.data()) + (*base < key ? 1 : 0);
}

/// Where `guid` stands in `list`, or `list.size()` when it is not there. Guids are handed out rising, so a list
/// appended to as its entities are made is sorted, and a binary search finds the guid in a few steps where a scan
/// walked every entity made after it; a list that is not sorted after all is scanned, so the answer never depends
/// on the order being kept.
inline size_t FindGuid(std::span<const uint32_t> list, uint32_t guid) {
    const size_t found = LowerBoundIndex(list, guid);
    if (found < list.size() && list[found] == guid) return found;
    return static_cast<size_t>(std::find(list.begin(), list.end(), guid) - list.begin());
}

/// FindGuid, trying `hint` first: a list whose entities mostly go in the order they came (effect items), erased in
/// place, has the next to go where the last one stood.
inline size_t FindGuid(std::span<const uint32_t> list, uint32_t guid, size_t hint) {
    if (hint < list.size() && list[hint] == guid) return hint;
    return FindGuid(list, guid);
}
