// ReactiveSystem: group binding and the ordered entity list.
#include "world/ecs/ReactiveSystem.h"

#include <cstddef>
#include <cstdint>

#include "world/ecs/EcsContexts.h"
#include "world/ecs/EntityGroup.h"

void ReactiveSystem::Initialize(EcsContexts& contexts) {
    _contexts = &contexts;
    _group = &contexts.GetGroup(GetTriggerComponentIds());
    _group->AddListener(*this);
    const std::vector<Entity*>& members = _group->GetEntities();
    for (size_t i = 0; i < members.size(); ++i) OnAddEntity(*members[i]);
}

void ReactiveSystem::Execute() {
    ExecuteOnce();
    Execute(_entities);
}

void ReactiveSystem::Clear() {
    while (!_entities.empty()) {
        const size_t before = _entities.size();
        OnRemoveEntity(*_entities.back());
        // An override that keeps the entity must not stall the clear.
        if (_entities.size() == before) _entities.pop_back();
    }
}

void ReactiveSystem::OnAddEntity(Entity& entity) { _entities.push_back(&entity); }

void ReactiveSystem::OnRemoveEntity(Entity& entity) { RemoveFromList(entity); }

size_t ReactiveSystem::RemoveFromList(const Entity& entity) {
    // An entity is listed once. Heard from its group, it stands where it stood in the group's list, which this
    // list follows; otherwise the short-lived ones (effect items) are the newest: look from the back.
    if (_group) {
        const size_t at = _group->RemovedAt();
        if (at < _entities.size() && _entities[at] == &entity) {
            _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(at));
            return at;
        }
    }
    for (size_t i = _entities.size(); i-- > 0;) {
        if (_entities[i] != &entity) continue;
        _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(i));
        return i;
    }
    return SIZE_MAX;
}
