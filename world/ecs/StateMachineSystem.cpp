// StateMachineSystem: one switch, then one update, per entity per tick, walked over the kept component list and
// only where a bit says the visit may do something.
#include "world/ecs/StateMachineSystem.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "world/ecs/Entity.h"
#include "world/ecs/GuidList.h"
#include "world/ecs/StateComponent.h"

StateMachineSystem::~StateMachineSystem() {
    // Components that outlive the system (a world torn down without clearing its systems) stop telling it.
    for (StateComponent* component : _components)
        if (component && component->_machine == this) component->_machine = nullptr;
}

void StateMachineSystem::Execute(const std::vector<Entity*>& entities) {
    if (&entities != &GetEntities()) {
        // Another list than the system's own: no kept components to walk.
        const size_t count = entities.size();
        for (size_t i = 0; i < count && i < entities.size(); ++i) StateUpdate(*entities[i]);
        return;
    }
    // The component list moves with the entity list (an entity leaving mid-pass shifts both, and the bits with
    // them), so index i here is the entity the plain walk over the entity list would reach at i; a position
    // whose bit is clear is one where that walk would find no switch pending and no step to run.
    const size_t count = _components.size();
    for (size_t i = NextDue(0); i < count && i < _components.size(); i = NextDue(i + 1)) {
        StateComponent* component = _components[i];
        if (!component) {
            ClearDue(i);
            continue;
        }
        component->_listedAt = i;
        Step(*component);
        // Found again (it may have moved or left meanwhile): its bit now says whether the next tick has work.
        if (const size_t at = Position(*component); at != SIZE_MAX) {
            if (component->NeedsVisit())
                SetDue(at);
            else
                ClearDue(at);
        }
    }
}

void StateMachineSystem::StateUpdate(Entity& entity) {
    auto* component = entity.GetComponent<StateComponent>();
    if (!component) return;
    Step(*component);
    // Its own machine (if any) visits it at its next pass whatever the step left.
    component->Wake();
}

void StateMachineSystem::Step(StateComponent& component) {
    if (component.CurrentState != component.NextState) {
        const int32_t next = component.NextState;
        if (EntityState* current = component.FindState(component.CurrentState)) current->EndState();
        component.PrevState = component.CurrentState;
        if (EntityState* begun = component.FindState(next)) begun->BeginState();
        // The state that began is current; a request made while it began is a new pending switch for the next
        // tick (taking it over here would make a state current whose begin never ran).
        component.CurrentState.SetQuietly(next);
    }
    // Most states (walking, attacking, an effect playing) have no step of their own: skipped without touching
    // the state object.
    if (!component.StepsEachTick(component.CurrentState)) return;
    if (EntityState* current = component.FindState(component.CurrentState)) current->UpdateState();
}

size_t StateMachineSystem::Position(StateComponent& component) const {
    if (component._machine != this) return SIZE_MAX;
    // Where it stood last time, unless entities before it left since.
    if (component._listedAt < _components.size() && _components[component._listedAt] == &component)
        return component._listedAt;
    const size_t at = LowerBoundIndex(std::span<const uint64_t>(_listedAs), component._listedAs);
    if (at >= _components.size() || _components[at] != &component) return SIZE_MAX;
    component._listedAt = at;
    return at;
}

void StateMachineSystem::Wake(StateComponent& component) {
    if (const size_t at = Position(component); at != SIZE_MAX) SetDue(at);
}

size_t StateMachineSystem::NextDue(size_t from) const {
    for (size_t word = from / 64; word < _due.size(); ++word) {
        uint64_t bits = _due[word];
        if (word == from / 64) bits &= ~uint64_t{0} << (from % 64);
        if (bits != 0) return word * 64 + static_cast<size_t>(std::countr_zero(bits));
    }
    return SIZE_MAX;
}

void StateMachineSystem::EraseDue(size_t at) {
    const size_t word = at / 64;
    const size_t bit = at % 64;
    const uint64_t below = _due[word] & ((uint64_t{1} << bit) - 1);
    // The bits above `at` move down one; the next word's lowest bit comes in at the top.
    const uint64_t above = bit == 63 ? 0 : (_due[word] >> (bit + 1)) << bit;
    _due[word] = below | above;
    for (size_t next = word + 1; next < _due.size(); ++next) {
        _due[next - 1] |= (_due[next] & 1) << 63;
        _due[next] >>= 1;
    }
}

void StateMachineSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    StateComponent* component = entity.GetComponent<StateComponent>();
    const size_t at = _components.size();
    const uint64_t listing = _nextListing++;
    _components.push_back(component);
    _listedAs.push_back(listing);
    if (_due.size() * 64 <= at) _due.push_back(0);
    if (!component) return;
    component->_machine = this;
    component->_listedAs = listing;
    component->_listedAt = at;
    // Visited at its first pass whatever it holds; from then on only when it has something to do.
    SetDue(at);
}

void StateMachineSystem::OnRemoveEntity(Entity& entity) {
    const size_t at = RemoveFromList(entity);
    if (at >= _components.size()) return;
    if (StateComponent* component = _components[at]; component && component->_machine == this)
        component->_machine = nullptr;
    _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(at));
    _listedAs.erase(_listedAs.begin() + static_cast<std::ptrdiff_t>(at));
    EraseDue(at);
}

void StateMachineSystem::Reserve(size_t entities) {
    ReactiveSystem::Reserve(entities);
    _components.reserve(entities);
    _listedAs.reserve(entities);
    _due.reserve(entities / 64 + 1);
}
