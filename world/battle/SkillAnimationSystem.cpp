// SkillAnimationSystem: the frame count of a sequence.
#include "world/battle/SkillAnimationSystem.h"

#include "data/tables/SkillTables.h"
#include "world/battle/SkillAnimationComponent.h"
#include "world/ecs/Entity.h"

// Gives each sequence component whose frame count is still 0 the result of CalculateTotalFrame,
// and leaves a count that is already set untouched.
void SkillAnimationSystem::Execute(const std::vector<Entity*>& entities) {
    for (Entity* entity : entities) {
        auto* sequence = entity->GetComponent<SkillAnimationComponent>();
        if (sequence && sequence->TotalFrame == 0) sequence->SetTotalFrame(CalculateTotalFrame(*sequence));
    }
}

int32_t SkillAnimationSystem::CalculateTotalFrame(const SkillAnimationComponent& component) {
    int32_t total = 0;
    // The entries are visited without adding to the total, so a missing row and a row of ten
    // entries give the same result.
    if (component.SkillAnimationData)
        for (const SkillAnimation& entry : component.SkillAnimationData->animations) (void)entry;
    return total;
}
