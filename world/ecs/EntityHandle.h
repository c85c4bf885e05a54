// EntityHandle: a reference to one use of a pooled entity that goes empty once that entity is destroyed.
#pragma once

#include <cstdint>

class Entity;

/// Entities are pooled and handed out again under new guids; a raw pointer kept across ticks may end up
/// pointing at a different entity. A handle remembers the guid and the generation it was taken at.
/// Valid only while the world that made the entity lives (worlds clear everything that keeps handles).
class EntityHandle {
public:
    EntityHandle() = default;
    explicit EntityHandle(const Entity* entity);

    /// The entity while it is the same live use, else nullptr.
    Entity* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    /// The guid it was taken for (the empty guid for an empty handle).
    uint32_t Guid() const { return _guid; }
    bool IsEmpty() const { return _entity == nullptr; }
    /// The object it was taken for, whether or not still that entity: for telling handles apart, never for use.
    const Entity* Peek() const { return _entity; }

private:
    Entity* _entity = nullptr;
    uint32_t _guid = 0xFFFFFFFFu;
    uint32_t _generation = 0;
};
