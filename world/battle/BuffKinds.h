// The buff kinds: one class per BUFF_TYPE from 1 to 27; the stat and sub-stat families are one template each.
#pragma once

#include <cstdint>

#include "data/enums/StatType.h"
#include "data/stats/SubStat.h"
#include "world/battle/BaseBuff.h"

class StatModifier;

/// A flat modifier of +v (or -v for the DOWN kinds) on one stat of the target while it lives.
template <STAT_TYPE Stat, bool IsMinus>
class StatBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override {
        BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
        _modifier = AddBuffStat(Stat, IsMinus);
    }
    void Destroy() override {
        BaseBuff::Destroy();
        RemoveBuffStat(Stat, _modifier);
        _modifier = nullptr;
    }
    void Reuse() override {
        BaseBuff::Reuse();
        _modifier = nullptr;
    }
    /// The modifier placed at creation, until the end.
    StatModifier* Modifier() const { return _modifier; }

private:
    StatModifier* _modifier = nullptr;
};

using AtkUpBuff = StatBuff<STAT_TYPE::ATK, false>;
using AtkDownBuff = StatBuff<STAT_TYPE::ATK, true>;
using DefUpBuff = StatBuff<STAT_TYPE::DEF, false>;
using DefDownBuff = StatBuff<STAT_TYPE::DEF, true>;
using AtkSpeedUpBuff = StatBuff<STAT_TYPE::ATK_SPEED, false>;
using AtkSpeedDownBuff = StatBuff<STAT_TYPE::ATK_SPEED, true>;
using MoveSpeedUpBuff = StatBuff<STAT_TYPE::MOVE_SPEED, false>;
using MoveSpeedDownBuff = StatBuff<STAT_TYPE::MOVE_SPEED, true>;
using CriRateUpBuff = StatBuff<STAT_TYPE::CRI_RATE, false>;
using CriDamageUpBuff = StatBuff<STAT_TYPE::CRI_DAMAGE, false>;
using EvadeRateUpBuff = StatBuff<STAT_TYPE::EVADE_RATE, false>;
using AccuracyDownBuff = StatBuff<STAT_TYPE::ACCURACY, true>;

/// +v on one sub-stat of the target while it lives; several add up.
template <SUB_STAT_TYPE SubStat>
class SubStatBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override {
        BaseBuff::Create(targetGuid, castingGuid, skillNode, level);
        _value = AddBuffSubStat(SubStat, false);
    }
    void Destroy() override {
        BaseBuff::Destroy();
        RemoveBuffSubStat(SubStat, _value);
    }
    void Reuse() override {
        BaseBuff::Reuse();
        _value = 0;
    }
    /// The amount added at creation.
    int32_t Value() const { return _value; }

private:
    int32_t _value = 0;
};

using HpStealBuff = SubStatBuff<SUB_STAT_TYPE::HP_STEAL>;
using MpShieldBuff = SubStatBuff<SUB_STAT_TYPE::MP_SHIELD>;
using BarrierBuff = SubStatBuff<SUB_STAT_TYPE::BARRIER>;
using ReflectDamageBuff = SubStatBuff<SUB_STAT_TYPE::REFLECT_DAMAGE>;
using ReceiveDamageUpBuff = SubStatBuff<SUB_STAT_TYPE::RECEIVE_DAMAGE>;

/// Immune to knockbacks and rushes while it lives (counted, so overlapping ones hold until the last ends).
class SuperArmorBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
    void Destroy() override;
};

/// The target's walk paused for HOLD while it lives; it can still attack.
class HoldMoveBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
    void Destroy() override;
};

/// STUN forced at creation; IDLE forced at the end. A dead target is asked for neither.
class StunBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
    void Destroy() override;
};

/// Starts (or takes over) a grab toward the caster, lasting the buff's duration at the first parameter's speed;
/// the grab ends by its own count.
class GrabBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
};

/// Heals the first parameter at the buff level once (up to the maximum) and shows the amount asked.
class HpRecoveryBuff final : public InstantBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
};

/// Restores MP like HpRecoveryBuff; an actor without MP gets nothing.
class MpRecoveryBuff final : public InstantBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
};

/// Blinks the target backwards (away from its facing) by the first parameter at the buff level; the visual effect
/// shows again after the move.
class TeleportBuff final : public InstantBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
};

/// Gives the target the ability named by the first parameter's value at the buff level while it lives.
class AddAbilityBuff final : public BaseBuff {
public:
    void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level) override;
    void Destroy() override;
    void Reuse() override {
        BaseBuff::Reuse();
        _abilityGuid = 0;
    }
    /// The ability it added (0 for none).
    uint32_t AbilityGuid() const { return _abilityGuid; }

private:
    uint32_t _abilityGuid = 0;
};

/// Only the icon, visual effect and duration: no battle rule reads the regeneration stats.
class HpRegenarateUpBuff final : public BaseBuff {};
class MpRegenarateUpBuff final : public BaseBuff {};
