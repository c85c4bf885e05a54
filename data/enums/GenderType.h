// Character genders.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// A character's gender; MAX means not set.
enum class GENDER_TYPE : int32_t {
    MALE = 0,
    FEMALE = 1,
    // A new CostumeLayerHandler starts with this, and its signature then begins with 2;
    // SetBaseLooks gives it the female looks.
    MAX = 2,
};

template <>
struct EnumTraits<GENDER_TYPE> {
    static constexpr std::string_view TypeName = "GENDER_TYPE";
    static constexpr std::array<EnumName<GENDER_TYPE>, 3> Names{{
        {"MALE", GENDER_TYPE::MALE},
        {"FEMALE", GENDER_TYPE::FEMALE},
        {"MAX", GENDER_TYPE::MAX},
    }};
};
