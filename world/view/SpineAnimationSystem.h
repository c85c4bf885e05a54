// SpineAnimationSystem: Advances the skeletons of rendered entities (system slot SpineAnimation).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class SpineAnimationSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::SpineAnimation;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: advances the skeletons of rendered entities.
};
