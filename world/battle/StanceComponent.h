// StanceComponent: the stance of the skill in progress.
#pragma once

#include <cstdint>

#include "data/tables/TableEnums.h"
#include "world/ecs/EntityComponent.h"

class BaseStance;
struct SkillStanceTable_SkillStanceData;

/// Pooled. Given by skill activation to a skill's user for the skill's active time, and removed (which ends the
/// stance) when that skill activity ends, is cut short (a stun, death, another skill) or is replaced. Owns its
/// stance object.
class StanceComponent : public EntityComponentOf<EntityComponentIds::Stance> {
public:
    STANCE_TYPE StanceType = STANCE_TYPE::NONE;
    /// Recorded from the row; no rule reads them.
    int32_t DeltaTick = 0;
    int32_t Duration = 0;
    int32_t OptionValue = 0;
    /// The behaviour object, or null (NONE and DEFENCE have none).
    BaseStance* Stance = nullptr;

    /// Ends a stance still running, then begins the row's (a RUSH row gets a rush).
    void SetStance(const SkillStanceTable_SkillStanceData& row);
    /// The stance object's step.
    void UpdateStance();
    /// Ends the running stance, if any, and gives its object back.
    void EndStance();

    void OnAdd() override { DeltaTick = 0; }
    /// Ends the stance.
    void OnRemove() override { EndStance(); }
    void Reuse() override;
};
