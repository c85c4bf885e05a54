// AttackSystem: the basic attack's targets and its skill request.
#include "world/battle/AttackSystem.h"

#include <algorithm>
#include <limits>

#include "data/tables/SkillTables.h"
#include "world/battle/AttackComponent.h"
#include "world/battle/BattleTargetComponent.h"
#include "world/battle/SkillActiveSystem.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/EntityHandle.h"
#include "world/ecs/GameEventManager.h"
#include "world/ecs/Systems.h"
#include "world/entity/TransformComponent.h"
#include "world/events/BattleEvents.h"

// Turns the enemies gathered in a member's BattleTargetComponent into a basic-attack
// SkillActiveEvent. Execute passes members with targets to Update, which copies the guids, trims
// them to the skill's limit, sends the event and then clears the component's list. The armed count
// that lets a whole pass be skipped is reached by the components through a pointer, bound when an
// actor joins and taken back when it leaves. The target and sort buffers are shared by all members
// and refilled for each one.
void AttackSystem::Execute(const std::vector<Entity*>& entities) {
    // Nobody holds targets: no member has anything to do, and none need be read to know it.
    if (_armed <= 0) return;
    // Walked by index with the length read afresh: a request's effects may change the group (and the list beside
    // it, which follows every change).
    const bool own = &entities == &GetEntities();
    for (size_t i = 0; i < entities.size(); ++i) {
        // Rows match the system's own list index by index, so another vector can't use them and
        // relies on the same check in Update.
        if (own && !(_rows[i] && _rows[i]->HasEnemyTarget())) continue;
        Update(*entities[i]);
    }
}

const BattleTargetComponent* AttackSystem::MakeRow(Entity& entity) { return entity.GetComponent<BattleTargetComponent>(); }

void AttackSystem::OnAddEntity(Entity& entity) {
    RowListSystem::OnAddEntity(entity);
    if (auto* target = entity.GetComponent<BattleTargetComponent>()) target->SetArmedCount(&_armed);
}

void AttackSystem::OnRemoveEntity(Entity& entity) {
    if (auto* target = entity.GetComponent<BattleTargetComponent>()) target->SetArmedCount(nullptr);
    RowListSystem::OnRemoveEntity(entity);
}

void AttackSystem::Reserve(size_t entities) {
    RowListSystem::Reserve(entities);
    _targets.reserve(entities);
    _sortKeys.reserve(entities);
}

void AttackSystem::Update(Entity& entity) {
    auto* battleTarget = entity.GetComponent<BattleTargetComponent>();
    if (!battleTarget || !battleTarget->HasEnemyTarget()) return;
    const auto* attack = entity.GetComponent<AttackComponent>();
    const SkillTable_SkillData* skill = attack ? attack->AttackSkill : nullptr;
    if (!skill) {
        // Without a basic attack the targets are dropped, so they don't bring the actor back here
        // next pass.
        battleTarget->ClearEnemyTargets();
        return;
    }
    _targets.assign(battleTarget->EnemyTargetGuids.begin(), battleTarget->EnemyTargetGuids.end());
    // A negative limit becomes 0 before the cast, which would otherwise make it huge. At 0 the
    // request still goes out, with an empty target list.
    const size_t max = static_cast<size_t>(std::max(0, skill->active_target_max));
    if (_targets.size() > max) {
        const auto* transform = entity.GetComponent<TransformComponent>();
        const int64_t x = transform ? transform->Position().x : 0;
        Entities& entities = GetContexts().GetEntities();
        _sortKeys.clear();
        for (uint32_t guid : _targets) {
            const Entity* target = entities.FindEntity(guid);
            const auto* targetTransform = target ? target->GetComponent<TransformComponent>() : nullptr;
            // A target gone meanwhile sorts last.
            const int64_t offset =
                targetTransform ? targetTransform->Position().x - x : std::numeric_limits<int64_t>::max();
            // With the attacker at 100, a limit of 2 and targets at 130, 40 and 90, the offsets
            // 30, -60 and -10 keep 40 and 90.
            _sortKeys.emplace_back(offset, guid);
        }
        // Insertion sort: stable, no allocation, and the lists are a handful of guids.
        for (size_t i = 1; i < _sortKeys.size(); ++i) {
            const auto moving = _sortKeys[i];
            size_t j = i;
            // The strict comparison keeps equal offsets in found order.
            while (j > 0 && moving.first < _sortKeys[j - 1].first) {
                _sortKeys[j] = _sortKeys[j - 1];
                --j;
            }
            _sortKeys[j] = moving;
        }
        _targets.clear();
        for (size_t i = 0; i < max; ++i) _targets.push_back(_sortKeys[i].second);
    }
    // Taken before the request, whose effects may destroy the actor; the reference must not be
    // used afterwards unless the handle still resolves.
    const EntityHandle self(&entity);
    {
        SkillActiveSystem::SystemRequestScope scope(
            GetContexts().GetSystems().GetSystem<SkillActiveSystem>(SkillActiveSystem::SystemId));
        GameEventManager::Instance()
            .GetGameEvent<SkillActiveEvent>()
            .SetSkillId(skill->idx)
            .SetEntityGuid(entity.Guid())
            .SetTargetGuids(&_targets)
            .SetIsPassive(false)
            .SetLevel(1)
            .Notify();
    }
    if (!self.Get()) return;
    // Looked up again because the request may have removed the component, leaving the earlier
    // pointer stale.
    if (auto* consumed = entity.GetComponent<BattleTargetComponent>()) consumed->ClearEnemyTargets();
}
