// TerrainMoveComponent: the reset of a reused walk.
#include "world/battle/TerrainMoveComponent.h"

void TerrainMoveComponent::OnAdd() {
    Direction = DIRECTION_TYPE::RIGHT;
    SpeedRatio = 0;
    MoveDeltaRatio = 0;
    PauseFlags.fill(0);
}
