// TerrainMoveComponent: the pause counters.
#include "world/battle/TerrainMoveComponent.h"

namespace {
// Counts pauses per reason, so that independent callers can stop the walk and each release only
// its own stop. A reason outside 0 to MAX - 1 is ignored, which keeps the array index in range.
bool ValidReason(TerrainMoveComponent::PAUSE_TYPE reason) {
    const auto index = static_cast<int32_t>(reason);
    return index >= 0 && index < static_cast<int32_t>(TerrainMoveComponent::PAUSE_TYPE::MAX);
}
} // namespace

bool TerrainMoveComponent::IsMoveable() const {
    int64_t sum = 0;
    for (int32_t count : PauseFlags) sum += count;
    return sum <= 0;
}

bool TerrainMoveComponent::CheckPause(PAUSE_TYPE reason) const {
    return ValidReason(reason) && PauseFlags[static_cast<size_t>(reason)] > 0;
}

void TerrainMoveComponent::Pause(PAUSE_TYPE reason) {
    if (ValidReason(reason)) ++PauseFlags[static_cast<size_t>(reason)];
}

void TerrainMoveComponent::Play(PAUSE_TYPE reason) {
    if (!ValidReason(reason)) return;
    int32_t& count = PauseFlags[static_cast<size_t>(reason)];
    // Without this floor a surplus Play would cancel another reason's pause: ATTACK at -1 and STUN
    // at 1 would sum to 0 and count as moveable.
    if (count > 0) --count;
}

void TerrainMoveComponent::OnAdd() {
    Direction = DIRECTION_TYPE::RIGHT;
    SpeedRatio = 0;
    MoveDeltaRatio = 0;
    PauseFlags.fill(0);
}
