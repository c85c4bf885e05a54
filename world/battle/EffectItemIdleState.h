// EffectItemIdleState: the idle state of effect-item entities, base of the visual effects' and effect sounds' own.
#pragma once

#include <string_view>

#include "world/ecs/EntityState.h"

/// Order 5, no animation; its steps do nothing, and it has no per-tick step (the visual-effect states derive from it).
class EffectItemIdleState : public EntityState {
public:
    static constexpr int32_t Order = 5;
    EffectItemIdleState() : EntityState(Order) {}
    virtual std::string_view GetAnimationName() const { return {}; }
    void BeginState() override {}
    void EndState() override {}
};
