// ProjectileComponent: a projectile's row, its hits and its distance budget.
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

struct ProjectileTable_ProjectileData;

/// Pooled; resets itself in OnAdd.
class ProjectileComponent : public EntityComponentOf<EntityComponentIds::Projectile> {
public:
    const ProjectileTable_ProjectileData* ProjectileTableData = nullptr;
    /// Hits made so far, and allowed.
    int32_t CurrentActionCount = 0;
    int32_t MaxActionCount = 0;
    /// Whole world units flown so far (the carried fraction moves it but is not counted), and allowed.
    int32_t MoveDelta = 0;
    int32_t MaxMove = 0;

    void SetProjectileTableData(const ProjectileTable_ProjectileData* row) { ProjectileTableData = row; }
    void SetMaxActionCount(int32_t count) { MaxActionCount = count; }
    void SetMaxMove(int32_t distance) { MaxMove = distance; }

    void OnAdd() override { CurrentActionCount = MaxActionCount = MoveDelta = MaxMove = 0; }
    void Reuse() override {
        EntityComponentOf::Reuse();
        ProjectileTableData = nullptr;
        OnAdd();
    }
};
