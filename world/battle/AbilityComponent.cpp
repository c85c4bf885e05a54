// AbilityComponent: per-kind maps of target id to abilities; the row is looked up again on removal.
#include "world/battle/AbilityComponent.h"

#include <algorithm>
#include <string>

#include "data/tables/ActorTables.h"
#include "data/tables/TableManager.h"
#include "engine/base/Log.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entity.h"

// Compares as signed numbers, so a negative table value is caught before the casts to size_t would
// turn it into a huge index. MAX itself is out of range too.
bool AbilityComponent::IsValid(ABILITY_TARGET_TYPE targetType, ABILITY_TYPE type) {
    const auto t = static_cast<int32_t>(targetType);
    const auto a = static_cast<int32_t>(type);
    return t >= 0 && t < static_cast<int32_t>(TargetTypeCount) && a >= 0 && a < static_cast<int32_t>(AbilityTypeCount);
}

uint32_t AbilityComponent::AddAbility(int32_t abilityId, int32_t level) {
    Entity* owner = GetEntity();
    // The pool and the guid source both come from the owner's contexts, so nothing can be added
    // without one. 0 is the result for failure.
    if (!owner) return 0;
    const auto& row = TableManager::Instance().AbilityTableData()->FindData(abilityId);
    // Both kinds come from the table as numbers and index the group array.
    if (!IsValid(row.target_type, row.param.AbilityType)) {
        engine::Log::Error("Ability " + std::to_string(abilityId) + ": target type " +
                           std::to_string(static_cast<int32_t>(row.target_type)) + " or ability type " +
                           std::to_string(static_cast<int32_t>(row.param.AbilityType)) + " is out of range");
        return 0;
    }
    // Taken only after the row lookup and the range check, so a bad row uses up neither a pooled
    // object nor a guid.
    Ability* ability = owner->GetContexts().Pool().Take<Ability>();
    ability->Guid = owner->GetContexts().NewAbilityGuid();
    ability->Id = abilityId;
    ability->Level = level;
    // Worked out once: the value stays that of the level given here.
    ability->ParamValue = row.param.LevelToValue(level);
    TargetMap& targets =
        _abilityGroups[static_cast<size_t>(row.target_type)][static_cast<size_t>(row.param.AbilityType)];
    // One object is shared by all the lists. A row with targets 101 and 102 puts the same pointer
    // in two lists and once in _abilities. A row without targets is held but cannot be found
    // through FindAbility.
    for (int32_t target : row.table_targets) targets[target].push_back(ability);
    _abilities.push_back(ability);
    return ability->Guid;
}

void AbilityComponent::Unlist(const Ability& ability) {
    // Walks the same row as AddAbility, so it visits exactly the lists the ability was put in. A
    // target the row names twice was listed twice and is erased twice.
    const auto* row = TableManager::Instance().AbilityTableData()->TryFindData(ability.Id);
    if (!row || !IsValid(row->target_type, row->param.AbilityType)) return;
    TargetMap& targets =
        _abilityGroups[static_cast<size_t>(row->target_type)][static_cast<size_t>(row->param.AbilityType)];
    for (int32_t target : row->table_targets) {
        auto it = targets.find(target);
        if (it == targets.end()) continue;
        auto& list = it->second;
        // Matches by address, not by row id, so a second ability of the same row stays listed.
        auto pos = std::find(list.begin(), list.end(), &ability);
        if (pos != list.end()) list.erase(pos);
    }
}

void AbilityComponent::RemoveAbility(uint32_t guid) {
    auto it = std::find_if(_abilities.begin(), _abilities.end(), [&](const Ability* a) { return a->Guid == guid; });
    if (it == _abilities.end()) return;
    Ability* ability = *it;
    // The lists are cleared while the object still holds its Id. The pool gets it back last,
    // because after that it may be handed out again.
    Unlist(*ability);
    _abilities.erase(it);
    if (WorldPool* pool = GetPool()) pool->Return(ability);
}

const std::vector<Ability*>* AbilityComponent::FindAbility(ABILITY_TARGET_TYPE targetType, ABILITY_TYPE type,
                                                           int32_t tableId) const {
    if (!IsValid(targetType, type)) return nullptr;
    const TargetMap& targets = _abilityGroups[static_cast<size_t>(targetType)][static_cast<size_t>(type)];
    auto it = targets.find(tableId);
    // This is the live list, not a copy. Adding other targets does not move it, since
    // unordered_map keeps its elements in place, but abilities must not be added or removed while
    // looping over it.
    return it == targets.end() ? nullptr : &it->second;
}

void AbilityComponent::Reuse() {
    EntityComponentOf::Reuse();
    WorldPool* pool = GetPool();
    // Goes through _abilities, where an ability appears once. Going through the target lists would
    // return one with several targets several times.
    for (Ability* ability : _abilities)
        if (pool) pool->Return(ability);
    _abilities.clear();
    // The lists keep their capacity for the next user.
    for (auto& byType : _abilityGroups)
        for (TargetMap& targets : byType)
            for (auto& [id, list] : targets) list.clear();
}
