// EntityFilter and EntityGroup: membership through the entity's group bits, ordered member lists.
#include "world/ecs/EntityGroup.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"
#include "world/ecs/IEntitySystem.h"

int32_t EntityFilter::ApplyHash(std::span<const EntityComponentIds> ids, int32_t factor, int32_t offset) {
    uint32_t sum = 0;
    for (EntityComponentIds id : ids)
        sum += static_cast<uint32_t>(factor) * static_cast<uint32_t>(id) - static_cast<uint32_t>(offset);
    return static_cast<int32_t>(sum);
}

int32_t EntityFilter::GetHashCode() const {
    if (!_hashed) {
        _hash = GetHashCode(_allOfComponents);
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
    if (_holeBits.size() * 64 <= _entities.size()) _holeBits.push_back(0);
    _entities.push_back(&entity);
    if (_bit) {
        if (_nextStamp == UINT32_MAX) Restamp();
        entity._joinStamps[_index] = _nextStamp;
        _stamps.push_back(_nextStamp++);
    }
    entity._groupBits |= _bit;
    return true;
}

size_t EntityGroup::Find(const Entity& entity) const {
    // Short-lived members (effect items) mostly leave in the order they came, each standing just after the hole
    // the one before it left: tried before the search, which reads the member's join stamp.
    if (const size_t next = _lastHole + 1; next < _entities.size() && _entities[next] == &entity) return next;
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
    Compact();
    for (size_t i = 0; i < _entities.size(); ++i) {
        _stamps[i] = static_cast<uint32_t>(i);
        _entities[i]->_joinStamps[_index] = static_cast<uint32_t>(i);
    }
    _nextStamp = static_cast<uint32_t>(_entities.size());
}

bool EntityGroup::Remove(Entity& entity) {
    if (!Contains(entity)) return false;
    if (const size_t at = Find(entity); at < _entities.size()) {
        _removedAt = at - HolesBefore(at);
        _entities[at] = nullptr;
        _holeBits[at / 64] |= uint64_t{1} << (at % 64);
        _lastHole = at;
        if (++_holes * 2 > _entities.size()) Compact();
    }
    entity._groupBits &= ~_bit;
    return true;
}

size_t EntityGroup::HolesBefore(size_t at) const {
    size_t holes = 0;
    for (size_t word = 0; word < at / 64; ++word) holes += static_cast<size_t>(std::popcount(_holeBits[word]));
    if (at % 64 != 0) holes += static_cast<size_t>(std::popcount(_holeBits[at / 64] & ((uint64_t{1} << (at % 64)) - 1)));
    return holes;
}

void EntityGroup::Compact() const {
    if (_holes == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < _entities.size(); ++i) {
        if (!_entities[i]) continue;
        _entities[kept] = _entities[i];
        if (_bit) _stamps[kept] = _stamps[i];
        ++kept;
    }
    _entities.resize(kept);
    if (_bit) _stamps.resize(kept);
    std::fill(_holeBits.begin(), _holeBits.end(), 0);
    _holes = 0;
    _lastHole = SIZE_MAX;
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
    if (!Remove(entity)) return;
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnRemoveEntity(entity);
}
