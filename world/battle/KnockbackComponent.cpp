// KnockbackComponent: the push's path and progress.
#include "world/battle/KnockbackComponent.h"

void KnockbackComponent::SetKnockbackValue(int32_t value) {
    (void)value;
    // PENDING: store the value, restart the path, SLIDE up to 200 and KNOCKBACK above.
}
