// The player jobs.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// A player job.
enum class JOB_TYPE : int32_t {
    NONE = 0,
    FIGHTER = 1,
    HUNTER = 2,
    MAGE = 3,
    // NONE counts too: an array indexed by job has 4 entries, with entry 0 for NONE and the jobs
    // at 1 to 3.
    MAX = 4,
};

template <>
struct EnumTraits<JOB_TYPE> {
    static constexpr std::string_view TypeName = "JOB_TYPE";
    static constexpr std::array<EnumName<JOB_TYPE>, 5> Names{{
        {"NONE", JOB_TYPE::NONE},
        {"FIGHTER", JOB_TYPE::FIGHTER},
        {"HUNTER", JOB_TYPE::HUNTER},
        {"MAGE", JOB_TYPE::MAGE},
        {"MAX", JOB_TYPE::MAX},
    }};
};
