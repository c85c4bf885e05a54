// MonsterContext: the monster factory of a world (stage monsters, summons, event monsters).
#pragma once

#include <cstdint>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class MonsterContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// A monster of that actor row at `level`, owned by `parentGuid` and tied to the skill instance `skillGuid`
    /// (a summon); nullptr when it cannot be built.
    Entity* CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid, uint32_t skillGuid);
    /// Unregisters the monster from its skill instance and destroys it.
    void DestroyMonster(Entity& entity);
};
