// StageTileSystem: a row of ground tiles kept around the client as it runs (slot StageTile; no world kind makes it).
#pragma once

#include <cstdint>
#include <map>

#include "engine/base/Object.h"
#include "world/ecs/ReactiveSystem.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

/// Tiles of "Forest00" from the Tile pool, one every 1920 world units, indexed by their place along x.
class StageTileSystem : public ReactiveSystem {
public:
    static constexpr EntitySystemIds SystemId = EntitySystemIds::StageTile;
    /// One tile's width, world units.
    static constexpr int32_t _tileSize = 1920;
    static constexpr int32_t _tileRow = 1;
    EntitySystemIds GetSystemId() const override { return SystemId; }

    /// Base, then tiles 0, 1 and 2.
    void Initialize(EcsContexts& contexts) override;
    /// Spawns a tile at (i x 19.2, 0, 0) and widens the index range to i.
    void CreateTileInstance(int32_t i);
    /// Gives tile i back and narrows the range where i was one of its ends.
    void DestroyTileInstance(int32_t i);
    /// At most one tile made or dropped at each end for the entity's place.
    virtual void UpdateTarget(Entity& entity);
    /// The list's first entity, once per entity in the list.
    void Execute(const std::vector<Entity*>& entities) override;
    /// Every tile goes back to the pool.
    void Clear() override;

    /// Mapped tiles by index (a tile the pool could not make is mapped to nothing).
    const std::map<int32_t, engine::Ref<engine::Transform>>& Tiles() const { return _tileInstances; }
    int32_t MinIndex() const { return _minIndex; }
    int32_t MaxIndex() const { return _maxIndex; }

private:
    engine::Ref<engine::SceneObject> _gridInstance; // never assigned: the tiles stand under their pool
    std::map<int32_t, engine::Ref<engine::Transform>> _tileInstances;
    int32_t _minIndex = 0;
    int32_t _maxIndex = 0;
};
