// BuildingContext: the building factory of a town world.
#pragma once

#include <cstdint>
#include <vector>

#include "world/ecs/BaseContext.h"

/// One per world, owned by its EcsContexts; Clear destroys what it made, newest first.
class BuildingContext : public BaseContext {
public:
    using BaseContext::BaseContext;

    /// The building of the row (not yet placed), or null (logged) when the row or its template is missing.
    Entity* CreateBuilding(int32_t buildingId);
    void DestroyBuilding(Entity& building);
    void Clear() override;

    const std::vector<uint32_t>& Buildings() const { return _buildings; }

private:
    std::vector<uint32_t> _buildings;
};
