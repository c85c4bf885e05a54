// Mastery steps of a skill.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// A mastery step: 25, 50 or 100 mastery levels.
enum class MASTERY_LEVEL : int32_t {
    // The number is the step's index, not its level: MASTERY25 is 0, MASTERY50 is 1 and MASTERY100
    // is 2, so a level of 50 must not be cast to this type.
    MASTERY25 = 0,
    MASTERY50 = 1,
    MASTERY100 = 2,
    MAX = 3,
};

template <>
struct EnumTraits<MASTERY_LEVEL> {
    static constexpr std::string_view TypeName = "MASTERY_LEVEL";
    static constexpr std::array<EnumName<MASTERY_LEVEL>, 4> Names{{
        {"MASTERY25", MASTERY_LEVEL::MASTERY25},
        {"MASTERY50", MASTERY_LEVEL::MASTERY50},
        {"MASTERY100", MASTERY_LEVEL::MASTERY100},
        {"MAX", MASTERY_LEVEL::MAX},
    }};
};
