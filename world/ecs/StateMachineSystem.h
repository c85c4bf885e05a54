// StateMachineSystem: switches each stateful entity's state at most once per tick, then updates it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

class Entity;
class StateComponent;

/// Slot 0, so it runs first in every tick; triggered by State. Keeps, beside its entity list and index for
/// index with it, each entity's state component, so a tick walks the components without going through the
/// entities, and a bit per entity that is set while the entity may have something to do (a switch pending or a
/// state that steps each tick): a tick visits those and passes over the rest, most of a fight's entities, whose
/// visit would do nothing, without reading them.
class StateMachineSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StateMachine;
    ~StateMachineSystem() override;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The entities present when the pass began, in list order; one that joins during the pass waits for the
    /// next tick, and one that leaves takes its place in the list with it (the one after it moves up into
    /// the place the pass has just done).
    void Execute(const std::vector<Entity*>& entities) override;
    /// A pending switch (end the old state, begin the new one, which becomes current), then the current
    /// state's update. A request made during the begin or the update switches at the next tick.
    static void StateUpdate(Entity& entity);
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    void Reserve(size_t entities) override;
    /// Marks a listed component for a visit at the next pass (its running or pending state, or the steps of its
    /// states, changed); nothing for a component it does not list.
    void Wake(StateComponent& component);

private:
    static void Step(StateComponent& component);
    /// Where a component this system lists stands, or SIZE_MAX.
    size_t Position(StateComponent& component) const;
    /// The first position at or after `from` whose bit is set, or SIZE_MAX.
    size_t NextDue(size_t from) const;
    void SetDue(size_t at) { _due[at / 64] |= uint64_t{1} << (at % 64); }
    void ClearDue(size_t at) { _due[at / 64] &= ~(uint64_t{1} << (at % 64)); }
    /// Drops the bit at `at`, moving every later bit down by one as the lists move.
    void EraseDue(size_t at);

    /// The state component of `GetEntities()[i]` (null if it had none when it joined).
    std::vector<StateComponent*> _components;
    /// Beside `_components`: the number each was listed under, rising, so a component finds its place by halving.
    std::vector<uint64_t> _listedAs;
    uint64_t _nextListing = 0;
    /// One bit per position of `_components`: set while a visit may do something. A set bit whose visit finds
    /// nothing to do costs only that visit; every change that can give an entity something to do sets it.
    std::vector<uint64_t> _due;
};
