// The physics game events: a hit shape or a detection shape starts to overlap, a hit shape stops overlapping.
#pragma once

#include "world/ecs/GameEvent.h"

class ColliderTag;

/// `EventCollider` is the shape whose rules decided the event, `TargetCollider` the other one.
#define COLLISION_EVENT_FIELDS(X) X(ColliderTag*, EventCollider) X(ColliderTag*, TargetCollider)
GAME_EVENT_CLASS(CollisionEvent, COLLISION_EVENT_FIELDS)
GAME_EVENT_CLASS(DetectCollisionEvent, COLLISION_EVENT_FIELDS)
GAME_EVENT_CLASS(EndCollisionEvent, COLLISION_EVENT_FIELDS)
