// StatModifier: one pooled change of a stat (flat, additive ratio or multiplicative ratio) tagged with its source.
#pragma once

#include <cstdint>

#include "core/pool/PoolInstance.h"

/// How a modifier applies; the value doubles as its default evaluation order.
enum class STAT_MODE_TYPE : int32_t {
    ADD = 100,
    RATIO_ADD = 200,
    RATIO_MULTI = 300,
};

/// A pooled object that is not reset when handed out again: every creator sets all four fields at once.
class StatModifier : public IPoolInstance {
public:
    /// Flat amount for ADD; ratio in 1/10000 for RATIO_ADD and RATIO_MULTI (10000 = +100 %).
    int32_t Value = 0;
    STAT_MODE_TYPE Type = STAT_MODE_TYPE::ADD;
    /// Sort key of the evaluation; equals `Type` for every modifier the game creates.
    int32_t Order = 0;
    /// Who added it, compared by identity only; may be null.
    const void* Source = nullptr;

    /// Source null, order 0, value 0, type ADD.
    void Clear();
    void SetStatModifier(int32_t value, STAT_MODE_TYPE type, int32_t order, const void* source);
    /// Order = type, no source.
    void SetStatModifier(int32_t value, STAT_MODE_TYPE type);
    /// No source.
    void SetStatModifier(int32_t value, STAT_MODE_TYPE type, int32_t order);
    /// Order = type.
    void SetStatModifier(int32_t value, STAT_MODE_TYPE type, const void* source);
};

/// Hands out modifiers from the plain-object pool.
class StatModifierFactory {
public:
    /// A modifier from the pool, its fields as an earlier user left them.
    static StatModifier* CreatStatModifierInstance();
};
