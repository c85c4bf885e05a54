// SkillContext: the registry of skill activations of a world (what each activation put on and spawned).
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class SkillContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
