// BuffSystem: one update of every buff per tick.
#include "world/battle/BuffSystem.h"

#include "world/battle/BuffComponent.h"
#include "world/ecs/Entity.h"

void BuffSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i)
        if (auto* buffs = entities[i]->GetComponent<BuffComponent>()) buffs->UpdateBuff();
}
