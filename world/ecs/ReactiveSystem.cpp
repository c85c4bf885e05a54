// ReactiveSystem: group binding and the ordered entity list.
#include "world/ecs/ReactiveSystem.h"

#include <algorithm>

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

void ReactiveSystem::OnRemoveEntity(Entity& entity) {
    auto it = std::find(_entities.begin(), _entities.end(), &entity);
    if (it != _entities.end()) _entities.erase(it);
}
