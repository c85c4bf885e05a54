// Entities: creation hands the entity to the world's component index; destruction tears the slots down first.
#include "world/ecs/Entities.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"

// Keeps three records of the live entities in step: the guid index, the entity list and a guid
// list that matches it position for position. Creation takes an entity from the contexts' pool,
// gives it its guid and enters it in all three. Destruction looks it up in the index, empties its
// slots, drops it from all three and hands it back to the pool.
Entities::Entities(EcsContexts& contexts) : _contexts(contexts) { Initialize(); }

void Entities::Initialize() {
    _index.Clear();
    _entities.clear();
    _guids.clear();
}

Entity* Entities::CreateEntity(uint32_t guid) {
    if (_index.Contains(guid)) {
        engine::Log::Error("Already Contains Entity GUID : " + std::to_string(guid));
        return nullptr;
    }
    Entity* entity = _contexts.Pool().Take<Entity>();
    entity->_contexts = &_contexts;
    entity->SetEntity(guid);
    _entities.push_back(entity);
    _guids.push_back(guid);
    _index.Insert(guid, entity);
    return entity;
}

void Entities::Reserve(size_t count) {
    _entities.reserve(count);
    _guids.reserve(count);
    _index.Reserve(count);
}

void Entities::DestroyEntity(uint32_t guid) {
    Entity* entity = _index.Find(guid);
    if (!entity) return;
    // Runs while the guid is still indexed, so whoever hears of the removals can still look the
    // entity up.
    entity->RemoveAllComponent();
    _index.Erase(guid);
    // Listed once, under its guid: no two live entities share one.
    if (const size_t at = FindGuid(_guids, guid); at < _guids.size()) {
        _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(at));
        _guids.erase(_guids.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Empties handles at once; the generation changes only at the next SetEntity.
    entity->SetActive(false);
    _contexts.Pool().Return(entity);
}

bool Entities::FindAllMatchingEntity(EntityComponentIds id, std::vector<Entity*>& out) const {
    return FindAllMatchingEntity(std::span<const EntityComponentIds>(&id, 1), out);
}

bool Entities::FindAllMatchingEntity(std::span<const EntityComponentIds> ids, std::vector<Entity*>& out) const {
    out.clear();
    // HasComponents is true for an empty list, so without this check every live entity would
    // match.
    if (ids.empty()) return false;
    for (Entity* entity : _entities)
        if (entity->HasComponents(ids)) out.push_back(entity);
    return !out.empty();
}

void Entities::Destroy() {
    // Newest first, as the factories tear down what they made.
    while (!_entities.empty()) DestroyEntity(_entities.back()->Guid());
    _index.Clear();
    _guidCounter = 0;
}
