// SkillCooldownSystem: one tick of every cooldown and the HUD reports.
#include "world/battle/SkillCooldownSystem.h"

#include <algorithm>

#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/ClientComponent.h"
#include "world/events/UiWorldEvents.h"

// Ages the cooldowns of each entity in turn: UpdateSkillCooldown counts down, reports to the UI if
// the entity has a ClientComponent, then erases what ran out. The expired records wait in a member
// list that all entities share, so it must be empty again before the next entity.
void SkillCooldownSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateSkillCooldown(*entities[i]);
}

void SkillCooldownSystem::UpdateSkillCooldown(Entity& entity) {
    auto* handler = entity.GetComponent<SkillHandlerComponent>();
    if (!handler) return;
    std::vector<SkillHandlerComponent::CooldownInfo>& cooldowns = handler->CooldownInfos;
    for (size_t i = 0; i < cooldowns.size(); ++i) {
        SkillHandlerComponent::CooldownInfo info = cooldowns[i];
        info.AddTick();
        cooldowns[i] = info;
        // A cooldown of 3 goes 2, 1, 0 and is collected on the third pass. Erasing waits, since it
        // would shift the list under this loop and hide the final 0 from the report below.
        if (info.CurrentCooldownTick < 1) _removeCooldownInfos.push_back(info);
    }
    if (entity.HasComponent<ClientComponent>() && !cooldowns.empty()) {
        auto& ev = GameEventManager::Instance().GetGameEvent<UiChangeSkillCooldownEvent>();
        for (size_t i = 0; i < cooldowns.size(); ++i) {
            const SkillHandlerComponent::CooldownInfo info = cooldowns[i];
            // One event object is refilled for each cooldown, so its values hold only until the
            // next turn of the loop.
            ev.SetSkillId(info.SkillId)
                .SetCurrentCooldownTick(info.CurrentCooldownTick)
                .SetMaxCooldownTick(info.MaxCooldownTick)
                .Notify();
        }
    }
    for (const SkillHandlerComponent::CooldownInfo& expired : _removeCooldownInfos) {
        // Records compare by all fields; the copy was taken after AddTick, so it equals the stored
        // one.
        auto it = std::find(cooldowns.begin(), cooldowns.end(), expired);
        if (it != cooldowns.end()) cooldowns.erase(it);
    }
    _removeCooldownInfos.clear();
}
