// StateMachineSystem: one switch, then one update, per entity per tick.
#include "world/ecs/StateMachineSystem.h"

#include "world/ecs/Entity.h"
#include "world/ecs/StateComponent.h"

void StateMachineSystem::Execute(const std::vector<Entity*>& entities) {
    const size_t count = entities.size();
    for (size_t i = 0; i < count && i < entities.size(); ++i) StateUpdate(*entities[i]);
}

void StateMachineSystem::StateUpdate(Entity& entity) {
    auto* component = entity.GetComponent<StateComponent>();
    if (!component) return;
    if (component->CurrentState != component->NextState) {
        const int32_t next = component->NextState;
        if (EntityState* current = component->FindState(component->CurrentState)) current->EndState();
        component->PrevState = component->CurrentState;
        if (EntityState* begun = component->FindState(next)) begun->BeginState();
        // The state that began is current; a request made while it began is a new pending switch for the next
        // tick (taking it over here would make a state current whose begin never ran).
        component->CurrentState = next;
    }
    if (EntityState* current = component->FindState(component->CurrentState)) current->UpdateState();
}
