// BaseContext: ownership list of the entities a factory made.
#include "world/ecs/BaseContext.h"

#include <cstddef>

#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"

Entity* BaseContext::CreateEntity() {
    Entities& entities = _contexts.GetEntities();
    Entity* entity = entities.CreateEntity(entities.GetNewGuid());
    if (entity) _owned.push_back(entity->Guid());
    return entity;
}

void BaseContext::DestroyEntity(uint32_t guid) {
    const size_t at = FindGuid(_owned, guid, _lastErased);
    if (at == _owned.size()) return;
    // The guid leaves the list before the store destroys the entity, so a nested call for the same
    // guid returns early.
    _owned.erase(_owned.begin() + static_cast<std::ptrdiff_t>(at));
    _lastErased = at;
    _contexts.GetEntities().DestroyEntity(guid);
}

// Rereads the last guid on each pass instead of iterating, because every call shrinks the list: 4,
// 7, 9 goes as 9, 7, 4.
void BaseContext::Clear() {
    while (!_owned.empty()) DestroyEntity(_owned.back());
}
