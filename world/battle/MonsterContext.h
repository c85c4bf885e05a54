// MonsterContext: the monster factory of a world (stage monsters, bosses, summons, event monsters).
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class MonsterContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// A monster of that actor row at `level`, owned by `parentGuid` (the empty guid for none): with a parent it
    /// joins the parent's team at the parent's position, without one it stands on team B at (0, 0). Every row
    /// and the template are found before the entity is made: on a miss nothing is made, the miss is logged and
    /// nullptr comes back.
    Entity* CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid);
    /// The same tied to the skill instance `skillGuid` (a summon).
    Entity* CreateMonster(int32_t actorId, int32_t level, uint32_t parentGuid, uint32_t skillGuid);
    /// Installs the monster state set into the entity's state component.
    static void SetState(Entity& entity);
    /// Unregisters the monster from its skill instance, removes its name plate, returns its scene object and
    /// destroys it.
    void DestroyMonster(Entity& entity);
    /// DestroyMonster for every monster, newest first.
    void Clear() override;

    /// The live monsters, in creation order.
    const std::vector<Entity*>& GetMonsters() const { return _monsters; }

private:
    std::vector<Entity*> _monsters;
};
