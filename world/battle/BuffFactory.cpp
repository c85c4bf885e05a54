// BuffFactory: the table from buff type to class, and the world's buff numbering.
#include "world/battle/BuffFactory.h"

#include <array>

#include "world/battle/BuffKinds.h"
#include "world/ecs/EcsContexts.h"

namespace {

using Make = BaseBuff* (*)(WorldPool&);

template <class T>
BaseBuff* MakeBuff(WorldPool& pool) {
    return pool.Take<T>();
}

/// The class of each buff type, indexed by its value; null where there is none.
constexpr std::array<Make, static_cast<size_t>(BUFF_TYPE::MAX)> kBuffClasses{
    nullptr,                          // NONE
    &MakeBuff<SuperArmorBuff>,        // SUPER_ARMOR
    &MakeBuff<AtkUpBuff>,             // ATK_UP
    &MakeBuff<AtkDownBuff>,           // ATK_DOWN
    &MakeBuff<DefUpBuff>,             // DEF_UP
    &MakeBuff<DefDownBuff>,           // DEF_DOWN
    &MakeBuff<AtkSpeedUpBuff>,        // ATK_SPEED_UP
    &MakeBuff<AtkSpeedDownBuff>,      // ATK_SPEED_DOWN
    &MakeBuff<MoveSpeedUpBuff>,       // MOVE_SPEED_UP
    &MakeBuff<MoveSpeedDownBuff>,     // MOVE_SPEED_DOWN
    &MakeBuff<CriRateUpBuff>,         // CRI_RATE_UP
    &MakeBuff<CriDamageUpBuff>,       // CRI_DAMAGE_UP
    &MakeBuff<EvadeRateUpBuff>,       // EVADE_RATE_UP
    &MakeBuff<HpStealBuff>,           // HP_STEAL
    &MakeBuff<HpRecoveryBuff>,        // HP_RECOVERY
    &MakeBuff<MpRecoveryBuff>,        // MP_RECOVERY
    &MakeBuff<HpRegenarateUpBuff>,    // HP_RGENARATE_UP
    &MakeBuff<MpRegenarateUpBuff>,    // MP_RGENARATE_UP
    &MakeBuff<MpShieldBuff>,          // MP_SHIELD
    &MakeBuff<BarrierBuff>,           // BARRIER
    &MakeBuff<AccuracyDownBuff>,      // ACCURACY_DOWN
    &MakeBuff<HoldMoveBuff>,          // HOLD_MOVE
    &MakeBuff<StunBuff>,              // STUN
    &MakeBuff<ReflectDamageBuff>,     // REFLECT_DAMAGE
    &MakeBuff<GrabBuff>,              // GRAB
    &MakeBuff<ReceiveDamageUpBuff>,   // RECEIVE_DAMAGE_UP
    &MakeBuff<TeleportBuff>,          // TELEPORT
    &MakeBuff<AddAbilityBuff>,        // ADD_ABILITY
};

} // namespace

BaseBuff* BuffFactory::CreateBuffInstance(BUFF_TYPE type) {
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(kBuffClasses.size()) || !kBuffClasses[static_cast<size_t>(index)])
        return nullptr;
    BaseBuff* buff = kBuffClasses[static_cast<size_t>(index)](Contexts().Pool());
    buff->_contexts = &Contexts();
    buff->SetBuffGuid(_buffGuid++);
    return buff;
}
