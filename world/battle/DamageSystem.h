// DamageSystem: applies damage events to MP shield and HP, starts hit reactions and deaths (system slot Damage).
#pragma once

#include <cstdint>

#include "world/battle/DamageType.h"
#include "world/ecs/ReactiveSystem.h"

class ActorDamageEvent;

/// No trigger components: it works from ActorDamageEvent alone, applying each event before its raise returns.
/// The magic-shield share of a hit is taken from MP and the rest from HP; no other shield acts on damage.
class DamageSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::Damage;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Observes ActorDamageEvent.
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    void OnDamage(ActorDamageEvent& ev);

    /// The battle number of `value` over the entity (where its scene object was placed, facing as it faces).
    static void RaiseDamageNumber(const Entity& entity, int32_t value, DAMAGE_TYPE type);
    /// The entity's HP bar.
    static void RaiseHpHud(const Entity& entity);
};
