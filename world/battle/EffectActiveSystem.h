// EffectActiveSystem: resolves effect events: damage, buffs and spawns (system slot EffectActive).
#pragma once

#include <cstdint>

#include "world/ecs/ReactiveSystem.h"

class EffectActiveEvent;
struct EffectTable_EffectData;
struct SkillNode;

/// No trigger components: it works from EffectActiveEvent alone, raised by skill activation (one per script node
/// and target), projectiles on a hit and area effects on a touch. Each event is handled to completion, the damage
/// and HUD events it raises included, before the raise returns.
class EffectActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::EffectActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Fills all six fields of the shared effect event and raises it.
    static void RaiseEffectActive(const SkillNode& effectNode, uint32_t entityGuid, uint32_t targetGuid, int32_t level,
                                  bool isPassive, uint32_t skillGuid);
    /// The raise of a projectile's hit or an area effect's touch: the source entity is the caster, at its own
    /// level, never passive, tied to the source's own skill instance (not to whatever the previous raise left).
    static void RaiseSpawnedEffect(const SkillNode& effectNode, const Entity& source, uint32_t targetGuid);

    /// Observes EffectActiveEvent.
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;

    /// Dispatches the node's effect row by its type (a level of 0 or less counts as 1).
    void OnActiveEffect(EffectActiveEvent& ev);
    /// A buff of the node on the caster (SELF rows) or the target (TARGET rows).
    void EnchantBuff(const SkillNode& effectNode, const EffectTable_EffectData& effectData, uint32_t castingEntityGuid,
                     uint32_t targetEntityGuid, int32_t skillLevel, bool isPassive, uint32_t skillGuid);
    /// A monster, projectile or area effect, by the row's first parameter.
    void Spawn(const EffectTable_EffectData& effectData, uint32_t attackedEntityGuid, uint32_t damagedEntityGuid,
               int32_t level, uint32_t skillGuid);
    /// Damage resolution: hit and critical rolls, defence, received-damage increase, then the damage event and
    /// its after-effects (HP steal, reflection, knockback, hit visual).
    void SetDamageTarget(const EffectTable_EffectData& effectData, uint32_t attackedEntityGuid,
                         uint32_t damagedEntityGuid, int32_t level);
    /// Starts a knockback on a target with stats that is not immune and not already knocked back.
    void SetKnockback(int32_t knockbackValue, uint32_t targetGuid);

private:
    void HandleEffect(EffectActiveEvent& ev);
    void SpawnActor(int32_t actorId, uint32_t parentGuid, int32_t level, uint32_t skillGuid);
    void SpawnProjectile(int32_t projectileId, uint32_t parentGuid, uint32_t targetGuid, int32_t level,
                         uint32_t skillGuid);
    void SpawnAreaEffect(int32_t areaEffectId, uint32_t parentGuid, const EffectTable_EffectData& effectData,
                         int32_t level, uint32_t skillGuid);
};
