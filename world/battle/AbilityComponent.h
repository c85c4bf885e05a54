// AbilityComponent: ability bonuses of an actor, found by (target kind, ability kind, target table id).
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/enums/ParamType.h"
#include "data/tables/SharedTableEnums.h"
#include "world/ecs/EntityComponent.h"

/// One ability an actor holds (pooled in the world's pool).
class Ability : public WorldPooled {
public:
    uint32_t Guid = 0;
    /// The ability table row.
    int32_t Id = 0;
    int32_t Level = 0;
    /// The row's parameter at that level.
    int32_t ParamValue = 0;
};

/// Players carry it; the add-ability buff is its only producer and removes what it added. Owns its abilities.
class AbilityComponent : public EntityComponentOf<EntityComponentIds::Ability> {
public:
    static constexpr size_t TargetTypeCount = static_cast<size_t>(ABILITY_TARGET_TYPE::MAX);
    static constexpr size_t AbilityTypeCount = static_cast<size_t>(ABILITY_TYPE::MAX);

    /// Adds an ability of the row at `level` under every target id of the row; its guid (unique for the run).
    /// A row whose target kind or ability kind is out of range adds nothing (logged) and gives 0. A missing
    /// row throws TableKeyNotFound.
    uint32_t AddAbility(int32_t abilityId, int32_t level);
    /// Takes the ability out of every list it is in and returns it to the pool; nothing for an unknown guid.
    void RemoveAbility(uint32_t guid);
    /// The abilities for that target id, or nullptr when none was ever listed there (the list may be empty).
    const std::vector<Ability*>* FindAbility(ABILITY_TARGET_TYPE targetType, ABILITY_TYPE type, int32_t tableId) const;
    /// Every ability held, in the order added.
    const std::vector<Ability*>& GetAbilities() const { return _abilities; }

    /// A reused component starts without abilities (any left over go back to the pool).
    void Reuse() override;

private:
    using TargetMap = std::unordered_map<int32_t, std::vector<Ability*>>;
    static bool IsValid(ABILITY_TARGET_TYPE targetType, ABILITY_TYPE type);
    void Unlist(const Ability& ability);

    std::array<std::array<TargetMap, AbilityTypeCount>, TargetTypeCount> _abilityGroups;
    std::vector<Ability*> _abilities;
};
