// SkillAnimationComponent: a skill animation sequence on an entity (its place is kept; nothing adds it in battle).
#pragma once

#include <cstdint>

#include "world/ecs/EntityComponent.h"

struct SkillAnimationTable_SkillAnimationData;

/// Battle skills play a single animation (skill activation); the sequence plays for real only in the developer
/// preview (SkillAnimationPlayer).
class SkillAnimationComponent : public EntityComponentOf<EntityComponentIds::SkillAnimation> {
public:
    const SkillAnimationTable_SkillAnimationData* SkillAnimationData = nullptr;
    int32_t CurrentFrame = 0;
    int32_t TotalFrame = 0;

    void SetSkillAnimationData(const SkillAnimationTable_SkillAnimationData* data) { SkillAnimationData = data; }
    void SetTotalFrame(int32_t frame) { TotalFrame = frame; }
    void OnAdd() override {
        CurrentFrame = 0;
        TotalFrame = 0;
    }
    void Reuse() override {
        EntityComponentOf::Reuse();
        OnAdd();
        SkillAnimationData = nullptr;
    }
};
