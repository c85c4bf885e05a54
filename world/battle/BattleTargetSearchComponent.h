// BattleTargetSearchComponent: an idle or walking actor's search for enemies to attack.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

/// Attached by the idle state and removed once targets are found (or by a skill start, a stun, death); the search
/// system fills both fields and gives the actor a detection circle while it is attached.
class BattleTargetSearchComponent : public EntityComponentOf<EntityComponentIds::BattleTargetSearch> {
public:
    /// Radius of the detection circle in world units (the basic attack's reach).
    int32_t SearchRange = 0;
    /// The team whose actors count as targets.
    TEAM_TYPE TargetTeam = TEAM_TYPE::B;

    void Reuse() override {
        EntityComponentOf::Reuse();
        SearchRange = 0;
        TargetTeam = TEAM_TYPE::B;
    }
};
