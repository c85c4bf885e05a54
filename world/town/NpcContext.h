// NpcContext: the non-player character factory of a town world.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/tables/TableEnums.h"
#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first. A town has at most one NPC
/// per service category: a second one of a category is logged and not made; the guests are not in the category map.
class NpcContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The NPC of an actor id (not yet placed), or null (logged) when its rows or template are missing or its
    /// service category is taken already.
    Entity* CreateNpc(int32_t actorId);
    /// The NPC of the category, or null when the town has none.
    Entity* FindNpc(NPC_CATEGORY_TYPE category) const;
    /// Enters a made NPC under its category (GUEST: only the list); false, logged, when the category is taken.
    bool AddNpc(Entity& npc, NPC_CATEGORY_TYPE category);
    void DestroyNpc(Entity& npc);
    void Clear() override;

    const std::vector<uint32_t>& Npcs() const { return _npcs; }

private:
    std::vector<uint32_t> _npcs;
    std::map<NPC_CATEGORY_TYPE, uint32_t> _categoryNpcs;
};
