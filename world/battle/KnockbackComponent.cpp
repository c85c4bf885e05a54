// KnockbackComponent: choosing the path.
#include "world/battle/KnockbackComponent.h"

// Chooses the curve and rewinds its tick: a value of 200 slides, 201 knocks back, and a home run
// fixes its own path and value 1500.
void KnockbackComponent::SetKnockbackValue(int32_t value) {
    KnockbackValue = value;
    DeltaTick = 0;
    PathType = value <= MaxSlideValue ? PATH_TYPE::SLIDE : PATH_TYPE::KNOCKBACK;
}

void KnockbackComponent::SetHomerun() {
    PathType = PATH_TYPE::HOMERUN;
    KnockbackValue = 1500;
    DeltaTick = 0;
}

void KnockbackComponent::Reuse() {
    EntityComponentOf::Reuse();
    KnockbackValue = 0;
    DeltaTick = 0;
    PathType = PATH_TYPE::KNOCKBACK;
    PrevPosition = {};
}
