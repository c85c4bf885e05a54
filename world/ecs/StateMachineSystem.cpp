// StateMachineSystem: one switch, then one update, per entity per tick, walked over the kept component list.
#include "world/ecs/StateMachineSystem.h"

#include <cstddef>
#include <cstdint>

#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"

void StateMachineSystem::Execute(const std::vector<Entity*>& entities) {
    if (&entities != &GetEntities()) {
        // Another list than the system's own: no kept components to walk.
        const size_t count = entities.size();
        for (size_t i = 0; i < count && i < entities.size(); ++i) StateUpdate(*entities[i]);
        return;
    }
    // The component list moves with the entity list (an entity leaving mid-pass shifts both), so index i here
    // is the entity the plain walk over the entity list would reach at i.
    const size_t count = _components.size();
    for (size_t i = 0; i < count && i < _components.size(); ++i)
        if (StateComponent* component = _components[i]) Step(*component);
}

void StateMachineSystem::StateUpdate(Entity& entity) {
    if (auto* component = entity.GetComponent<StateComponent>()) Step(*component);
}

void StateMachineSystem::Step(StateComponent& component) {
    if (component.CurrentState != component.NextState) {
        const int32_t next = component.NextState;
        if (EntityState* current = component.FindState(component.CurrentState)) current->EndState();
        component.PrevState = component.CurrentState;
        if (EntityState* begun = component.FindState(next)) begun->BeginState();
        // The state that began is current; a request made while it began is a new pending switch for the next
        // tick (taking it over here would make a state current whose begin never ran).
        component.CurrentState = next;
    }
    // Most states (walking, attacking, an effect playing) have no step of their own: skipped without touching
    // the state object.
    if (!component.StepsEachTick(component.CurrentState)) return;
    if (EntityState* current = component.FindState(component.CurrentState)) current->UpdateState();
}

void StateMachineSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    _components.push_back(entity.GetComponent<StateComponent>());
}

void StateMachineSystem::OnRemoveEntity(Entity& entity) {
    const size_t at = RemoveFromList(entity);
    if (at < _components.size()) _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(at));
}

void StateMachineSystem::Reserve(size_t entities) {
    ReactiveSystem::Reserve(entities);
    _components.reserve(entities);
}
