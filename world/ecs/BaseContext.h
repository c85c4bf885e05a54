// BaseContext: the base of the entity factories; each keeps the entities it made and tears them down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EcsContexts;
class Entity;

/// One per factory kind per world, owned by the world's EcsContexts. Factories create entities through
/// `CreateEntity` and destroy them through `DestroyEntity`, so `Clear` can destroy exactly what this factory
/// made, newest first, with every system hearing of each removal.
class BaseContext {
public:
    explicit BaseContext(EcsContexts& contexts) : _contexts(contexts) {}
    BaseContext(const BaseContext&) = delete;
    BaseContext& operator=(const BaseContext&) = delete;
    virtual ~BaseContext() = default;

    EcsContexts& Contexts() const { return _contexts; }
    /// A new entity with the world's next guid, owned by this factory; nullptr when the store refuses it.
    Entity* CreateEntity();
    /// Destroys an entity this factory made; nothing for a guid it does not own.
    void DestroyEntity(uint32_t guid);
    /// The guids of the live entities it made, in creation order.
    const std::vector<uint32_t>& OwnedEntities() const { return _owned; }
    /// Makes room for `count` entities owned at once.
    void ReserveOwned(size_t count) { _owned.reserve(count); }
    /// Destroys every entity it made, newest first. Overriders release their own state and call the base.
    virtual void Clear();

private:
    EcsContexts& _contexts;
    std::vector<uint32_t> _owned;
    /// Where the guid destroyed last stood in `_owned`.
    size_t _lastErased = 0;
};
