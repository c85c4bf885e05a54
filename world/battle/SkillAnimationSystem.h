// SkillAnimationSystem: the battle's place for skill animation sequences (system slot SkillAnimation).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

class SkillAnimationComponent;

/// Triggered by SkillAnimation. It only keeps the sequence's frame count (always 0: battle skills play one
/// animation each); no world adds the component.
class SkillAnimationSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SkillAnimation;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    void Execute(const std::vector<Entity*>& entities) override;
    /// Walks the sequence's entries; battle frames are not counted from them, so it is 0.
    static int32_t CalculateTotalFrame(const SkillAnimationComponent& component);
};
