// VisualEffectContext: effect groups and their items.
#include "world/view/VisualEffectContext.h"

Entity* VisualEffectContext::CreateVisualEffectGroup(int32_t effectGroupIdx, uint32_t parentGuid, int32_t speedRatio) {
    (void)effectGroupIdx;
    (void)parentGuid;
    (void)speedRatio;
    // PENDING: make the group entity of the row and its items on the parent (placed after their delays, at the
    // given speed), and return it.
    return nullptr;
}
