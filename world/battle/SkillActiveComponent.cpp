// SkillActiveComponent: the target list of the skill in progress.
#include "world/battle/SkillActiveComponent.h"

// Null and an empty list differ: after an empty list TargetGuids() is not null, so the skill
// gathers no targets of its own at the event frame.
void SkillActiveComponent::SetTargetGuids(const std::vector<uint32_t>* targets) {
    _targetGuids.clear();
    _hasTargets = targets != nullptr;
    if (targets) _targetGuids.assign(targets->begin(), targets->end());
}

void SkillActiveComponent::AddTargetGuid(uint32_t guid) {
    _hasTargets = true;
    _targetGuids.push_back(guid);
}

// SkillData is left alone here; Reuse clears it.
void SkillActiveComponent::OnAdd() {
    DurationTick = 0;
    DeltaTick = 0;
    Level = 1;
    _targetGuids.clear();
    _hasTargets = false;
}
