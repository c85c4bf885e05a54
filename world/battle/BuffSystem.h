// BuffSystem: updates the buffs of every actor once per tick (system slot Buff).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// Runs after the effects (19) and before the damage (22) of a tick; expired buffs are removed by delayed actions
/// at the start of the next tick, so no buff list changes while it is walked.
class BuffSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Buff;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// Nothing when no member has a buff; otherwise every member's buffs, in the order the members joined.
    void Execute(const std::vector<Entity*>& entities) override;
    /// Lists the actor and binds its buffs to the count of buffed members.
    void OnAddEntity(Entity& entity) override;
    void OnRemoveEntity(Entity& entity) override;
    /// Members with a live buff now.
    int32_t BuffedCount() const { return _buffed; }

private:
    /// Kept by the members' buff components (BuffComponent::SetBuffedCount).
    int32_t _buffed = 0;
};
