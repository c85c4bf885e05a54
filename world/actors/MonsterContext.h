// MonsterContext: the monster factory of a world (stage monsters, summons, event monsters).
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class MonsterContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
