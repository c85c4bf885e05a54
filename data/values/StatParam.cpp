// The level scaling rule and the cell text forms of the level-scaled values.
#include "data/values/StatParam.h"

#include <cmath>

#include "core/math/CustomMath.h"
#include "data/values/BracketParser.h"
#include "data/values/CellTokens.h"

int32_t LevelToValue(int32_t paramValue, int32_t growthRatioPerLevel, CALCULATE_TYPE calculateType, int32_t level) {
    if (growthRatioPerLevel == 0) return paramValue;
    if (calculateType == CALCULATE_TYPE::ADD) {
        if (level <= 1) return paramValue;
        // Two's-complement wrap without signed overflow: the same bits as 32-bit wrapping arithmetic.
        const uint32_t sum = static_cast<uint32_t>(paramValue) +
                             static_cast<uint32_t>(growthRatioPerLevel) * (static_cast<uint32_t>(level) - 1u);
        return static_cast<int32_t>(sum);
    }
    // Single precision throughout, as the balance tables were tuned: 0.0001f is just below 1/10000, and the
    // product is rounded once to float before the half-away rounding. The power is taken in double and rounded to
    // float, so the result is the float nearest the true power and does not vary with the platform's powf.
    const float base = static_cast<float>(growthRatioPerLevel) * 0.0001f;
    const float exponent = static_cast<float>(static_cast<int64_t>(level) - 1);
    const float power = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    const float product = power * static_cast<float>(paramValue);
    return CustomMath::RoundToInt(product);
}

namespace {

// The shared tail of the three forms: value, growth (default `defaultGrowth`), calculate type (default MULTI).
bool ReadScaled(CellTokens& tokens, std::size_t at, bool growthRequired, int32_t defaultGrowth, int32_t& value,
                int32_t& growth, CALCULATE_TYPE& calculate) {
    if (!tokens.ReadInt(at, "value", value)) return false;
    growth = defaultGrowth;
    if (growthRequired || tokens.Has(at + 1)) {
        if (!tokens.ReadInt(at + 1, "growth", growth)) return false;
    }
    calculate = CALCULATE_TYPE::MULTI;
    if (tokens.Has(at + 2) && !tokens.ReadEnum(at + 2, calculate)) return false;
    return true;
}

} // namespace

bool StatParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    StatParam parsed;
    if (!tokens.ReadEnum(0, parsed.StatType)) return false;
    if (!ReadScaled(tokens, 1, true, 0, parsed.ParamValue, parsed.GrowthRatioPerLevel, parsed.CalculateType)) return false;
    *this = parsed;
    return true;
}

bool AbilityParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    AbilityParam parsed;
    if (!tokens.ReadEnum(0, parsed.AbilityType)) return false;
    if (!ReadScaled(tokens, 1, true, 0, parsed.ParamValue, parsed.GrowthRatioPerLevel, parsed.CalculateType)) return false;
    *this = parsed;
    return true;
}

bool EffectParam::ParseParam(std::string_view text, std::string* error) {
    CellTokens tokens(text, error);
    EffectParam parsed;
    if (!tokens.ReadEnum(0, parsed.Type)) return false;
    std::size_t at = 1;
    if (parsed.Type == EFFECT_PARAM_TYPE::STAT) {
        if (!tokens.ReadEnum(1, parsed.StatType)) return false;
        at = 2;
    }
    if (!ReadScaled(tokens, at, false, 10000, parsed.ParamValue, parsed.GrowthRatioPerLevel, parsed.CalculateType)) return false;
    *this = parsed;
    return true;
}
