// BaseContext: ownership list of the entities a factory made.
#include "world/ecs/BaseContext.h"

#include <algorithm>

#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"

Entity* BaseContext::CreateEntity() {
    Entities& entities = _contexts.GetEntities();
    Entity* entity = entities.CreateEntity(entities.GetNewGuid());
    if (entity) _owned.push_back(entity->Guid());
    return entity;
}

void BaseContext::DestroyEntity(uint32_t guid) {
    auto it = std::find(_owned.begin(), _owned.end(), guid);
    if (it == _owned.end()) return;
    _owned.erase(it);
    _contexts.GetEntities().DestroyEntity(guid);
}

void BaseContext::Clear() {
    while (!_owned.empty()) DestroyEntity(_owned.back());
}
