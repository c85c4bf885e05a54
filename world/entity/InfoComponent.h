// InfoComponent: what an entity is, which table row made it, who owns it, and whether it is alive.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/EntityComponent.h"
#include "world/entity/ActorTypes.h"

struct VisualEffectItemTable_VisualEffectItemData;

/// Every created entity carries one. Guids here use the empty guid (0xFFFFFFFF) for "none".
class InfoComponent : public EntityComponentOf<EntityComponentIds::Info> {
public:
    static constexpr uint32_t EmptyGuid = 0xFFFFFFFFu;

    /// Room for a visual-effect group's items made with the component: the pool hands the same components to
    /// actors, items and groups, so a list grown on first use would allocate in the middle of a fight.
    InfoComponent() { ChildGuids.reserve(4); }

    ENTITY_TYPE EntityType = ENTITY_TYPE::ACTOR_PLAYER;
    VISUAL_EFFECT_TYPE VisualEffectType = VISUAL_EFFECT_TYPE::DIRECTION;
    /// Row id in the table of its kind (actor, effect, projectile...).
    int32_t TableId = 0;
    const VisualEffectItemTable_VisualEffectItemData* VisualEffectItemData = nullptr;
    /// The entity that created this one; the empty guid for none.
    uint32_t ParentGuid = EmptyGuid;
    /// False from the moment an actor enters its death state.
    bool IsAlive = true;
    /// Guids of dependent entities (visual-effect items).
    std::vector<uint32_t> ChildGuids;
    /// Level of the actor, or of the skill that made the entity.
    int32_t Level = 0;
    /// The skill activation that spawned it; the empty guid for none.
    uint32_t SkillGuid = EmptyGuid;

    /// The top-level owner: the stored one, or the entity itself when none is stored.
    uint32_t OwnerGuid() const;
    bool IsDead() const { return !IsAlive; }

    void SetEntityType(ENTITY_TYPE type) { EntityType = type; }
    void SetVisualEffectType(VISUAL_EFFECT_TYPE type) { VisualEffectType = type; }
    void SetTableId(int32_t id) { TableId = id; }
    void SetVisualEffectItemData(const VisualEffectItemTable_VisualEffectItemData* data) { VisualEffectItemData = data; }
    void SetOwnerGuid(uint32_t guid) { _ownerGuid = guid; }
    void SetParentGuid(uint32_t guid) { ParentGuid = guid; }
    void SetAlive(bool alive) { IsAlive = alive; }
    void SetLevel(int32_t level) { Level = level; }
    void SetSkillGuid(uint32_t guid) { SkillGuid = guid; }
    void AddChildGuid(uint32_t guid) { ChildGuids.push_back(guid); }
    /// Removes the first equal guid.
    void RemoveChildGuid(uint32_t guid);

    /// No owner, parent or skill; alive; no children.
    void OnAdd() override;
    /// Every field back to its default (the child list keeps its capacity).
    void Reuse() override;

private:
    uint32_t _ownerGuid = EmptyGuid;
};
