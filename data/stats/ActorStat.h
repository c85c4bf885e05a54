// ActorStat: one integer stat, a base value plus pooled modifiers, with its final value cached.
#pragma once

#include <cstdint>
#include <vector>

#include "data/stats/StatModifier.h"

/// Owns its modifiers (they go back to the pool when removed, cleared or when the stat dies). Not copyable:
/// copying a sheet goes through ActorStats::SetStat, which tags the copies with the source stat.
class ActorStat {
public:
    /// The value before modifiers; written directly by table loading and copying (the cache notices).
    int32_t BaseValue = 0;

    ActorStat() = default;
    explicit ActorStat(int32_t baseValue) : BaseValue(baseValue) {}
    virtual ~ActorStat();
    ActorStat(const ActorStat&) = delete;
    ActorStat& operator=(const ActorStat&) = delete;

    /// The final value, recomputed only after a change of the base value or of the modifier list.
    virtual int32_t Value();
    /// Returns every modifier to the pool; the base value stays.
    virtual void Clear();
    /// A pooled modifier set to (value, type, source) with order = type, added to the list.
    virtual StatModifier* AddModifier(int32_t value, STAT_MODE_TYPE type, const void* source);
    /// Appends `mod` (the stat takes it over); the same source may appear many times.
    virtual void AddModifier(StatModifier* mod);
    /// Removes that very object and returns it to the pool; false (nothing changed) when it is not in the list.
    virtual bool RemoveModifier(StatModifier* mod);
    /// Removes every modifier of `source`; false when there was none.
    virtual bool RemoveAllModifiersFromSource(const void* source);
    /// -1, 0 or 1 by ascending Order.
    virtual int CompareModifierOrder(const StatModifier* a, const StatModifier* b) const;
    /// The modifiers in their current order (sorted by the last computation).
    const std::vector<StatModifier*>& StatModifiers() const { return _statModifiers; }

protected:
    /// Sorts the list by Order, then folds the modifiers into the base value in 32-bit integers.
    virtual int32_t CalculateFinalValue();

private:
    void ReturnAll();

    bool _isDirty = true;
    int32_t _lastBaseValue = 0;
    int32_t _value = 0;
    std::vector<StatModifier*> _statModifiers;
};
