// The town's game events: the move buttons, the walk to a non-player character, other players' pushes.
#pragma once

#include <cstdint>

#include "data/tables/TableEnums.h"
#include "world/ecs/GameEvent.h"
#include "world/entity/ActorTypes.h"

struct NetGamePlayerInfo;

/// A town move button pressed or released.
#define MOVE_ACTION_EVENT_FIELDS(X) X(DIRECTION_TYPE, Direction) X(bool, IsPress)
GAME_EVENT_CLASS(MoveActionEvent, MOVE_ACTION_EVENT_FIELDS)

/// The quick menu sends the character to a non-player character.
#define TOWN_PLAYER_MOVE_TO_NPC_EVENT_FIELDS(X) X(NPC_CATEGORY_TYPE, TargetNpc)
GAME_EVENT_CLASS(TownPlayerMoveToNpcEvent, TOWN_PLAYER_MOVE_TO_NPC_EVENT_FIELDS)

/// Another player entered the town; the info is read during the notification.
#define TOWN_PLAYER_ENTER_EVENT_FIELDS(X) X(const NetGamePlayerInfo*, PlayerInfo)
GAME_EVENT_CLASS(TownPlayerEnterEvent, TOWN_PLAYER_ENTER_EVENT_FIELDS)

#define TOWN_PLAYER_LEAVE_EVENT_FIELDS(X) X(int64_t, Pid)
GAME_EVENT_CLASS(TownPlayerLeaveEvent, TOWN_PLAYER_LEAVE_EVENT_FIELDS)

#define TOWN_PLAYER_MOVE_EVENT_FIELDS(X) X(int64_t, Pid) X(int32_t, OldPosition) X(int32_t, NewPosition)
GAME_EVENT_CLASS(TownPlayerMoveEvent, TOWN_PLAYER_MOVE_EVENT_FIELDS)
