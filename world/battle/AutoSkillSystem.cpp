// AutoSkillSystem: the category rules of automatic skill use.
#include "world/battle/AutoSkillSystem.h"

#include <cstdlib>

#include "data/tables/SkillTables.h"
#include "data/tables/TableManager.h"
#include "world/battle/BattleTargetSortSystem.h"
#include "world/battle/HpComponent.h"
#include "world/battle/MpComponent.h"
#include "world/battle/SkillActiveComponent.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/battle/SkillHandlerComponent.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"
#include "world/ecs/EntityHandle.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/Systems.h"
#include "world/entity/InfoComponent.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"
#include "world/physics/TeamComponent.h"

// Each pass walks the actors, and Update walks one actor's skill slots, letting ShouldUse decide
// by the category in the skill's row. A chosen slot becomes a SkillActiveEvent with a null target
// list, so this code only asks and starts no skill or cooldown itself. Raising that event may
// change the world under the loop, so the actor, its handler and the slot count are looked up
// again before the next slot is read. The system adds no fields of its own, so nothing is carried
// from tick to tick.
void AutoSkillSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) Update(*entities[i]);
}

void AutoSkillSystem::Update(Entity& entity) {
    if (entity.HasComponent<SkillActiveComponent>()) return;
    if (const auto* info = entity.GetComponent<InfoComponent>(); info && info->IsDead()) return;
    // The reference cannot tell whether the actor still exists after a request; the handle can,
    // and it is asked before each slot.
    const EntityHandle self(&entity);
    const SkillTable* skills = TableManager::Instance().SkillTableData();
    SkillActiveSystem* activation =
        GetContexts().GetSystems().GetSystem<SkillActiveSystem>(SkillActiveSystem::SystemId);
    for (size_t i = 0;; ++i) {
        auto* handler = self.Get() ? entity.GetComponent<SkillHandlerComponent>() : nullptr;
        if (!handler || i >= handler->ActiveSkills.size()) return;
        // A copy, so the id and level do not depend on ActiveSkills keeping its storage while the
        // slot is handled.
        const SkillHandlerComponent::SkillInfo slot = handler->ActiveSkills[i];
        if (handler->IsCooldown(slot.SkillId)) continue;
        const SkillTable_SkillData* row = skills->TryFindData(slot.SkillId);
        if (!row || !ShouldUse(entity, *row)) continue;
        // Must be alive during Notify; it ends with this turn of the loop, so each request gets
        // its own scope.
        SkillActiveSystem::SystemRequestScope scope(activation);
        GameEventManager::Instance()
            .GetGameEvent<SkillActiveEvent>()
            .SetSkillId(slot.SkillId)
            .SetEntityGuid(entity.Guid())
            .SetTargetGuids(nullptr)
            .SetIsPassive(false)
            .SetLevel(slot.Level)
            .Notify();
    }
}

bool AutoSkillSystem::ShouldUse(Entity& entity, const SkillTable_SkillData& row) const {
    switch (row.category) {
        // Only the cooldown holds a buff back; whether it is already running is not looked at
        // here.
        case SKILL_CATEGORY_TYPE::BUFF: return true;
        case SKILL_CATEGORY_TYPE::DAMAGE: {
            const auto* team = entity.GetComponent<TeamComponent>();
            const auto* sort =
                GetContexts().GetSystems().GetSystem<BattleTargetSortSystem>(BattleTargetSortSystem::SystemId);
            if (!team || !sort) return false;
            const Entity* front = sort->FindFrontlineBattleTarget(team->EnemyTeam);
            if (!front) return false;
            const auto* own = entity.GetComponent<TransformComponent>();
            const auto* theirs = front->GetComponent<TransformComponent>();
            const int64_t x = own ? own->Position().x : 0;
            const int64_t frontX = theirs ? theirs->Position().x : 0;
            // Distance along x in either direction, with the bound excluded: at x 100 with a range
            // of 500, a front at 599 is in reach and one at 600 is not. A missing transform counts
            // as x 0.
            return std::llabs(frontX - x) < row.active_target_range;
        }
        case SKILL_CATEGORY_TYPE::HP_RECOVERY: {
            const auto* hp = entity.GetComponent<HpComponent>();
            // Exactly half qualifies; an actor without the component never does.
            return hp && hp->HpPercent() <= 0.5f;
        }
        case SKILL_CATEGORY_TYPE::MP_RECOVERY: {
            const auto* mp = entity.GetComponent<MpComponent>();
            return mp && mp->MpPercent() <= 0.5f;
        }
        default: return false; // TOGGLE, CHANNELING and NONE are never used by themselves.
    }
}
