// VisualEffectContext: the visual-effect factory of a world (effect groups, their items and sounds).
#pragma once

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class VisualEffectContext : public BaseContext {
public:
    using BaseContext::BaseContext;
};
