// AutoSkillComponent: the mark of an actor that uses its skills by itself.
#pragma once

#include "world/ecs/EntityComponent.h"

/// No data; arena players and raid members carry it for their whole life.
class AutoSkillComponent : public EntityComponentOf<EntityComponentIds::AutoSkill> {};
