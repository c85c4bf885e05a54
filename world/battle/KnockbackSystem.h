// KnockbackSystem: moves knocked-back actors along their path and ends the knockback (system slot Knockback).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// A knockback lasts as many ticks as its path has points (one point per tick) and always pushes backwards from
/// the actor's facing; the path's y sets the actor's y for that tick. Actors whose path ended lose the component
/// after the pass, so the group does not change while it is walked. Paths come from the world driver.
class KnockbackSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Knockback;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Pauses the actor's walk for KNOCKBACK.
    void OnAddEntity(Entity& entity) override;
    /// Releases that pause.
    void OnRemoveEntity(Entity& entity) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// Room for that many actors and as many ending their knockback in one pass.
    void Reserve(size_t entities) override;
    /// One tick of one actor's knockback.
    void UpdateKnockback(Entity& entity);

private:
    std::vector<uint32_t> _removeKnockbackGuids;
};
