// ProjectileContext: the projectile factory of a battle world.
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class ProjectileContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
