// HitComponent: a running hit reaction (its shake tick and the kind of hit that tints it).
#pragma once

#include <cstdint>

#include "world/battle/DamageType.h"
#include "world/ecs/EntityComponent.h"

/// Added by damage; the hit system plays it and removes it through a delayed action once the shake is over.
class HitComponent : public EntityComponentOf<EntityComponentIds::Hit> {
public:
    /// The kind of the last hit; MAX (6) until a hit sets it.
    DAMAGE_TYPE DamageType = DAMAGE_TYPE::MAX;
    /// Tick of the reaction.
    int32_t DeltaTick = 0;

    /// The tint step the hit system last put on `TintedController` (-1: none yet). A step lasts several ticks;
    /// while it and the controller stay the same, the tint is already there.
    int32_t AppliedTintStep = -1;
    const void* TintedController = nullptr;

    void SetDamageType(DAMAGE_TYPE type) { DamageType = type; }
    void OnAdd() override {
        DamageType = DAMAGE_TYPE::MAX;
        DeltaTick = 0;
        AppliedTintStep = -1;
        TintedController = nullptr;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
