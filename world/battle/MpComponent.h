// MpComponent: a player's mana and its maximum.
#pragma once

#include <cstdint>

#include "world/battle/GaugeRules.h"
#include "world/ecs/EntityComponent.h"

/// Players carry it (monsters do not). The same rules as HP, with UseMp in place of damage and no
/// invincibility.
class MpComponent : public EntityComponentOf<EntityComponentIds::Mp> {
public:
    int32_t Mp = 0;
    int32_t MaxMp = 0;

    /// Sets Mp, clamped to 0 .. MaxMp.
    void SetHp(int32_t v) { GaugeRules::Set(Mp, MaxMp, v); }
    void SetMaxMp(int32_t v) { GaugeRules::SetMax(Mp, MaxMp, v); }
    void IncreaseMaxMp(int32_t v) { GaugeRules::IncreaseMax(Mp, MaxMp, v); }
    void DecreaseMaxMp(int32_t v) { GaugeRules::DecreaseMax(Mp, MaxMp, v); }
    /// Mp falls by v, not below 0.
    void UseMp(int32_t v) { GaugeRules::Lower(Mp, v); }
    void RecoveryMp(uint32_t castingEntity, int32_t v) {
        (void)castingEntity;
        GaugeRules::Recover(Mp, MaxMp, v);
    }
    void RecoveryMpForPercent(uint32_t castingEntity, int32_t p) {
        (void)castingEntity;
        GaugeRules::RecoverForPercent(Mp, MaxMp, p);
    }
    float MpPercent() const { return GaugeRules::Percent(Mp, MaxMp); }

    void OnAdd() override {
        Mp = 0;
        MaxMp = 0;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
