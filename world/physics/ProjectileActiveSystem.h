// ProjectileActiveSystem: Applies projectile effects on collision (system slot ProjectileActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class ProjectileActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::ProjectileActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    // PENDING: applies projectile effects on collision.
};
