// ProjectileActiveSystem: a projectile's hits: its active script on each enemy it starts to overlap
// (system slot ProjectileActive).
#pragma once

#include "world/ecs/ReactiveSystem.h"

class CollisionEvent;

/// Triggered by Projectile; works from the collision events, its per-tick step does nothing.
class ProjectileActiveSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::ProjectileActive;
    EntitySystemIds GetSystemId() const override { return SystemId; }
    void Initialize(EcsContexts& contexts) override;
    void Clear() override;
    /// One hit on `target` while actions remain; DEATH after the last.
    void ActiveProjectile(Entity& projectile, Entity& target);

private:
    void OnCollision(CollisionEvent& ev);
};
