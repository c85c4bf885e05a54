// StanceComponent: starting and ending stances.
#include "world/battle/StanceComponent.h"

void StanceComponent::SetStance(const SkillStanceTable_SkillStanceData& row) {
    (void)row;
    // PENDING: record the row's stance and begin its behaviour object (the rush for RUSH).
}
