// Kinds of server notifications.
#pragma once

#include <cstdint>

#include "core/util/EnumNames.h"

/// A server notification kind.
enum class NOTIFICATION_TYPE : int32_t {
    GUEST_BOOK = 1,
    LIKE = 2,
};

template <>
struct EnumTraits<NOTIFICATION_TYPE> {
    static constexpr std::string_view TypeName = "NOTIFICATION_TYPE";
    // Numbering starts at 1 and there is no MAX, so row i holds value i + 1 and 0 has no name.
    static constexpr std::array<EnumName<NOTIFICATION_TYPE>, 2> Names{{
        {"GUEST_BOOK", NOTIFICATION_TYPE::GUEST_BOOK},
        {"LIKE", NOTIFICATION_TYPE::LIKE},
    }};
};
