// Level-scaled cell values: StatParam, AbilityParam and EffectParam, and the one rule that scales them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/enums/ParamType.h"
#include "data/enums/StatType.h"

/// The value at `level` of a value `paramValue` at level 1 growing by `growthRatioPerLevel` (1/10000):
/// growth 0 keeps the value; ADD adds growth per level above 1, wrapping in 32 bits; every other calculate type
/// compounds in single precision (growth x 0.0001 raised to level - 1, times the value) and rounds halves away
/// from zero, saturating at the ends of the 32-bit range.
int32_t LevelToValue(int32_t paramValue, int32_t growthRatioPerLevel, CALCULATE_TYPE calculateType, int32_t level);

/// A stat whose amount grows with a level (actor status, equipment and enhance stat lists).
struct StatParam {
    STAT_TYPE StatType = STAT_TYPE::NONE;
    /// The value at level 1.
    int32_t ParamValue = 0;
    /// Per-level factor (MULTI) or increment (ADD) in 1/10000; 0 means no growth.
    int32_t GrowthRatioPerLevel = 0;
    CALCULATE_TYPE CalculateType = CALCULATE_TYPE::MULTI;

    /// Fills the fields from [STAT_TYPE,value,growth(,CALCULATE_TYPE)]; calculate type MULTI when absent, later tokens
    /// ignored. On failure returns false, changes nothing and sets `error` when given.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, StatParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }
    /// The value at `level`.
    int32_t LevelToValue(int32_t level) const { return ::LevelToValue(ParamValue, GrowthRatioPerLevel, CalculateType, level); }

    bool operator==(const StatParam&) const = default;
};

/// An ability strength that grows with a level (ability table).
struct AbilityParam {
    ABILITY_TYPE AbilityType = ABILITY_TYPE::NONE;
    int32_t ParamValue = 0;
    int32_t GrowthRatioPerLevel = 0;
    CALCULATE_TYPE CalculateType = CALCULATE_TYPE::MULTI;

    /// Fills the fields from [ABILITY_TYPE,value,growth(,CALCULATE_TYPE)], as StatParam.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, AbilityParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }
    /// The value at `level`.
    int32_t LevelToValue(int32_t level) const { return ::LevelToValue(ParamValue, GrowthRatioPerLevel, CalculateType, level); }

    bool operator==(const AbilityParam&) const = default;
};

/// One parameter of an effect (effect table parameter lists, skill battle points).
struct EffectParam {
    EFFECT_PARAM_TYPE Type = EFFECT_PARAM_TYPE::NONE;
    /// Meaningful only when `Type` is STAT.
    STAT_TYPE StatType = STAT_TYPE::NONE;
    int32_t ParamValue = 0;
    int32_t GrowthRatioPerLevel = 0;
    CALCULATE_TYPE CalculateType = CALCULATE_TYPE::MULTI;

    /// Fills the fields from [TYPE,value(,growth(,CALCULATE_TYPE))], or for type STAT
    /// [STAT,STAT_TYPE,value(,growth(,CALCULATE_TYPE))]; growth 10000 and MULTI when absent, later tokens ignored.
    /// On failure returns false, changes nothing and sets `error` when given.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, EffectParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }
    /// The value at `level`.
    int32_t LevelToValue(int32_t level) const { return ::LevelToValue(ParamValue, GrowthRatioPerLevel, CalculateType, level); }

    bool operator==(const EffectParam&) const = default;
};
