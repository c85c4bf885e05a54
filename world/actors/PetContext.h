// PetContext: the pet factory of a world.
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class PetContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
