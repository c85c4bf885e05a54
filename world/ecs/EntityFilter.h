// EntityFilter: the trigger component list of a group, with the list's hash.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/ecs/EntityComponentIds.h"

/// A group's identity is its exact id list (order included); the hash only speeds the comparison up, since
/// different lists may share a hash.
class EntityFilter {
public:
    explicit EntityFilter(std::span<const EntityComponentIds> ids) : _allOfComponents(ids.begin(), ids.end()) {}

    const std::vector<EntityComponentIds>& AllOfComponents() const { return _allOfComponents; }
    /// The cached hash of the list.
    int32_t GetHashCode() const;
    /// The sum over the ids of (1024 x id - 1), wrapping in 32 bits; 0 for an empty list.
    static int32_t GetHashCode(std::span<const EntityComponentIds> ids) { return ApplyHash(ids, 1024, 1); }
    /// The sum over the ids of (factor x id - offset), wrapping in 32 bits.
    static int32_t ApplyHash(std::span<const EntityComponentIds> ids, int32_t factor, int32_t offset);
    /// The list equals `ids` element by element, in the same order.
    bool IsCollect(std::span<const EntityComponentIds> ids) const;

private:
    std::vector<EntityComponentIds> _allOfComponents;
    mutable int32_t _hash = 0;
    mutable bool _hashed = false;
};
