// ClientComponent: the mark of the one entity that is the player's own character.
#pragma once

#include "world/ecs/EntityComponent.h"

/// No data; systems that must find the player's character trigger on it.
class ClientComponent : public EntityComponentOf<EntityComponentIds::Client> {};
