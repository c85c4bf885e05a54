// PetContext: the pet factory of a world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/ecs/BaseContext.h"

class Entity;

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class PetContext : public BaseContext {
public:
    /// Where a pet stands from its owner's body centre, in world units.
    static constexpr int32_t FollowOffsetX = -200;
    static constexpr int32_t FollowOffsetY = -100;

    using BaseContext::BaseContext;

    /// A pet of the scene template `name` at `level` that trots after `parentGuid` (the empty guid for none): with
    /// a parent it joins the parent's team at the parent's position. The template is spawned before the entity is
    /// made: when the actor pool has none, nothing is made, the miss is logged and nullptr comes back.
    Entity* CreatePet(const std::string& name, int32_t level, uint32_t parentGuid);
    /// Returns its scene object to the actor pool and destroys it.
    void DestroyPet(Entity& entity);
    /// DestroyPet for every pet, newest first.
    void Clear() override;

    /// The pets, in creation order.
    const std::vector<Entity*>& GetPets() const { return _pets; }

private:
    std::vector<Entity*> _pets;
};
