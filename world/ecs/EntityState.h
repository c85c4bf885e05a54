// EntityState: the base of one state of an entity's state machine.
#pragma once

#include <cstdint>

#include "world/ecs/WorldPool.h"

class Entity;

/// Pooled in the world's pool and owned by the entity's StateComponent (returned when the component goes).
/// A smaller order is stronger: a request without interrupt wins only over states of equal or larger order.
/// Each concrete state fixes its order in its constructor and resets its own fields in Reuse.
class EntityState : public WorldPooled {
public:
    explicit EntityState(int32_t order) : _order(order) {}

    void SetEntity(Entity* entity) { _entity = entity; }
    Entity* GetEntity() const { return _entity; }
    int32_t GetOrder() const { return _order; }

    virtual void PlayAnimation() {}
    /// Entered at the entity's next state-machine run after the request.
    virtual void BeginState() = 0;
    /// Once per tick while current (also in the tick it began). A state with nothing to do each tick leaves it
    /// as it is: the state machine then skips the call without reading the state (see StateComponent::SetState).
    virtual void UpdateState() {}
    /// Left; not called when the entity is destroyed.
    virtual void EndState() = 0;

    void Reuse() override {
        WorldPooled::Reuse();
        _entity = nullptr;
    }

private:
    Entity* _entity = nullptr;
    int32_t _order;
};
