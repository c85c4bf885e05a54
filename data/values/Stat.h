// Stat: a fixed stat bonus of a table row or a computed stat list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/enums/StatType.h"

/// A stat and a flat amount. A value type, copied on assignment.
struct Stat {
    STAT_TYPE StatType = STAT_TYPE::NONE;
    int32_t Amount = 0;

    Stat() = default;
    /// Field by field.
    Stat(STAT_TYPE statType, int32_t amount) : StatType(statType), Amount(amount) {}

    /// Reads a cell [STAT_TYPE,amount]; both required, later tokens ignored. On failure returns false, leaves `out`
    /// unchanged and sets `error` when given.
    static bool TryParse(std::string_view text, Stat& out, std::string* error = nullptr);

    bool operator==(const Stat&) const = default;
};
