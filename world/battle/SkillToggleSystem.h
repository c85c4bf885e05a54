// SkillToggleSystem: starts, keeps up and stops toggle skills (system slot SkillToggle).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

class SkillToggleEvent;

/// Triggered by SkillHandler. A toggle started by its skill's activation runs until a second request, or until
/// its actor lacks the MP for the upkeep charged every second (then it is stopped at the start of the next tick
/// and its cooldown starts at once). Stopping a toggle tears its skill instance down (its buffs and spawns go).
class SkillToggleSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillToggle;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Observes SkillToggleEvent.
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    void Execute(const std::vector<Entity*>& entities) override;

    void OnToggleSkill(SkillToggleEvent& ev);
    /// One tick of every running toggle of the actor: the upkeep at each whole second.
    void Update(Entity& entity);

private:
    uint32_t _delayedStopSerial = 0;
};
