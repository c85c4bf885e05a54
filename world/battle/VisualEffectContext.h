// VisualEffectContext: the visual-effect factory of a world (effect groups, their items and sounds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "world/ecs/BaseContext.h"
#include "world/entity/ActorTypes.h"
#include "world/math/Vector2Int.h"

class Entity;
class InfoComponent;
struct VisualEffectGroupTable_VisualEffectGroupData;
struct VisualEffectItemTable_VisualEffectItemData;

/// One per world, owned by its EcsContexts. A group entity carries only its InfoComponent (owner and items); each
/// item is placed after its delay at the owner's socket bone (or position), then plays its skeleton animation once,
/// shows a particle effect or plays a sound, and is destroyed when done. A group goes with its last item.
class VisualEffectContext : public BaseContext {
public:
    using GroupRow = VisualEffectGroupTable_VisualEffectGroupData;
    using ItemRow = VisualEffectItemTable_VisualEffectItemData;
    /// Seconds a particle effect shows when its row gives no duration.
    static constexpr int32_t DefaultParticleRatio = 10000;

    using BaseContext::BaseContext;

    /// The group of visual effects (and effect sounds) of that table row on the entity `parentGuid`, played at
    /// `speedRatio` (1/10000, 10000 normal); the group entity. A missing row or owner ends the creation with the
    /// table's or the owner's error; items made before stay.
    Entity* CreateVisualEffectGroup(int32_t effectGroupIdx, uint32_t parentGuid, int32_t speedRatio);
    void CreateEffectItems(Entity& groupEntity, const GroupRow& row, InfoComponent& info, int32_t speedRatio);
    /// An item entity of `row` for the owner, placed after the row's delay (shortened by a faster speed).
    Entity* CreateEffectItemEntity(const ItemRow& row, uint32_t directionGuid, uint32_t ownerGuid, int32_t speedRatio);
    /// Spawns the item's template and gives it its state set, render and (skeleton effects) spine components.
    void SetEffectItem(Entity& entity, int32_t speedRatio);
    void SetEffectItemState(Entity& entity);
    /// Gives a sound item its state set (loop or once).
    void SetAudioItem(Entity& entity);
    /// Destroys the entity `ticks` ticks later (the next tick for 1 or less), unless its destruction is pending.
    void DestroyVisualEffect(Entity& entity, int32_t ticks = 1);
    /// Destroys the entity and, first, its children (depth first); its object goes back to its pool.
    void DestroyForcedVisualEffect(uint32_t guid);
    /// How many groups of one row a fight can have on show at once.
    struct GroupsOnShow {
        int32_t groupIdx = 0;
        size_t count = 0;
    };
    /// Ticks from a group's creation until its last item is gone, at normal speed: the longest of its items' delay
    /// and play (a skeleton effect's longest animation, read from a copy of its template; a particle effect's row
    /// duration; a sound's length) and the ticks an item takes to end. 0 for a missing row. Kept per group.
    int32_t GroupLifeTicks(int32_t groupIdx);
    /// Sizes the effect pool and the world pool for `onShow` all at once: a waiting copy of every skeleton effect
    /// item, and the entities, components and states of every group and item, so a fight within it makes none
    /// mid-fight. Past it the pools still grow as they need.
    void ReserveGroups(std::span<const GroupsOnShow> onShow);
    /// Destroys every live effect item, newest first.
    void Clear() override;

    /// The live item entities.
    const std::vector<uint32_t>& Effects() const { return _effects; }

private:
    /// Where an item's owner stood when the item was made, for its placement should the owner be gone by then.
    struct OwnerMemory {
        Vector2Int position;
        DIRECTION_TYPE direction = DIRECTION_TYPE::RIGHT;
    };
    void PlaceItem(uint32_t itemGuid, int32_t speedRatio, const OwnerMemory& remembered);
    /// Readies every waiting copy of template `file` to show its first time as it shows every later one: its
    /// animation state made and each of `animations` played once, so a copy made ahead allocates nothing on its
    /// first use mid-fight either.
    void WarmCopies(const std::string& file, std::span<const std::string> animations);

    std::vector<uint32_t> _effects;
    /// Where the item destroyed last stood in `_effects`.
    size_t _lastErased = 0;
    /// GroupLifeTicks by group row, as first worked out.
    std::vector<std::pair<int32_t, int32_t>> _groupLives;
};
