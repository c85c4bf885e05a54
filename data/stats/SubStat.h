// SubStat and Immune: the small per-entity counters of battle rules (sub-stats raised by buffs, immunity counts).
#pragma once

#include <cstdint>

/// Index of a battle entity's sub-stats.
enum class SUB_STAT_TYPE : int32_t {
    HP_STEAL = 0,
    MP_SHIELD = 1,
    BARRIER = 2,
    ADD_KNOCKBACK = 3,
    REFLECT_DAMAGE = 4,
    RECEIVE_DAMAGE = 5,
    MAX = 6,
};

/// Index of a battle entity's immunity counters.
enum class IMMUNE_TYPE : int32_t {
    HIT = 0,
    KNOCKBACK = 1,
    RUSH = 2,
    MAX = 3,
};

/// A plain integer raised and lowered by the exact amounts buffs add; no floor.
class SubStat {
public:
    int32_t GetValue() const { return _value; }
    void Add(int32_t v) { _value += v; }
    void Remove(int32_t v) { _value -= v; }
    void Clear() { _value = 0; }

private:
    int32_t _value = 0;
};

/// A reference counter: immune while above 0, never below 0.
class Immune {
public:
    bool IsImmun() const { return _value > 0; }
    void Add() { ++_value; }
    void Remove() {
        if (_value > 0) --_value;
    }
    void Clear() { _value = 0; }

private:
    int32_t _value = 0;
};
