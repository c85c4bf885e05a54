// EntityFilter and EntityGroup: membership through the entity's group bits, ordered member lists.
#include "world/ecs/EntityGroup.h"

#include <algorithm>
#include <iterator>

#include "world/ecs/Entity.h"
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
    : _filter(ids), _bit(index < 64 ? uint64_t{1} << index : 0) {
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
    entity._groupBits |= _bit;
    return true;
}

bool EntityGroup::Remove(Entity& entity) {
    if (!Contains(entity)) return false;
    // A member is held once; the newest leave soonest, so look from the back.
    auto it = std::find(_entities.rbegin(), _entities.rend(), &entity);
    if (it != _entities.rend()) _entities.erase(std::next(it).base());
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
    if (!Remove(entity)) return;
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i]->OnRemoveEntity(entity);
}
