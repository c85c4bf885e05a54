// BaseBuff and InstantBuff: the base of every buff: its row, skill instance, target, caster, level and lifetime.
#pragma once

#include <cstdint>

#include "data/enums/StatType.h"
#include "data/stats/SubStat.h"
#include "data/tables/SharedTableEnums.h"
#include "world/ecs/WorldPool.h"

class EcsContexts;
class Entity;
class StatModifier;
struct EffectTable_EffectData;
struct SkillNode;

/// Pooled in the world's pool; made by the world's BuffFactory and owned by the target's BuffComponent while it
/// lives. A buff takes effect at creation, is updated once per tick, and is removed by its component one tick
/// after its duration ran out (a passive buff only when its component removes it as such); each subclass undoes
/// its own effect in Destroy, which runs exactly once. The row and node belong to the effect table.
class BaseBuff : public WorldPooled {
public:
    /// Stores node, target, caster and level, looks the row up (a missing row throws TableKeyNotFound), starts
    /// the row's visual effect on the target, counts the duration in ticks and raises the buff icon. Subclasses
    /// call it first.
    virtual void Create(uint32_t targetGuid, uint32_t castingGuid, const SkillNode& skillNode, int32_t level);
    virtual void SetPassive(bool isPassive) { _isPassive = isPassive; }
    /// One tick: once the duration is exceeded, the removal is asked for the start of the next tick (once, not
    /// per tick). A passive buff asks nothing: its removal would be refused.
    virtual void Update();
    /// Removes the icon; subclasses call it first and then undo their effect.
    virtual void Destroy();

    /// The skill instance that made the buff; the empty guid for none.
    uint32_t GetSkillGuid() const { return _skillGuid; }
    void SetSkillGuid(uint32_t guid) { _skillGuid = guid; }
    /// Unique within the world; identifies the buff icon.
    uint32_t GetBuffGuid() const { return _buffGuid; }
    void SetBuffGuid(uint32_t guid) { _buffGuid = guid; }
    bool IsPassiveBuff() const { return _isPassive; }
    const SkillNode* GetBuffSkillNode() const { return _skillNode; }
    const EffectTable_EffectData* GetBuffTable() const { return _buffTable; }
    /// The row's buff type (NONE before Create).
    BUFF_TYPE GetBuffType() const;
    int32_t GetBuffLevel() const { return _buffLevel; }
    uint32_t GetCastingEntityGUID() const { return _castingEntityGuid; }
    /// The actor carrying the buff.
    uint32_t GetTargetGUID() const { return _targetEntityGuid; }
    int32_t GetDurationTick() const { return _durationTick; }
    int32_t GetDeltaTick() const { return _deltaTick; }

    void Reuse() override;

protected:
    /// A flat (ADD) modifier of -value or +value on the target's stat, with this buff as its source; null when the
    /// target is gone or has no stats.
    StatModifier* AddBuffStat(STAT_TYPE type, bool isMunus);
    /// Takes the modifier off again when the target still has its stats.
    void RemoveBuffStat(STAT_TYPE type, StatModifier* modifier);
    /// Adds -value or +value to the target's sub-stat; the signed amount added (0 when the target is gone).
    int32_t AddBuffSubStat(SUB_STAT_TYPE type, bool isMunus);
    /// Subtracts the amount again when the target still exists.
    void RemoveBuffSubStat(SUB_STAT_TYPE type, int32_t amount);
    /// The buff's strength against the target's base stats at the buff level; 0 without stats.
    int32_t BuffValue(const Entity& target) const;
    /// The first parameter of the row at the buff level; 0 (logged) for a row without one.
    int32_t FirstParamAtLevel() const;
    /// The target in the buff's world, or null once it is gone.
    Entity* FindTarget() const;
    /// The world the buff lives in.
    EcsContexts& Contexts() const { return *_contexts; }
    bool HasIcon() const;
    void ShowVisualEffect() const;

    uint32_t _skillGuid = 0xFFFFFFFFu;
    uint32_t _buffGuid = 0;
    uint32_t _targetEntityGuid = 0xFFFFFFFFu;
    uint32_t _castingEntityGuid = 0xFFFFFFFFu;
    const EffectTable_EffectData* _buffTable = nullptr;
    const SkillNode* _skillNode = nullptr;
    int32_t _buffLevel = 0;
    bool _isPassive = false;
    int32_t _durationTick = 0;
    int32_t _deltaTick = 0;

private:
    friend class BuffFactory;
    EcsContexts* _contexts = nullptr;
};

/// Marks a buff whose whole effect happens in Create: its component destroys it at once and never lists it.
class InstantBuff : public BaseBuff {};
