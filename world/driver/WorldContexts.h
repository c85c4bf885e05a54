// WorldContexts: a world's contexts with every factory and the driver's services, as the world driver makes them.
#pragma once

#include "world/ecs/EcsContexts.h"

/// The framework objects, then the factories Player, Monster, Pet, Npc, Building, Projectile, AreaEffect,
/// VisualEffect, Skill and the buff factory, in that order; the services answer from the world driver (the one of
/// the run, made on first use). Main thread only.
class WorldContexts final : public EcsContexts {
public:
    WorldContexts();
};
