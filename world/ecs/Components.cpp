// Components: per-kind lists keep attachment order; a removal leaves a hole, closed up later in one pass.
#include "world/ecs/Components.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "world/ecs/Entity.h"
#include "world/ecs/EntityComponent.h"
#include "world/ecs/EntityGroup.h"

namespace {
const std::vector<EntityComponent*> kNoComponents;
} // namespace

void Components::OnAddComponent(Entity& entity, EntityComponent& component) {
    const EntityComponentIds id = component.GetComponentId();
    if (!IsValidComponentId(id)) return;
    const size_t index = static_cast<size_t>(id);
    component._kindIndex = static_cast<uint32_t>(_components[index].size());
    _components[index].push_back(&component);
    component.OnAdd();
    const auto& groups = _groups[index];
    // Read the list afresh at each step: a group made by a listener meanwhile is asked too.
    for (size_t i = 0; i < groups.size(); ++i) {
        const Watcher& w = groups[i];
        // Already a member, or a slot of its list still empty: the group would do nothing.
        if ((entity.GroupBits() & w.bit) != 0 || (entity.ComponentBits() & w.needed) != w.needed) continue;
        w.group->OnAddComponent(entity, component);
    }
}

void Components::OnRemoveComponent(Entity& entity, EntityComponent& component) {
    const EntityComponentIds id = component.GetComponentId();
    if (!IsValidComponentId(id)) return;
    const size_t index = static_cast<size_t>(id);
    std::vector<EntityComponent*>& list = _components[index];
    if (component._kindIndex < list.size() && list[component._kindIndex] == &component) {
        list[component._kindIndex] = nullptr;
        // Closed up once the holes are as many as the members, so the list stays at most twice its live size.
        if (++_holes[index] * 2 > list.size()) Compact(index);
    }
    component.OnRemove();
    if (!_watchedWithoutBit[index]) {
        TellGroupsOfRemoval(entity, component, index);
        return;
    }
    const auto& groups = _groups[index];
    for (size_t i = 0; i < groups.size(); ++i) {
        const Watcher& w = groups[i];
        // Not a member of a group that has a bit: the group would do nothing.
        if (w.bit != 0 && (entity.GroupBits() & w.bit) == 0) continue;
        w.group->OnRemoveComponent(entity, component);
    }
}

void Components::TellGroupsOfRemoval(Entity& entity, EntityComponent& component, size_t index) {
    // Every bit at or below the last group told is passed.
    uint64_t passed = 0;
    for (uint64_t due = _watchBits[index] & entity.GroupBits(); due != 0;
         due = _watchBits[index] & entity.GroupBits() & ~passed) {
        const auto bit = static_cast<size_t>(std::countr_zero(due));
        passed |= bit == 63 ? ~uint64_t{0} : (uint64_t{1} << (bit + 1)) - 1;
        _groupOfBit[bit]->OnRemoveComponent(entity, component);
    }
}

void Components::Reserve(size_t entities) {
    // Holes are closed up before they outnumber the members, so a list never holds more than twice its members.
    for (std::vector<EntityComponent*>& list : _components) list.reserve(entities * 2);
}

void Components::AddGroup(EntityGroup& group) {
    const uint64_t bit = group.Bit();
    if (bit != 0) {
        const auto at = static_cast<size_t>(std::countr_zero(bit));
        _groupOfBit[at] = &group;
    }
    for (EntityComponentIds id : group.GetAllOfComponents()) {
        if (!IsValidComponentId(id)) continue;
        const auto index = static_cast<size_t>(id);
        _groups[index].push_back({&group, bit, group.NeededComponentBits()});
        if (bit != 0)
            _watchBits[index] |= bit;
        else
            _watchedWithoutBit[index] = true;
    }
}

void Components::RemoveGroup(EntityGroup& group) {
    for (EntityComponentIds id : group.GetAllOfComponents()) {
        if (!IsValidComponentId(id)) continue;
        auto& list = _groups[static_cast<size_t>(id)];
        auto it = std::find_if(list.rbegin(), list.rend(), [&](const Watcher& w) { return w.group == &group; });
        if (it != list.rend()) list.erase(std::next(it).base());
        // Cleared once the group watches the kind no more (a list may name a kind twice).
        if (std::none_of(list.begin(), list.end(), [&](const Watcher& w) { return w.group == &group; }))
            _watchBits[static_cast<size_t>(id)] &= ~group.Bit();
    }
}

const std::vector<EntityComponent*>& Components::FindComponentList(EntityComponentIds id) const {
    if (!IsValidComponentId(id)) return kNoComponents;
    Compact(static_cast<size_t>(id));
    return _components[static_cast<size_t>(id)];
}

size_t Components::HoleCount(EntityComponentIds id) const {
    return IsValidComponentId(id) ? _holes[static_cast<size_t>(id)] : 0;
}

void Components::Compact(size_t index) const {
    if (_holes[index] == 0) return;
    std::vector<EntityComponent*>& list = _components[index];
    size_t kept = 0;
    for (EntityComponent* component : list) {
        if (!component) continue;
        component->_kindIndex = static_cast<uint32_t>(kept);
        list[kept++] = component;
    }
    list.resize(kept);
    _holes[index] = 0;
}

bool Components::FindEntities(std::span<const EntityComponentIds> ids, std::vector<Entity*>& out) const {
    out.clear();
    const std::vector<EntityComponent*>* shortest = nullptr;
    for (EntityComponentIds id : ids) {
        if (!IsValidComponentId(id)) return false;
        const auto& list = FindComponentList(id);
        if (!shortest || list.size() < shortest->size()) shortest = &list;
    }
    if (!shortest) return false;
    for (EntityComponent* component : *shortest) {
        Entity* entity = component->GetEntity();
        if (entity && entity->HasComponents(ids)) out.push_back(entity);
    }
    return !out.empty();
}
