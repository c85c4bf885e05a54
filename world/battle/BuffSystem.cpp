// BuffSystem: one update of every buff per tick.
#include "world/battle/BuffSystem.h"

#include "world/battle/BuffComponent.h"
#include "world/ecs/Entity.h"

void BuffSystem::Execute(const std::vector<Entity*>& entities) {
    // No buff anywhere: no member has anything to do, and none need be read to know it.
    if (_buffed <= 0) return;
    for (size_t i = 0; i < entities.size(); ++i)
        if (auto* buffs = entities[i]->GetComponent<BuffComponent>()) buffs->UpdateBuff();
}

void BuffSystem::OnAddEntity(Entity& entity) {
    ReactiveSystem::OnAddEntity(entity);
    if (auto* buffs = entity.GetComponent<BuffComponent>()) buffs->SetBuffedCount(&_buffed);
}

void BuffSystem::OnRemoveEntity(Entity& entity) {
    if (auto* buffs = entity.GetComponent<BuffComponent>()) buffs->SetBuffedCount(nullptr);
    ReactiveSystem::OnRemoveEntity(entity);
}
