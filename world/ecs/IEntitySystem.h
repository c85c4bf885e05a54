// IEntitySystem: what every system of a world offers its registry and its group.
#pragma once

#include <cstddef>
#include <span>

#include "world/ecs/EntityComponentIds.h"
#include "world/ecs/EntitySystemIds.h"

class EcsContexts;
class Entity;

/// Systems are made and owned by their world's `Systems` registry and live until the world is torn down.
class IEntitySystem {
public:
    virtual ~IEntitySystem() = default;
    /// The slot it runs in.
    virtual EntitySystemIds GetSystemId() const = 0;
    /// The components an entity needs for this system to hear of it (its group's list).
    virtual std::span<const EntityComponentIds> GetTriggerComponentIds() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    /// Binds the system to its world; called once, right after construction.
    virtual void Initialize(EcsContexts& contexts) = 0;
    /// The once-per-tick work.
    virtual void ExecuteOnce() = 0;
    /// One tick of the system.
    virtual void Execute() = 0;
    /// Releases what the system holds (every entity it knows included).
    virtual void Clear() = 0;
    /// An entity joined the system's group.
    virtual void OnAddEntity(Entity& entity) = 0;
    /// An entity is leaving the group; the component that made it leave is still attached.
    virtual void OnRemoveEntity(Entity& entity) = 0;
    /// Makes room in the system's own lists for `entities` entities; nothing by default.
    virtual void Reserve(size_t entities) { (void)entities; }
};
