// AreaEffectComponent: an area effect's row and the script it runs while it lies.
#pragma once

#include "world/ecs/EntityComponent.h"

struct AreaEffectTable_AreaEffectData;
struct SkillNode;

/// Pooled; resets itself in OnAdd.
class AreaEffectComponent : public EntityComponentOf<EntityComponentIds::AreaEffect> {
public:
    const AreaEffectTable_AreaEffectData* AreaEffectTableData = nullptr;
    /// The root of the update script while the idle state runs.
    const SkillNode* CurrentSkill = nullptr;

    void SetAreaEffectTableData(const AreaEffectTable_AreaEffectData* row) { AreaEffectTableData = row; }
    void SetCurrentSkill(const SkillNode* node) { CurrentSkill = node; }

    void OnAdd() override {
        AreaEffectTableData = nullptr;
        CurrentSkill = nullptr;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
    }
};
