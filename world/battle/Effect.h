// Effect, EffectData and the effect kinds: an object model of effects declared beside the row-driven path.
#pragma once

#include <vector>

#include "data/tables/TableEnums.h"
#include "data/values/StatParam.h"
#include "world/ecs/EntityHandle.h"

/// What an effect does; effects are resolved from their table rows (EffectActiveSystem), not through this model.
struct EffectData {
    EFFECT_TYPE EffectType = EFFECT_TYPE::FIX_DAMAGE;
    std::vector<EffectParam> Params;
};

/// An effect on a target with the effects it brings along.
class Effect {
public:
    EffectData Data;
    EntityHandle Target;
    std::vector<Effect> ChildEffects;
    /// Does nothing: targets are chosen by the row-driven path.
    void SetTarget(EntityHandle target) { (void)target; }
};

class DamageEffect : public Effect {};
class BuffEffect : public Effect {};
class DebuffEffect : public Effect {};
