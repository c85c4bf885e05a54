// Entities: creation hands the entity to the world's component index; destruction tears the slots down first.
#include "world/ecs/Entities.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "world/ecs/CloseUp.h"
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
    _holes = 0;
    _lastGone = 0;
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
    // Holes are closed up before they outnumber the live entities: room for twice as many entries.
    _entities.reserve(count * 2);
    _guids.reserve(count * 2);
    _index.Reserve(count);
}

size_t Entities::Position(const Entity* entity, uint32_t guid) const {
    // Short-lived entities (effect items) mostly go in the order they came: a few places from the last one gone.
    for (size_t at = _lastGone; at < _entities.size() && at < _lastGone + 8; ++at)
        if (_entities[at] == entity) return at;
    // Guids rise along the list as entities are made, so the guid is found by halving; a hole may carry the same
    // guid as a live entity made again under it, and a list made out of order is walked.
    for (size_t at = LowerBoundIndex(std::span<const uint32_t>(_guids), guid); at < _guids.size() && _guids[at] == guid;
         ++at)
        if (_entities[at] == entity) return at;
    return static_cast<size_t>(std::find(_entities.begin(), _entities.end(), entity) - _entities.begin());
}

void Entities::CloseUp() const {
    if (_holes == 0) return;
    CloseUpTogether(_entities, _guids, [this](size_t i) { return _entities[i] == nullptr; });
    _holes = 0;
    _lastGone = 0;
}

void Entities::DestroyEntity(uint32_t guid) {
    Entity* entity = _index.Find(guid);
    if (!entity) return;
    entity->RemoveAllComponent();
    _index.Erase(guid);
    if (const size_t at = Position(entity, guid); at < _entities.size()) {
        _entities[at] = nullptr;
        _lastGone = at;
        if (++_holes * 2 > _entities.size()) CloseUp();
    }
    entity->SetActive(false);
    _contexts.Pool().Return(entity);
}

bool Entities::FindAllMatchingEntity(EntityComponentIds id, std::vector<Entity*>& out) const {
    return FindAllMatchingEntity(std::span<const EntityComponentIds>(&id, 1), out);
}

bool Entities::FindAllMatchingEntity(std::span<const EntityComponentIds> ids, std::vector<Entity*>& out) const {
    out.clear();
    if (ids.empty()) return false;
    for (Entity* entity : _entities)
        if (entity && entity->HasComponents(ids)) out.push_back(entity);
    return !out.empty();
}

void Entities::Destroy() {
    // Newest first, as the factories tear down what they made.
    for (;;) {
        while (!_entities.empty() && !_entities.back()) {
            _entities.pop_back();
            _guids.pop_back();
            --_holes;
        }
        if (_entities.empty()) break;
        DestroyEntity(_entities.back()->Guid());
    }
    _index.Clear();
    _guidCounter = 0;
}
