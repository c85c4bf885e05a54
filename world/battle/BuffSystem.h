// BuffSystem: updates the buffs of every actor once per tick (system slot Buff).
#pragma once

#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// Runs after the effects (19) and before the damage (22) of a tick; expired buffs are removed by delayed actions
/// at the start of the next tick, so no buff list changes while it is walked.
class BuffSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Buff;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Execute(const std::vector<Entity*>& entities) override;
};
