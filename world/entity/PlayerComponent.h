// PlayerComponent: a player entity's mark, its player id and the weapon-class clip names of its animations.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/enums/EquipType.h"
#include "world/ecs/EntityComponent.h"

/// Pooled; resets itself in OnAdd. The clip table is a constant shared by every instance.
class PlayerComponent : public EntityComponentOf<EntityComponentIds::Player> {
public:
    /// 0 for the costume-preview character.
    int64_t Pid = 0;

    void SetPid(int64_t pid) { Pid = pid; }
    /// The clip a weapon class plays for a logical name ("attack1" .. "attack6", "damage", "dead", "idle", "town",
    /// "run", "victory"); none for a name outside the table or a class outside ONE_HAND and TWO_HAND.
    static std::optional<std::string_view> ToPlayerAnimation(WEAPON_EQUIP_TYPE weaponType,
                                                            std::string_view animationName);

    void OnAdd() override { Pid = 0; }
    void Reuse() override {
        EntityComponentOf::Reuse();
        Pid = 0;
    }
};
