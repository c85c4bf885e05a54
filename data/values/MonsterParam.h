// MonsterParam: one monster of a spawn list (stage, idle stage, tower, raid and maze tile monster lists).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// An actor table id, its level and two parameters whose meaning the using list gives
/// (spawn order and distance for stage spawners; spawn time in 1/10000 s and distance for event lists).
struct MonsterParam {
    int32_t Id = 0;
    int32_t Level = 0;
    int32_t ParamValue_0 = 0;
    int32_t ParamValue_1 = 0;

    /// Fills the fields from [id,level(,p0(,p1))]; absent parameters are 0. On failure returns false, changes
    /// nothing and sets `error` when given.
    bool ParseParam(std::string_view text, std::string* error = nullptr);
    /// ParseParam into `out`.
    static bool TryParse(std::string_view text, MonsterParam& out, std::string* error = nullptr) { return out.ParseParam(text, error); }

    bool operator==(const MonsterParam&) const = default;
};
