// GuidList: finding a guid in a list kept in the order its entities were made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

/// Where `guid` stands in `list`, or `list.size()` when it is not there. Guids are handed out rising, so a list
/// appended to as its entities are made is sorted, and a binary search finds the guid in a few steps where a scan
/// walked every entity made after it; a list that is not sorted after all is scanned, so the answer never depends
/// on the order being kept.
inline size_t FindGuid(std::span<const uint32_t> list, uint32_t guid) {
    const auto found = std::lower_bound(list.begin(), list.end(), guid);
    if (found != list.end() && *found == guid) return static_cast<size_t>(found - list.begin());
    return static_cast<size_t>(std::find(list.begin(), list.end(), guid) - list.begin());
}
