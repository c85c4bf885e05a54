// PlayerUtil: the weapon-class clip of a player character.
#include "world/entity/PlayerUtil.h"

#include "engine/base/Log.h"
#include "world/ecs/Entity.h"
#include "world/entity/EquipedItemComponent.h"
#include "world/entity/PlayerComponent.h"

// Picks the clip name an entity really plays, joining its worn weapon class with the clip table of
// PlayerComponent. The result is an owned string, so it does not depend on the lifetime of the
// name passed in.
std::string PlayerUtil::ToPlayerAnimation(const Entity& entity, std::string_view animationName) {
    if (!entity.HasComponent<PlayerComponent>()) return std::string(animationName);
    const auto* equip = entity.GetComponent<EquipedItemComponent>();
    // A player without the equipment component plays one-handed clips, so "run" gives "1hd_run".
    const WEAPON_EQUIP_TYPE weapon = equip ? equip->WeaponEquipType : WEAPON_EQUIP_TYPE::ONE_HAND;
    if (auto clip = PlayerComponent::ToPlayerAnimation(weapon, animationName)) return std::string(*clip);
    engine::Log::Error("player animation: no clip for \"" + std::string(animationName) + "\"");
    return std::string(animationName);
}
