// Skill: one activation of a skill, with the buffs it put on and the entities it spawned; the aimed-skill records.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityHandle.h"
#include "world/ecs/WorldPool.h"
#include "world/math/Vector2Int.h"

class BaseBuff;
class Entity;

/// Pooled in the world's pool and owned by the world's SkillContext while registered. Holds no ownership of its
/// buffs (their target's buff component owns them) nor of its entities (their factories do).
class Skill : public WorldPooled {
public:
    /// The activation's skill guid.
    uint32_t Guid = 0xFFFFFFFFu;
    std::vector<BaseBuff*> Buffs;
    /// Empty handles stand for entities destroyed without being taken out.
    std::vector<EntityHandle> Entities;
    /// While set, removals from the two lists are ignored (a teardown walks them).
    bool IsLock = false;

    void AddBuff(BaseBuff* buff) { Buffs.push_back(buff); }
    void AddEntity(const Entity& entity) { Entities.emplace_back(&entity); }
    /// Removes the first equal element; nothing while locked.
    void RemoveBuff(const BaseBuff* buff);
    void RemoveEntity(const Entity& entity);
    bool IsEmpty() const { return Buffs.empty() && Entities.empty(); }
    /// Empties both lists and unlocks.
    void Clear();
    void Lock() { IsLock = true; }
    void Unlock() { IsLock = false; }
    /// Sets the guid and unlocks.
    void SetGuid(uint32_t guid) {
        Guid = guid;
        IsLock = false;
    }

    void Reuse() override {
        WorldPooled::Reuse();
        Clear();
        Guid = 0xFFFFFFFFu;
    }
};

/// A skill aimed at entities; declared by the skill model, not made by the activation path (it passes guids).
struct TargetSkill {
    std::vector<EntityHandle> Targets;
};

/// A skill aimed at a ground point; declared by the skill model, not made by the activation path.
struct GroundSkill {
    Vector2Int Position;
};
