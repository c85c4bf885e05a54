// SkillContext: the registry of skill activations of a world (what each activation put on and spawned).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "world/ecs/BaseContext.h"

class BaseBuff;
class Entity;
class Skill;

/// One per world, owned by its EcsContexts; owns the Skill records it registered (from the world's pool). A
/// record exists from the first buff or spawned entity of its activation until the last of them is gone, until
/// DestroySkill, or until the world is cleared. Main thread only.
class SkillContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The registered activation, or nullptr.
    Skill* FindSkill(uint32_t guid) const;
    /// Registers a new record for the guid (guid 0 is logged as an error and still added). Callers look the guid
    /// up first.
    Skill* AddSkill(uint32_t guid);
    /// Unregisters the record, empties it and returns it to the pool.
    void RemoveSkill(Skill* skill);
    /// Registers a buff with its activation (made when missing); nothing for the empty skill guid.
    void AddBuff(BaseBuff& buff);
    /// Takes a buff out of its activation, dropping the activation once empty; nothing for the empty guid or an
    /// unregistered one.
    void RemoveBuff(const BaseBuff& buff);
    /// As AddBuff, with the entity's info SkillGuid (monsters, projectiles, area effects it spawned).
    void AddEntity(const Entity& entity);
    /// As RemoveBuff; nothing for an entity without info or without a skill guid.
    void RemoveEntity(const Entity& entity);
    /// Tears an activation down: its buffs are removed from their targets, its area effects, projectiles and
    /// monsters destroyed, then the record goes. Nothing for an unregistered guid.
    void DestroySkill(uint32_t guid);
    /// Every record back to the pool; then the entities this context made (none).
    void Clear() override;

    size_t SkillCount() const { return _skills.size(); }

private:
    std::unordered_map<uint32_t, Skill*> _skills;
};
