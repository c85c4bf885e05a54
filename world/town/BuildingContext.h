// BuildingContext: the building factory of a town world.
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class BuildingContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
