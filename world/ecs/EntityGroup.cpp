// EntityFilter and EntityGroup: membership through the entity's group bits, ordered member lists.
#include "world/ecs/EntityGroup.h"

#include <algorithm>
#include <iterator>

#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"
#include "world/ecs/IEntitySystem.h"

// Tracks which entities carry a whole component list and tells the listening systems when one
// enters or leaves. OnAddComponent tests the entity against the filter and goes through Add,
// OnRemoveComponent goes through Remove, and listeners are called only if membership changed.
// Groups numbered 0 to 63 own a bit in the entity's mask and a join stamp, which make Contains a
// bit test and Find a binary search; later groups scan the member list.
int32_t EntityFilter::ApplyHash(std::span<const EntityComponentIds> ids, int32_t factor, int32_t offset) {
    // Unsigned, because signed overflow would be undefined. Order does not count: with factor 1024
    // and offset 1, ids 1, 8 and 8, 1 both give 1023 + 8191 = 9214.
    uint32_t sum = 0;
    for (EntityComponentIds id : ids)
        sum += static_cast<uint32_t>(factor) * static_cast<uint32_t>(id) - static_cast<uint32_t>(offset);
    return static_cast<int32_t>(sum);
}

int32_t EntityFilter::GetHashCode() const {
    if (!_hashed) {
        _hash = GetHashCode(_allOfComponents);
        // A separate flag, since 0 is a valid hash (the empty list has it).
        _hashed = true;
    }
    return _hash;
}

bool EntityFilter::IsCollect(std::span<const EntityComponentIds> ids) const {
    return std::equal(_allOfComponents.begin(), _allOfComponents.end(), ids.begin(), ids.end());
}

EntityGroup::EntityGroup(std::span<const EntityComponentIds> ids, uint32_t index)
    : _filter(ids), _bit(index < 64 ? uint64_t{1} << index : 0), _index(index) {
    for (EntityComponentIds id : ids)
        _needed |= IsValidComponentId(id) ? uint64_t{1} << static_cast<size_t>(id) : ~uint64_t{0};
}

bool EntityGroup::Contains(const Entity& entity) const {
    if (_bit) return (entity._groupBits & _bit) != 0;
    return std::find(_entities.begin(), _entities.end(), &entity) != _entities.end();
}

bool EntityGroup::Add(Entity& entity) {
    if (Contains(entity)) return false;
    _entities.push_back(&entity);
    if (_bit) {
        // A wrapped stamp would break the rising order that the search in Find relies on.
        if (_nextStamp == UINT32_MAX) Restamp();
        entity._joinStamps[_index] = _nextStamp;
        _stamps.push_back(_nextStamp++);
    }
    entity._groupBits |= _bit;
    return true;
}

size_t EntityGroup::Find(const Entity& entity) const {
    // Short-lived members (effect items) mostly leave in the order they came, each standing where the one before
    // it stood when that one left: tried before the search, which reads the member's join stamp.
    if (_removedAt < _entities.size() && _entities[_removedAt] == &entity) return _removedAt;
    if (_bit) {
        // Members stand in the order they joined, so their stamps rise along the list.
        const size_t at = LowerBoundIndex(std::span<const uint32_t>(_stamps), entity._joinStamps[_index]);
        if (at < _entities.size() && _entities[at] == &entity) return at;
    }
    // A member is held once; the newest leave soonest, so look from the back.
    const auto it = std::find(_entities.rbegin(), _entities.rend(), &entity);
    return it == _entities.rend() ? _entities.size() : static_cast<size_t>(_entities.rend() - it) - 1;
}

void EntityGroup::Restamp() {
    for (size_t i = 0; i < _entities.size(); ++i) {
        _stamps[i] = static_cast<uint32_t>(i);
        _entities[i]->_joinStamps[_index] = static_cast<uint32_t>(i);
    }
    _nextStamp = static_cast<uint32_t>(_entities.size());
}

bool EntityGroup::Remove(Entity& entity) {
    if (!Contains(entity)) return false;
    if (const size_t at = Find(entity); at < _entities.size()) {
        // Set before the listeners run, so they can read the position in OnRemoveEntity.
        _removedAt = at;
        _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(at));
        if (_bit) _stamps.erase(_stamps.begin() + static_cast<std::ptrdiff_t>(at));
    }
    entity._groupBits &= ~_bit;
    return true;
}

void EntityGroup::AddListener(IEntitySystem& system) { _listeners.push_back(&system); }

void EntityGroup::RemoveListener(IEntitySystem& system) {
    auto it = std::find(_listeners.begin(), _listeners.end(), &system);
    if (it != _listeners.end()) _listeners.erase(it);
}

void EntityGroup::OnAddComponent(Entity& entity, EntityComponent&) {
    if (!entity.HasComponents(_filter.AllOfComponents())) return;
    if (!Add(entity)) return;
    // Read the list afresh: a listener may create a system that joins this group meanwhile.
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnAddEntity(entity);
}

void EntityGroup::OnRemoveComponent(Entity& entity, EntityComponent&) {
    // Which component goes is not checked, so the caller must pass only removals that end
    // membership. Listeners find the entity already out of the list, its component still attached.
    if (!Remove(entity)) return;
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnRemoveEntity(entity);
}
