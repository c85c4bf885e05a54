// StanceSystem: updates running stances and ends each with the skill activity that began it (system slot Stance).
#pragma once

#include <memory>
#include <vector>

#include "world/ecs/ReactiveSystem.h"

/// A stance lasts only as long as the skill activity (SkillActiveComponent) it was given with: whenever that
/// component leaves its entity (the skill ran out, was cancelled or replaced, or a stun or death removed it), the
/// entity's stance component goes too, which ends the stance and takes its immunities back.
class StanceSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Stance;

    StanceSystem();
    ~StanceSystem() override;

    EntitySystemIds GetSystemId() const override { return SystemId; }
    /// The base set-up, then it watches the skill activities of the world.
    void Initialize(EcsContexts& contexts) override;
    void Execute(const std::vector<Entity*>& entities) override;
    /// Stops watching, then the base clear.
    void Clear() override;

private:
    class SkillActivityWatch;
    void Unwatch();

    std::unique_ptr<SkillActivityWatch> _watch;
    EntityGroup* _skillActivities = nullptr;
};
