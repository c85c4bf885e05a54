// HpComponent: an actor's hit points, their maximum and its invincibility.
#pragma once

#include <cstdint>

#include "world/battle/GaugeRules.h"
#include "world/ecs/EntityComponent.h"

/// Players and monsters carry it; the factories attach it and call SetMaxHp, which fills it.
class HpComponent : public EntityComponentOf<EntityComponentIds::Hp> {
public:
    int32_t Hp = 0;
    int32_t MaxHp = 0;
    bool IsInvincible = false;

    void SetHp(int32_t v) { GaugeRules::Set(Hp, MaxHp, v); }
    void SetMaxHp(int32_t v) { GaugeRules::SetMax(Hp, MaxHp, v); }
    void IncreaseMaxHp(int32_t v) { GaugeRules::IncreaseMax(Hp, MaxHp, v); }
    void DecreaseMaxHp(int32_t v) { GaugeRules::DecreaseMax(Hp, MaxHp, v); }
    /// Nothing while invincible; otherwise Hp falls by v, not below 0.
    void SetDamage(int32_t v) {
        if (!IsInvincible) GaugeRules::Lower(Hp, v);
    }
    /// Hp rises by v up to MaxHp; the caster is not used.
    void RecoveryHp(uint32_t castingEntity, int32_t v) {
        (void)castingEntity;
        GaugeRules::Recover(Hp, MaxHp, v);
    }
    /// Hp rises by p whole percent of MaxHp (MaxHp / 100 truncated first), up to MaxHp.
    void RecoveryHpForPercent(uint32_t castingEntity, int32_t p) {
        (void)castingEntity;
        GaugeRules::RecoverForPercent(Hp, MaxHp, p);
    }
    float HpPercent() const { return GaugeRules::Percent(Hp, MaxHp); }
    void SetInvincible(bool invincible) { IsInvincible = invincible; }

    void OnAdd() override {
        IsInvincible = false;
        Hp = 0;
        MaxHp = 0;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
