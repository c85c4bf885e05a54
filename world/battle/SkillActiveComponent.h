// SkillActiveComponent: the skill in progress on an actor (its row, targets, length and elapsed ticks).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityComponent.h"

struct SkillTable_SkillData;

/// Added by skill activation for a skill that plays an animation; removed when the attack state ends, on a stun
/// or death, or when a cancellable skill is replaced.
class SkillActiveComponent : public EntityComponentOf<EntityComponentIds::SkillActive> {
public:
    /// Room for a usual target list made with the component, so a pooled component first used mid-fight does
    /// not allocate (the list keeps its capacity across uses).
    SkillActiveComponent() { _targetGuids.reserve(8); }
    /// The skill table row.
    const SkillTable_SkillData* SkillData = nullptr;
    /// Length of the skill in ticks.
    int32_t DurationTick = 0;
    /// Ticks elapsed.
    int32_t DeltaTick = 0;
    int32_t Level = 1;

    /// The targets, or nullptr when the skill finds its own (none were given and none gathered yet).
    const std::vector<uint32_t>* TargetGuids() const { return _hasTargets ? &_targetGuids : nullptr; }
    /// A copy of `targets`, or none.
    void SetTargetGuids(const std::vector<uint32_t>* targets);
    /// Appends a target, making the list on the first append.
    void AddTargetGuid(uint32_t guid);

    /// Duration 0, elapsed 0, level 1, no targets.
    void OnAdd() override;
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
        SkillData = nullptr;
    }

private:
    std::vector<uint32_t> _targetGuids;
    bool _hasTargets = false;
};
